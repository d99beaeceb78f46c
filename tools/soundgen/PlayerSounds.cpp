/*
 * Builds the sounds a player's body makes: jumping, landing, being hurt, dying and a heartbeat.
 * Small helpers add recurring parts (gear rattle, cloth, a blow) to a buffer the caller owns, and
 * the builders combine them with thumps, noise and a synthetic voice on a shared timeline in
 * seconds. The voice is shaped by gliding between two vowels and two pitches. PlayerSounds lists
 * the results as recipes, with the heartbeat alone marked as a loop.
 */
#include "tools/soundgen/Catalogue.h"
#include "tools/soundgen/Voices.h"

#include <utility>

namespace soundgen {
namespace {

// Jump uses this peak as it is and Land adds 2 dB, giving -8 dB.
constexpr double kPeakMovement = -10.0;
constexpr double kPeakVoice = -5.0;
constexpr double kPeakHeartbeat = -9.0;

// Vowel formants of an adult male voice.
constexpr Vowel kAh{780.0, 1250.0, 2600.0};
// Three formant frequencies in Hz, lowest first. A voice moves from one set to another: kAh to kUh
// lowers the first formant from 780 to 640 Hz.
constexpr Vowel kUh{640.0, 1190.0, 2390.0};
constexpr Vowel kOh{500.0, 850.0, 2400.0};
constexpr Vowel kEh{560.0, 1750.0, 2500.0};

// Buckles, straps and magazines on the webbing shaking once.
void AddGearRattle(Buffer& out, Rng& rng, double at, double length, float gain) {
    // Thinning follows the length so that short and long rattles die away in the same shape:
    // Land's 0.15 s gives 0.06 s.
    AddGrains(out, rng,
              {.start = at,
               .length = length,
               .rate = 120.0,
               .thinning = length * 0.4,
               .minHz = 1200.0,
               .maxHz = 4500.0,
               .minDecay = 0.004,
               .maxDecay = 0.015,
               .tonal = true,
               .gain = gain});
}

// Cloth moving fast through the air.
void AddWhoosh(Buffer& out, Rng& rng, double at, double fromHz, double toHz, double length, float gain) {
    // Swell and sweep each take half the length, so loudness and pitch rise together. Jump's 0.12
    // s gives 60 ms for both, then a 48 ms decay.
    AddNoise(out, rng, at,
             {.startHz = fromHz,
              .endHz = toHz,
              .glideSeconds = length * 0.5,
              .q = 1.5,
              .attack = length * 0.5,
              .decay = length * 0.4,
              .gain = gain});
}

Buffer Jump(Rng& rng, int rate) {
    // Pushing off: a scuff, the kit lifting, a short breath out.
    Buffer out(rate, 0.4);
    AddThump(out, 0.0, {.startHz = 110.0, .endHz = 60.0, .glideSeconds = 0.01, .decay = 0.015, .gain = 0.5f});
    AddNoise(out, rng, 0.0, {.startHz = 1800.0, .endHz = 1200.0, .q = 0.9, .decay = 0.01, .gain = 0.5f});
    AddWhoosh(out, rng, 0.01, 600.0, 2200.0, 0.12, 0.5f);
    AddGearRattle(out, rng, 0.04, 0.12, 0.15f);
    // Breath at 0.9 makes this mostly air, where Hurt1 uses 0.25 for a voiced cry.
    AddVoice(out, rng, 0.02,
             {.length = 0.16,
              .startHz = 140.0,
              .endHz = 120.0,
              .from = kAh,
              .to = kUh,
              .attack = 0.02,
              .release = 0.1,
              .breath = 0.9f,
              .gain = 0.35f});
    return out;
}

Buffer Land(Rng& rng, int rate) {
    // Both boots hitting the ground at once, the kit settling, a grunt of air.
    Buffer out(rate, 0.5);
    AddThump(out, 0.0,
             {.startHz = 90.0,
              .endHz = 40.0,
              .glideSeconds = 0.02,
              .attack = 0.002,
              .decay = 0.05,
              .gain = 1.0f,
              .drive = 2.0f});
    AddNoise(out, rng, 0.0,
             {.mode = FilterMode::LowPass,
              .startHz = 1200.0,
              .endHz = 300.0,
              .glideSeconds = 0.03,
              .decay = 0.035,
              .gain = 0.6f});
    // Comes 12 ms after the thump, so it is heard as a lighter contact behind the main weight.
    AddNoise(out, rng, 0.012, {.startHz = 1500.0, .endHz = 1200.0, .q = 0.9, .decay = 0.012, .gain = 0.35f});
    AddGearRattle(out, rng, 0.02, 0.15, 0.3f);
    // Both vowels are the same, so the mouth shape holds still while the pitch falls from 130 to
    // 100 Hz.
    AddVoice(out, rng, 0.03,
             {.length = 0.14,
              .startHz = 130.0,
              .endHz = 100.0,
              .from = kUh,
              .to = kUh,
              .attack = 0.01,
              .release = 0.08,
              .breath = 0.8f,
              .gain = 0.25f});
    return out;
}

// A blow landing on the body.
void AddBodyHit(Buffer& out, Rng& rng, double pitch) {
    // The pitch argument scales just the start of the thump: Hurt2's 1.2 gives 144 Hz, while the
    // 60 Hz end and the noise stay put, so the blow keeps its weight.
    AddThump(out, 0.0,
             {.startHz = 120.0 * pitch, .endHz = 60.0, .glideSeconds = 0.01, .decay = 0.025, .gain = 0.5f});
    AddNoise(out, rng, 0.0,
             {.mode = FilterMode::LowPass, .startHz = 800.0, .endHz = 400.0, .decay = 0.01, .gain = 0.4f});
}

Buffer Hurt1(Rng& rng, int rate) {
    // A short, clipped "uh!".
    Buffer out(rate, 0.4);
    AddBodyHit(out, rng, 1.0);
    // Starts 10 ms after the blow so that the cry is heard as a reaction to it. It ends at 0.29 s,
    // inside the 0.4 s buffer.
    AddVoice(out, rng, 0.01,
             {.length = 0.28,
              .startHz = 170.0,
              .endHz = 120.0,
              .glideSeconds = 0.08,
              .from = kUh,
              .to = {560.0, 1100.0, 2400.0},
              .attack = 0.012,
              .release = 0.1,
              .sag = 0.12,
              .breath = 0.25f,
              .roughness = 0.35f,
              .wobble = 0.03,
              .drive = 2.0f});
    return out;
}

Buffer Hurt2(Rng& rng, int rate) {
    // Higher and more strained: "agh".
    Buffer out(rate, 0.48);
    AddBodyHit(out, rng, 1.2);
    // The strain comes from a higher start than Hurt1 (210 against 170 Hz), more roughness (0.5
    // against 0.35) and more drive (3.0 against 2.0).
    AddVoice(out, rng, 0.015,
             {.length = 0.36,
              .startHz = 210.0,
              .endHz = 140.0,
              .glideSeconds = 0.12,
              .from = kAh,
              .to = kUh,
              .attack = 0.01,
              .release = 0.14,
              .sag = 0.2,
              .breath = 0.3f,
              .roughness = 0.5f,
              .wobble = 0.035,
              .drive = 3.0f});
    return out;
}

Buffer Death(Rng& rng, int rate) {
    // A falling groan, the last breath, and the body going down: knees, then the rest.
    Buffer out(rate, 2.0);
    // The long glide and large sag let the voice sink throughout the 1.1 s instead of dropping at
    // once as in the hurt sounds.
    AddVoice(out, rng, 0.0,
             {.length = 1.1,
              .startHz = 165.0,
              .endHz = 75.0,
              .glideSeconds = 0.5,
              .from = kAh,
              .to = kOh,
              .attack = 0.03,
              .release = 0.35,
              .sag = 0.8,
              .breath = 0.35f,
              .roughness = 0.45f,
              .wobble = 0.04,
              .drive = 2.0f});
    // Begins 0.15 s before the groan ends, so the last breath grows out of it without a silent
    // gap.
    AddVoice(out, rng, 0.95,
             {.length = 0.5,
              .startHz = 90.0,
              .endHz = 80.0,
              .from = kEh,
              .to = kOh,
              .attack = 0.05,
              .release = 0.35,
              .breath = 0.95f,
              .gain = 0.3f});
    // The knees land at 1.1 s, just as the groan ends. The weight scales all three layers, so the
    // second fall is 0.5 / 0.35, about 1.4 times as strong, with the same balance.
    for (const auto& [at, weight] : {std::pair{1.1, 0.35f}, std::pair{1.32, 0.5f}}) {
        AddThump(out, at,
                 {.startHz = 85.0,
                  .endHz = 40.0,
                  .glideSeconds = 0.02,
                  .attack = 0.003,
                  .decay = 0.06,
                  .gain = weight,
                  .drive = 2.0f});
        AddNoise(out, rng, at,
                 {.mode = FilterMode::LowPass,
                  .startHz = 1000.0,
                  .endHz = 300.0,
                  .glideSeconds = 0.03,
                  .decay = 0.04,
                  .gain = 0.5f * weight});
        AddGearRattle(out, rng, at, 0.2, 0.25f * weight);
    }
    return out;
}

Buffer Heartbeat(Rng& rng, int rate) {
    // One "lub-dub" at 70 beats a minute, silent at both ends so it loops on its own.
    Buffer out(rate, 60.0 / 70.0);
    // The first beat sits 10 ms in, which leaves a moment of silence after the loop's seam.
    const double lub = 0.01;
    // The second beat starts at 0.31 s. That leaves about 0.55 s before the wrap for a 35 ms
    // decay, so the tail is long gone when the loop restarts.
    const double dub = lub + 0.3;
    AddThump(out, lub,
             {.startHz = 70.0,
              .endHz = 45.0,
              .glideSeconds = 0.02,
              .attack = 0.006,
              .decay = 0.045,
              .gain = 1.0f,
              .drive = 2.0f});
    AddNoise(out, rng, lub,
             {.mode = FilterMode::LowPass,
              .startHz = 200.0,
              .endHz = 120.0,
              .attack = 0.004,
              .decay = 0.02,
              .gain = 0.4f});
    // Higher, shorter and weaker than the first beat, which is what makes the pair sound like a
    // heart and not like two equal knocks.
    AddThump(out, dub,
             {.startHz = 85.0,
              .endHz = 55.0,
              .glideSeconds = 0.015,
              .attack = 0.005,
              .decay = 0.035,
              .gain = 0.7f,
              .drive = 2.0f});
    AddNoise(out, rng, dub,
             {.mode = FilterMode::LowPass,
              .startHz = 240.0,
              .endHz = 140.0,
              .attack = 0.004,
              .decay = 0.015,
              .gain = 0.3f});
    return out;
}

} // namespace

// The flag before the builder is true for the heartbeat, which repeats, and false for the
// one-shots. At 22050 Hz its 60/70 s comes to exactly 18900 samples, so repeating it does not
// drift from 70 beats a minute.
std::vector<Recipe> PlayerSounds() {
    return {
        {"player/jump.wav", 22050, kPeakMovement, false, Jump},
        {"player/land.wav", 22050, kPeakMovement + 2.0, false, Land},
        {"player/hurt_1.wav", 22050, kPeakVoice, false, Hurt1},
        {"player/hurt_2.wav", 22050, kPeakVoice, false, Hurt2},
        {"player/death.wav", 22050, kPeakVoice, false, Death},
        {"player/heartbeat.wav", 22050, kPeakHeartbeat, true, Heartbeat},
    };
}

} // namespace soundgen
