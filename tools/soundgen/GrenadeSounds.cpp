/*
 * Builds a grenade's pin pull, ground bounce and explosion by summing short layers into a buffer.
 * The first two simply add layers at set times. The explosion works in stages whose order matters:
 * a blast is mixed and saturated on its own, debris and rumble join it in a second buffer, then
 * the blast's reverb and finally an echo go on top. GrenadeSounds lists the builders as recipes
 * for later use.
 */
#include "tools/soundgen/Catalogue.h"
#include "tools/soundgen/Reverb.h"
#include "tools/soundgen/Voices.h"

namespace soundgen {
namespace {

constexpr double kPeakPin = -8.0;
constexpr double kPeakBounce = -8.0;
// 7 dB above the pin and the bounce, which is about 2.2 times their peak amplitude.
constexpr double kPeakExplosion = -1.0;

Buffer Pin(Rng& rng, int rate) {
    // The ring tugged, the pin scraping out of the fuse, and the split pin ringing as it comes free.
    Buffer out(rate, 0.6);
    AddStrike(out, rng, 0.0,
              {.modes = {{2200.0, 0.008, 1.0f}, {3600.0, 0.006, 0.7f}, {5200.0, 0.004, 0.5f}},
               .contactSeconds = 0.0004});
    // Attack and hold finish at 0.01 + 0.005 + 0.03 = 0.045 s, which leaves 25 ms of fading before
    // the pin rings at 0.07 s, so the ring stands out.
    AddNoise(out, rng, 0.01,
             {.startHz = 4000.0,
              .endHz = 4600.0,
              .glideSeconds = 0.03,
              .q = 2.0,
              .attack = 0.005,
              .hold = 0.03,
              .decay = 0.01,
              .gain = 0.25f});
    AddStrike(
        out, rng, 0.07,
        {.modes = {{3100.0, 0.09, 1.0f}, {4800.0, 0.08, 0.6f}, {7200.0, 0.05, 0.4f}, {1900.0, 0.04, 0.2f}},
         .contactSeconds = 0.0003,
         .gain = 0.6f});
    return out;
}

Buffer Bounce(Rng& rng, int rate) {
    // The steel body hitting the ground once: a dull clunk with a short ring.
    Buffer out(rate, 0.35);
    // Thump, strike and noise all start at 0 so that they fuse into one hit.
    AddThump(out, 0.0, {.startHz = 160.0, .endHz = 90.0, .glideSeconds = 0.01, .decay = 0.025, .gain = 0.8f});
    AddStrike(
        out, rng, 0.0,
        {.modes = {{620.0, 0.05, 0.7f}, {1380.0, 0.04, 0.5f}, {2450.0, 0.03, 0.35f}, {3700.0, 0.02, 0.2f}},
         .contactSeconds = 0.0015});
    AddNoise(out, rng, 0.0, {.startHz = 1500.0, .endHz = 1200.0, .q = 1.0, .decay = 0.01, .gain = 0.4f});
    AddGrains(out, rng,
              {.length = 0.04,
               .rate = 400.0,
               .thinning = 0.015,
               .minHz = 1500.0,
               .maxHz = 5000.0,
               .maxDecay = 0.003,
               .gain = 0.2f});
    return out;
}

Buffer Explosion(Rng& rng, int rate) {
    // The gains of the four layers in this buffer add up to 1.0 + 1.4 + 0.8 + 1.3 = 4.5, and the
    // saturation that closes this stage squashes their sum.
    Buffer blast(rate, 3.5);
    // The shock front: a hard broadband crack.
    AddNoise(blast, rng, 0.0,
             {.mode = FilterMode::HighPass,
              .startHz = 1500.0,
              .endHz = 1500.0,
              .attack = 0.0003,
              .decay = 0.006,
              .gain = 1.0f});
    // The fireball: noise whose brightness collapses as it expands.
    AddNoise(blast, rng, 0.0,
             {.mode = FilterMode::LowPass,
              .startHz = 8000.0,
              .endHz = 180.0,
              .glideSeconds = 0.12,
              .q = 0.9,
              .attack = 0.001,
              .hold = 0.02,
              .decay = 0.35,
              .gain = 1.4f});
    // The weight: a punch and a long, deep boom.
    AddThump(blast, 0.0,
             {.startHz = 140.0,
              .endHz = 50.0,
              .glideSeconds = 0.03,
              .attack = 0.001,
              .decay = 0.12,
              .gain = 0.8f});
    // Carries on underneath the punch, with a decay of 0.45 s against 0.12 s. Its drive adds
    // harmonics, without which a tone sinking to 28 Hz would be lost on small speakers.
    AddThump(blast, 0.0,
             {.startHz = 70.0,
              .endHz = 28.0,
              .glideSeconds = 0.15,
              .attack = 0.003,
              .decay = 0.45,
              .gain = 1.3f,
              .drive = 2.5f});
    // Has to run before the debris and rumble join, or the blast's peaks would distort those
    // layers along with it.
    SaturateAll(blast, 2.5f);

    // From here blast is kept as the input for the reverb while out collects the rest.
    Buffer out = blast;
    // Debris raining down, with the odd bit of metal among it.
    AddGrains(out, rng,
              {.start = 0.1,
               .length = 1.5,
               .rate = 60.0,
               .thinning = 0.5,
               .minHz = 600.0,
               .maxHz = 5000.0,
               .minDecay = 0.002,
               .maxDecay = 0.01,
               .q = 1.5,
               .gain = 0.25f});
    // Both debris clouds end by 1.6 s, which leaves the remainder of the 3.5 s to the rumble,
    // reverb and echo.
    AddGrains(out, rng,
              {.start = 0.15,
               .length = 1.2,
               .rate = 10.0,
               .thinning = 0.6,
               .minHz = 1500.0,
               .maxHz = 6000.0,
               .minDecay = 0.01,
               .maxDecay = 0.04,
               .tonal = true,
               .gain = 0.1f});
    // The rumble rolling away, the surroundings answering.
    AddNoise(out, rng, 0.02,
             {.mode = FilterMode::LowPass,
              .startHz = 250.0,
              .endHz = 90.0,
              .glideSeconds = 1.0,
              .attack = 0.05,
              .decay = 0.6,
              .gain = 0.6f});
    // Fed from the blast alone, so the debris does not blur into the tail. Half level and a 30 ms
    // pre-delay keep the shock front ahead of it.
    out.Mix(Reverb(blast, {.feedback = 0.88f, .damping = 0.6f, .size = 1.6, .preDelaySeconds = 0.03}), 0.0,
            0.5f);
    // Comes last so that the echo covers everything in out, debris and reverb included; moved up,
    // it would cover just what had been added by then.
    AddEcho(out, 0.45, 0.3f, 600.0);
    return out;
}

} // namespace

std::vector<Recipe> GrenadeSounds() {
    return {
        {"grenade/pin.wav", 22050, kPeakPin, false, Pin},
        {"grenade/bounce.wav", 22050, kPeakBounce, false, Bounce},
        {"grenade/explosion.wav", 22050, kPeakExplosion, false, Explosion},
    };
}

} // namespace soundgen
