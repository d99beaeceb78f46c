/*
 * Builds one impact sound for each of seven surfaces. The builders share a pattern: something
 * sharp or heavy at time 0, then grains for whatever flies off, all summed into one buffer. Where
 * SaturateAll is used, its position is part of the sound, since it shapes what the buffer holds at
 * that moment and leaves later layers undistorted. ImpactSounds hands the builders over as recipes
 * with their sample rates.
 */
#include "tools/soundgen/Catalogue.h"
#include "tools/soundgen/Voices.h"

namespace soundgen {
namespace {

// One peak in dB for all seven surfaces; -6 is about half of full amplitude.
constexpr double kPeakImpact = -6.0;

Buffer ConcreteHit(Rng& rng, int rate) {
    // A sharp crack, chips flying off, dust settling.
    Buffer out(rate, 0.45);
    // Crack, body and thump start together with gains adding up to 2.5, so the saturation after
    // them drives the sum hard and fuses it into one snap.
    AddNoise(
        out, rng, 0.0,
        {.mode = FilterMode::HighPass, .startHz = 2500.0, .endHz = 2500.0, .decay = 0.003, .gain = 1.0f});
    AddNoise(out, rng, 0.0, {.startHz = 1200.0, .endHz = 900.0, .q = 1.0, .decay = 0.015, .gain = 1.0f});
    AddThump(out, 0.0,
             {.startHz = 200.0, .endHz = 100.0, .glideSeconds = 0.008, .decay = 0.012, .gain = 0.5f});
    // Placed ahead of the chips and dust, which begin within 10 ms and would otherwise be
    // distorted along with the hit while it still sounds.
    SaturateAll(out, 2.5f);
    // Chips fly until 0.36 s, and the rest of the 0.45 s lets the last ones fade.
    AddGrains(out, rng,
              {.start = 0.01,
               .length = 0.35,
               .rate = 400.0,
               .thinning = 0.06,
               .minHz = 1500.0,
               .maxHz = 6000.0,
               .minDecay = 0.001,
               .maxDecay = 0.004,
               .gain = 0.35f});
    AddNoise(out, rng, 0.005,
             {.mode = FilterMode::HighPass,
              .startHz = 3000.0,
              .endHz = 3000.0,
              .attack = 0.01,
              .decay = 0.1,
              .gain = 0.1f});
    return out;
}

Buffer MetalHit(Rng& rng, int rate) {
    // A hard, clangy ping off a steel plate, with a faint ricochet whine.
    Buffer out(rate, 0.6);
    AddNoise(out, rng, 0.0,
             {.startHz = 4500.0, .endHz = 3000.0, .q = 0.9, .attack = 0.0002, .decay = 0.005, .gain = 1.0f});
    // PlateModes is an argument, so its random draws come before any that the strike itself makes.
    AddStrike(out, rng, 0.0,
              {.modes = PlateModes(rng, 1150.0, 0.12, 8), .contactSeconds = 0.0003, .gain = 0.8f});
    AddGrains(out, rng,
              {.length = 0.03,
               .rate = 600.0,
               .thinning = 0.01,
               .minHz = 3000.0,
               .maxHz = 9000.0,
               .maxDecay = 0.002,
               .gain = 0.3f});
    // Driving burst, ring and grains together creates sum and difference tones between the plate's
    // modes, which makes the ping clang. The whine is added afterwards so that it stays a thin,
    // plain tone.
    SaturateAll(out, 1.8f);
    // The gliding voice of a thump used as a whistle, sliding from 4200 to 2200 Hz. The 10 ms
    // attack keeps it from adding a click of its own.
    AddThump(out, 0.015,
             {.startHz = 4200.0,
              .endHz = 2200.0,
              .glideSeconds = 0.1,
              .attack = 0.01,
              .decay = 0.06,
              .gain = 0.06f});
    return out;
}

Buffer WoodHit(Rng& rng, int rate) {
    // A dry "thock" and splinters.
    Buffer out(rate, 0.3);
    AddThump(out, 0.0,
             {.startHz = 260.0, .endHz = 160.0, .glideSeconds = 0.008, .decay = 0.015, .gain = 0.5f});
    // Modes get shorter and weaker as they rise, from 380 Hz at 0.6 to 2700 Hz at 0.2, which gives
    // a knock instead of a ring. Contact time and gain stay at the strike's defaults.
    AddStrike(
        out, rng, 0.0,
        {.modes = {
             {380.0, 0.03, 0.6f}, {850.0, 0.022, 0.5f}, {1600.0, 0.012, 0.35f}, {2700.0, 0.007, 0.2f}}});
    AddGrains(out, rng,
              {.length = 0.12,
               .rate = 300.0,
               .thinning = 0.04,
               .minHz = 2000.0,
               .maxHz = 7000.0,
               .minDecay = 0.0005,
               .maxDecay = 0.002,
               .gain = 0.3f});
    return out;
}

Buffer DirtHit(Rng& rng, int rate) {
    // A soft thud and a spray of earth falling back.
    Buffer out(rate, 0.5);
    AddThump(out, 0.0, {.startHz = 120.0, .endHz = 60.0, .glideSeconds = 0.01, .decay = 0.025, .gain = 0.8f});
    // Closing the low-pass from 1500 to 500 Hz turns the first slap into a dull thud.
    AddNoise(out, rng, 0.0,
             {.mode = FilterMode::LowPass,
              .startHz = 1500.0,
              .endHz = 500.0,
              .glideSeconds = 0.02,
              .decay = 0.025,
              .gain = 0.6f});
    // The spray lasts until 0.41 s, leaving 90 ms of buffer for grains that decay in 6 ms at most,
    // so the last ones are not cut short.
    AddGrains(out, rng,
              {.start = 0.01,
               .length = 0.4,
               .rate = 250.0,
               .thinning = 0.12,
               .minHz = 500.0,
               .maxHz = 3000.0,
               .minDecay = 0.002,
               .maxDecay = 0.006,
               .gain = 0.3f});
    return out;
}

Buffer FleshHit(Rng& rng, int rate) {
    // A wet, heavy slap.
    Buffer out(rate, 0.3);
    // Drive distorts this thump alone; SaturateAll would also roughen the wet noise and grains.
    AddThump(
        out, 0.0,
        {.startHz = 140.0, .endHz = 70.0, .glideSeconds = 0.01, .decay = 0.02, .gain = 0.9f, .drive = 2.0f});
    AddNoise(out, rng, 0.0,
             {.startHz = 900.0, .endHz = 350.0, .glideSeconds = 0.04, .q = 3.0, .decay = 0.04, .gain = 0.5f});
    AddNoise(out, rng, 0.0, {.startHz = 2200.0, .endHz = 2200.0, .q = 1.5, .decay = 0.003, .gain = 0.5f});
    // The q of 4.0 narrows each grain's band, so it sounds closer to a drip than to grit.
    AddGrains(out, rng,
              {.start = 0.01,
               .length = 0.12,
               .rate = 120.0,
               .thinning = 0.05,
               .minHz = 600.0,
               .maxHz = 2500.0,
               .minDecay = 0.003,
               .maxDecay = 0.01,
               .q = 4.0,
               .gain = 0.15f});
    return out;
}

Buffer GlassHit(Rng& rng, int rate) {
    // The pane cracking, bursting into shards, and the last pieces tinkling down.
    Buffer out(rate, 1.1);
    AddNoise(
        out, rng, 0.0,
        {.mode = FilterMode::HighPass, .startHz = 3000.0, .endHz = 3000.0, .decay = 0.002, .gain = 1.0f});
    AddNoise(out, rng, 0.0,
             {.mode = FilterMode::HighPass, .startHz = 4000.0, .endHz = 4000.0, .decay = 0.04, .gain = 0.4f});
    // Grains reach 12000 Hz, above the 11025 Hz that a 22050 Hz rate can hold, so this range
    // depends on the 44100 Hz in the glass recipe.
    AddGrains(out, rng,
              {.length = 0.6,
               .rate = 500.0,
               .thinning = 0.12,
               .minHz = 2500.0,
               .maxHz = 12000.0,
               .minDecay = 0.004,
               .maxDecay = 0.025,
               .tonal = true,
               .gain = 0.5f});
    // Overlaps the burst from 0.15 s and outlasts it, ending at 0.9 s against 0.6 s. A rate of 40
    // in place of 500 lets single pieces be heard.
    AddGrains(out, rng,
              {.start = 0.15,
               .length = 0.75,
               .rate = 40.0,
               .thinning = 0.3,
               .minHz = 3000.0,
               .maxHz = 10000.0,
               .minDecay = 0.01,
               .maxDecay = 0.04,
               .tonal = true,
               .gain = 0.25f});
    // Runs last, so the shards are driven too, unlike the chips in ConcreteHit.
    SaturateAll(out, 2.0f);
    return out;
}

// An air bubble forming under water: a short sine whose pitch rises as it leaves the surface.
void AddBubble(Buffer& out, double at, double hz, double decay, float gain) {
    // Sends a thump's glide upwards. For 600 Hz and a decay of 0.04 s the pitch heads for 1560 Hz
    // with a glide time of 0.06 s; as the glide is longer than the decay, the bubble fades while
    // still climbing.
    AddThump(out, at,
             {.startHz = hz,
              .endHz = hz * 2.6,
              .glideSeconds = decay * 1.5,
              .attack = 0.002,
              .decay = decay,
              .gain = gain});
}

Buffer WaterHit(Rng& rng, int rate) {
    // The slap on the surface, the splash thrown up, and the bubbles of the cavity closing.
    Buffer out(rate, 0.6);
    AddNoise(out, rng, 0.0, {.startHz = 1500.0, .endHz = 1200.0, .q = 0.8, .decay = 0.008, .gain = 0.7f});
    AddNoise(out, rng, 0.0,
             {.mode = FilterMode::HighPass,
              .startHz = 1500.0,
              .endHz = 2500.0,
              .glideSeconds = 0.1,
              .attack = 0.01,
              .decay = 0.12,
              .gain = 0.5f});
    AddGrains(out, rng,
              {.start = 0.02,
               .length = 0.4,
               .rate = 600.0,
               .thinning = 0.1,
               .minHz = 1000.0,
               .maxHz = 6000.0,
               .minDecay = 0.001,
               .maxDecay = 0.004,
               .q = 3.0,
               .gain = 0.25f});
    // One fixed bubble leads the random ones: lower at 600 Hz against at least 900, and louder at
    // 0.5 against at most 0.25.
    AddBubble(out, 0.01, 600.0, 0.04, 0.5f);
    // Each bubble takes four draws. The highest end pitch, 2500 * 2.6 = 6500 Hz, stays under the
    // 11025 Hz limit of this sound's 22050 Hz rate.
    for (int bubble = 0; bubble < 6; ++bubble) {
        // One draw per line: the order in which call arguments are evaluated is unspecified.
        const double at = rng.Range(0.03, 0.3);
        const double hz = rng.LogRange(900.0, 2500.0);
        const double decay = rng.Range(0.01, 0.025);
        const auto gain = static_cast<float>(rng.Range(0.08, 0.25));
        AddBubble(out, at, hz, decay, gain);
    }
    return out;
}

} // namespace

// Glass asks for a different rate from the others, so builders take the rate as an argument and
// state times in seconds and pitches in Hz.
std::vector<Recipe> ImpactSounds() {
    return {
        {"impacts/concrete.wav", 22050, kPeakImpact, false, ConcreteHit},
        {"impacts/metal.wav", 22050, kPeakImpact, false, MetalHit},
        {"impacts/wood.wav", 22050, kPeakImpact, false, WoodHit},
        {"impacts/dirt.wav", 22050, kPeakImpact, false, DirtHit},
        {"impacts/flesh.wav", 22050, kPeakImpact, false, FleshHit},
        // Glass lives in the shards' highest partials, which need the higher rate.
        {"impacts/glass.wav", 44100, kPeakImpact, false, GlassHit},
        {"impacts/water.wav", 22050, kPeakImpact, false, WaterHit},
    };
}

} // namespace soundgen
