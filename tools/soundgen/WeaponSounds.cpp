#include "tools/soundgen/Catalogue.h"
#include "tools/soundgen/Reverb.h"
#include "tools/soundgen/Voices.h"

#include <algorithm>

#include <string>

namespace soundgen {
namespace {

constexpr double kPeakFire = -1.0;
constexpr double kPeakHandling = -8.0;
constexpr double kPeakDryFire = -9.0;
constexpr double kPeakShell = -14.0;

// The layers of a gunshot. Each weapon differs in how long and bright the crack is, how heavy the
// blast body and low thump are, how much of a room answers, and what the action does afterwards.
struct GunshotSpec {
    double length = 0.6;
    // Muzzle transient.
    double crackHz = 3000.0;
    double crackDecay = 0.002;
    float crackGain = 1.0f;
    /// Length of the bullet's N-shaped pressure wave (the supersonic snap); 0 for none.
    double nWaveSeconds = 0.0;
    float nWaveGain = 0.0f;
    // Blast body: low-passed noise whose cutoff drops as the gas expands.
    double bodyStartHz = 6000.0;
    double bodyEndHz = 600.0;
    double bodyGlide = 0.02;
    double bodyDecay = 0.03;
    float bodyGain = 1.0f;
    // Mid-range bark that gives each weapon its voice.
    double barkHz = 1200.0;
    double barkDecay = 0.015;
    float barkGain = 0.5f;
    ThumpSpec thump;
    float drive = 3.0f;
    // The surroundings: a filtered noise tail and a room.
    double tailHz = 900.0;
    double tailDecay = 0.12;
    float tailGain = 0.15f;
    ReverbSettings room;
    float roomGain = 0.3f;
    // The action cycling after the shot; gain 0 for none.
    double actionAt = 0.03;
    double actionPitch = 1.0;
    float actionGain = 0.0f;
};

void AddNWave(Buffer& out, double length, float gain) {
    // A pressure jump up, a straight fall through zero to the same depth, and a jump back.
    const std::size_t samples = std::max<std::size_t>(2, out.IndexAt(length));
    for (std::size_t i = 0; i < samples && i < out.Size(); ++i) {
        out[i] += gain * (1.0f - 2.0f * static_cast<float>(i) / static_cast<float>(samples - 1));
    }
}

// The small steel click of a trigger, sear, catch or slide.
StrikeSpec ActionClick(double pitch, float gain) {
    return {
        .modes = {{2900.0, 0.012, 1.0f}, {4700.0, 0.008, 0.7f}, {6300.0, 0.005, 0.5f}, {1700.0, 0.015, 0.4f}},
        .pitch = pitch,
        .contactSeconds = 0.0004,
        .gain = gain};
}

Buffer Gunshot(Rng& rng, int rate, const GunshotSpec& voice) {
    // The blast is saturated for density; the crack stays clean on top so it keeps its edge.
    Buffer blast(rate, voice.length);
    AddNoise(blast, rng, 0.0,
             {.mode = FilterMode::LowPass,
              .startHz = voice.bodyStartHz,
              .endHz = voice.bodyEndHz,
              .glideSeconds = voice.bodyGlide,
              .q = 1.1,
              .attack = 0.0004,
              .hold = 0.002,
              .decay = voice.bodyDecay,
              .gain = voice.bodyGain});
    AddNoise(blast, rng, 0.0,
             {.mode = FilterMode::BandPass,
              .startHz = voice.barkHz,
              .endHz = voice.barkHz * 0.7,
              .glideSeconds = 0.03,
              .q = 1.6,
              .decay = voice.barkDecay,
              .gain = voice.barkGain});
    AddThump(blast, 0.0, voice.thump);
    SaturateAll(blast, voice.drive);

    Buffer dry = blast;
    AddNoise(dry, rng, 0.0,
             {.mode = FilterMode::HighPass,
              .startHz = voice.crackHz,
              .endHz = voice.crackHz,
              .attack = 0.0002,
              .decay = voice.crackDecay,
              .gain = voice.crackGain});
    if (voice.nWaveSeconds > 0.0) {
        AddNWave(dry, voice.nWaveSeconds, voice.nWaveGain);
    }

    Buffer out = dry;
    AddNoise(out, rng, 0.002,
             {.mode = FilterMode::LowPass,
              .startHz = voice.tailHz * 2.0,
              .endHz = voice.tailHz,
              .glideSeconds = voice.tailDecay,
              .attack = 0.004,
              .decay = voice.tailDecay,
              .gain = voice.tailGain});
    out.Mix(Reverb(dry, voice.room), 0.0, voice.roomGain);
    if (voice.actionGain > 0.0f) {
        AddStrike(out, rng, voice.actionAt, ActionClick(voice.actionPitch, voice.actionGain));
    }
    return out;
}

Buffer FirePistol(Rng& rng, int rate) {
    return Gunshot(
        rng, rate,
        {.length = 0.55,
         .crackHz = 2500.0,
         .crackDecay = 0.0025,
         .crackGain = 0.9f,
         .bodyStartHz = 5000.0,
         .bodyEndHz = 700.0,
         .bodyGlide = 0.015,
         .bodyDecay = 0.025,
         .barkHz = 1300.0,
         .barkGain = 0.6f,
         .thump = {.startHz = 180.0, .endHz = 75.0, .glideSeconds = 0.02, .decay = 0.03, .gain = 0.6f},
         .drive = 2.5f,
         .tailDecay = 0.1,
         .room = {.feedback = 0.74f, .damping = 0.45f, .size = 0.7, .preDelaySeconds = 0.004},
         .roomGain = 0.35f,
         .actionAt = 0.028,
         .actionGain = 0.08f});
}

Buffer FireSmg(Rng& rng, int rate) {
    // Small, snappy and bright: it fires many times a second, so the tail stays short.
    return Gunshot(rng, rate,
                   {.length = 0.35,
                    .crackHz = 3600.0,
                    .crackDecay = 0.0015,
                    .crackGain = 0.8f,
                    .bodyStartHz = 6500.0,
                    .bodyEndHz = 1200.0,
                    .bodyGlide = 0.01,
                    .bodyDecay = 0.02,
                    .bodyGain = 1.0f,
                    .barkHz = 1900.0,
                    .barkDecay = 0.01,
                    .barkGain = 0.7f,
                    .thump = {.startHz = 230.0,
                              .endHz = 110.0,
                              .glideSeconds = 0.012,
                              .attack = 0.0008,
                              .decay = 0.018,
                              .gain = 0.5f},
                    .drive = 3.5f,
                    .tailHz = 1400.0,
                    .tailDecay = 0.05,
                    .tailGain = 0.12f,
                    .room = {.feedback = 0.62f, .damping = 0.4f, .size = 0.55, .preDelaySeconds = 0.002},
                    .roomGain = 0.25f,
                    .actionAt = 0.012,
                    .actionPitch = 1.15,
                    .actionGain = 0.06f});
}

Buffer FireRifle(Rng& rng, int rate) {
    // A hard supersonic crack on a mid-weight body, with a room behind it.
    return Gunshot(rng, rate,
                   {.length = 0.9,
                    .crackHz = 3000.0,
                    .crackDecay = 0.002,
                    .nWaveSeconds = 0.00025,
                    .nWaveGain = 0.5f,
                    .bodyStartHz = 7000.0,
                    .bodyEndHz = 600.0,
                    .bodyGlide = 0.02,
                    .bodyDecay = 0.04,
                    .barkHz = 1000.0,
                    .barkDecay = 0.02,
                    .thump = {.startHz = 150.0,
                              .endHz = 55.0,
                              .glideSeconds = 0.025,
                              .decay = 0.045,
                              .gain = 0.8f,
                              .drive = 1.5f},
                    .drive = 3.0f,
                    .tailDecay = 0.2,
                    .tailGain = 0.18f,
                    .room = {.feedback = 0.8f, .damping = 0.45f, .size = 1.0, .preDelaySeconds = 0.006},
                    .roomGain = 0.35f,
                    .actionAt = 0.022,
                    .actionPitch = 0.9,
                    .actionGain = 0.06f});
}

Buffer FireMachinegun(Rng& rng, int rate) {
    // Heavier and lower than the rifle: a chunky bark and a big bolt slamming home.
    return Gunshot(rng, rate,
                   {.length = 0.8,
                    .crackHz = 2200.0,
                    .crackDecay = 0.003,
                    .crackGain = 0.9f,
                    .nWaveSeconds = 0.0003,
                    .nWaveGain = 0.35f,
                    .bodyStartHz = 4000.0,
                    .bodyEndHz = 400.0,
                    .bodyGlide = 0.025,
                    .bodyDecay = 0.05,
                    .bodyGain = 1.2f,
                    .barkHz = 700.0,
                    .barkDecay = 0.03,
                    .barkGain = 0.7f,
                    .thump = {.startHz = 110.0,
                              .endHz = 45.0,
                              .glideSeconds = 0.03,
                              .attack = 0.0015,
                              .decay = 0.06,
                              .gain = 1.0f,
                              .drive = 2.0f},
                    .drive = 3.5f,
                    .tailHz = 700.0,
                    .tailDecay = 0.22,
                    .tailGain = 0.2f,
                    .room = {.feedback = 0.74f, .damping = 0.5f, .size = 1.1, .preDelaySeconds = 0.006},
                    .roomGain = 0.35f,
                    .actionAt = 0.035,
                    .actionPitch = 0.6,
                    .actionGain = 0.12f});
}

Buffer FireShotgun(Rng& rng, int rate) {
    // A wide, boomy blast: soft crack, long heavy body, big room. The pellet cloud adds grit.
    Buffer out = Gunshot(rng, rate,
                         {.length = 1.3,
                          .crackHz = 1800.0,
                          .crackDecay = 0.004,
                          .crackGain = 0.7f,
                          .bodyStartHz = 3500.0,
                          .bodyEndHz = 250.0,
                          .bodyGlide = 0.04,
                          .bodyDecay = 0.09,
                          .bodyGain = 1.3f,
                          .barkHz = 500.0,
                          .barkDecay = 0.04,
                          .barkGain = 0.8f,
                          .thump = {.startHz = 90.0,
                                    .endHz = 38.0,
                                    .glideSeconds = 0.04,
                                    .attack = 0.002,
                                    .decay = 0.1,
                                    .gain = 1.2f,
                                    .drive = 2.5f},
                          .drive = 4.0f,
                          .tailHz = 500.0,
                          .tailDecay = 0.35,
                          .tailGain = 0.22f,
                          .room = {.feedback = 0.84f, .damping = 0.5f, .size = 1.3, .preDelaySeconds = 0.008},
                          .roomGain = 0.4f});
    AddGrains(out, rng,
              {.length = 0.025,
               .rate = 1500.0,
               .thinning = 0.01,
               .minHz = 1500.0,
               .maxHz = 6000.0,
               .minDecay = 0.0005,
               .maxDecay = 0.0015,
               .q = 1.5,
               .gain = 0.5f});
    return out;
}

Buffer FireSniper(Rng& rng, int rate) {
    // The sharpest crack of all, a deep blast, and a valley answering twice.
    Buffer out = Gunshot(rng, rate,
                         {.length = 2.2,
                          .crackHz = 4000.0,
                          .crackDecay = 0.002,
                          .crackGain = 1.3f,
                          .nWaveSeconds = 0.0004,
                          .nWaveGain = 0.9f,
                          .bodyStartHz = 6000.0,
                          .bodyEndHz = 350.0,
                          .bodyGlide = 0.03,
                          .bodyDecay = 0.07,
                          .bodyGain = 1.1f,
                          .barkHz = 800.0,
                          .barkDecay = 0.035,
                          .barkGain = 0.6f,
                          .thump = {.startHz = 100.0,
                                    .endHz = 35.0,
                                    .glideSeconds = 0.04,
                                    .attack = 0.0015,
                                    .decay = 0.12,
                                    .gain = 1.1f,
                                    .drive = 2.0f},
                          .drive = 3.5f,
                          .tailHz = 600.0,
                          .tailDecay = 0.6,
                          .tailGain = 0.2f,
                          .room = {.feedback = 0.88f, .damping = 0.5f, .size = 1.5, .preDelaySeconds = 0.02},
                          .roomGain = 0.4f});
    AddEcho(out, 0.28, 0.35f, 1500.0);
    AddEcho(out, 0.62, 0.2f, 900.0);
    return out;
}

Buffer DryFire(Rng& rng, int rate) {
    // The trigger breaking, then the hammer falling on nothing.
    Buffer out(rate, 0.2);
    AddStrike(out, rng, 0.0, ActionClick(1.2, 0.5f));
    AddStrike(out, rng, 0.045, ActionClick(0.85, 1.0f));
    AddThump(out, 0.045,
             {.startHz = 320.0,
              .endHz = 180.0,
              .glideSeconds = 0.005,
              .attack = 0.0005,
              .decay = 0.006,
              .gain = 0.25f});
    return out;
}

// Metal sliding on metal for `length` seconds, its pitch moving as the contact point travels.
NoiseSpec Scrape(double fromHz, double toHz, double length, float gain) {
    return {.mode = FilterMode::BandPass,
            .startHz = fromHz,
            .endHz = toHz,
            .glideSeconds = length * 0.5,
            .q = 2.0,
            .attack = 0.01,
            .hold = length * 0.6,
            .decay = length * 0.2,
            .gain = gain};
}

Buffer MagOut(Rng& rng, int rate) {
    // Release button, the magazine sliding out of the well, a rattle as it comes free.
    Buffer out(rate, 0.35);
    AddStrike(out, rng, 0.0, ActionClick(0.9, 0.6f));
    AddNoise(out, rng, 0.02, Scrape(2400.0, 1500.0, 0.1, 0.25f));
    AddGrains(out, rng,
              {.start = 0.02,
               .length = 0.1,
               .rate = 300.0,
               .minHz = 2000.0,
               .maxHz = 5000.0,
               .minDecay = 0.001,
               .maxDecay = 0.003,
               .q = 3.0,
               .gain = 0.15f});
    AddStrike(
        out, rng, 0.13,
        {.modes = {{900.0, 0.03, 1.0f}, {2300.0, 0.02, 0.6f}, {3700.0, 0.015, 0.4f}, {5200.0, 0.01, 0.2f}},
         .gain = 0.5f});
    return out;
}

Buffer MagIn(Rng& rng, int rate) {
    // Sliding in, then the firm clunk of the magazine seating and the catch snapping over.
    Buffer out(rate, 0.35);
    AddNoise(out, rng, 0.0, Scrape(1200.0, 2200.0, 0.1, 0.2f));
    AddStrike(
        out, rng, 0.11,
        {.modes = {{600.0, 0.03, 1.0f}, {1450.0, 0.025, 0.7f}, {2900.0, 0.018, 0.5f}, {4300.0, 0.012, 0.3f}},
         .contactSeconds = 0.0015});
    AddThump(
        out, 0.11,
        {.startHz = 220.0, .endHz = 90.0, .glideSeconds = 0.01, .decay = 0.02, .gain = 0.5f, .drive = 1.5f});
    AddStrike(out, rng, 0.125, ActionClick(1.1, 0.5f));
    return out;
}

Buffer Bolt(Rng& rng, int rate) {
    // Pulled back against the spring, held, and let go to slam forward.
    Buffer out(rate, 0.55);
    AddStrike(out, rng, 0.0, ActionClick(0.8, 0.6f));
    AddNoise(out, rng, 0.01, Scrape(1800.0, 3000.0, 0.11, 0.25f));
    AddStrike(out, rng, 0.12, ActionClick(0.7, 0.7f));
    AddNoise(out, rng, 0.25, Scrape(3000.0, 1600.0, 0.04, 0.3f));
    AddStrike(
        out, rng, 0.29,
        {.modes = {
             {520.0, 0.035, 1.0f}, {1250.0, 0.025, 0.8f}, {2600.0, 0.018, 0.6f}, {4100.0, 0.012, 0.4f}}});
    AddStrike(out, rng, 0.29, ActionClick(1.0, 0.6f));
    AddThump(
        out, 0.29,
        {.startHz = 200.0, .endHz = 90.0, .glideSeconds = 0.01, .decay = 0.02, .gain = 0.5f, .drive = 1.5f});
    return out;
}

Buffer ShellDrop(Rng& rng, int rate, int variant) {
    // A brass case hitting the floor and bouncing: each bounce comes sooner and softer, and the case
    // lands at a different angle each time, so the modes it excites change.
    Buffer out(rate, 0.8);
    const double pitch = 0.9 + 0.1 * variant + rng.Range(-0.03, 0.03);
    const int bounces = 3 + variant;
    double gap = rng.Range(0.08, 0.12);
    const double restitution = rng.Range(0.55, 0.68);
    double at = 0.0;
    float level = 1.0f;
    for (int bounce = 0; bounce < bounces; ++bounce) {
        AddStrike(out, rng, at,
                  {.modes = {{3100.0, 0.05, 1.0f},
                             {5350.0, 0.035, static_cast<float>(rng.Range(0.3, 0.9))},
                             {7900.0, 0.025, static_cast<float>(rng.Range(0.2, 0.7))},
                             {9300.0, 0.015, static_cast<float>(rng.Range(0.1, 0.4))},
                             {2150.0, 0.03, static_cast<float>(rng.Range(0.0, 0.4))}},
                   .pitch = pitch,
                   .contactSeconds = 0.0003,
                   .gain = level});
        AddNoise(out, rng, at,
                 {.mode = FilterMode::HighPass,
                  .startHz = 4000.0,
                  .endHz = 4000.0,
                  .attack = 0.0001,
                  .decay = 0.0006,
                  .gain = 0.4f * level});
        at += gap;
        gap *= restitution;
        level *= static_cast<float>(rng.Range(0.45, 0.65));
    }
    // It ends rolling a moment on its side.
    AddGrains(out, rng,
              {.start = at,
               .length = 0.12,
               .rate = 90.0,
               .thinning = 0.06,
               .minHz = 3000.0 * pitch,
               .maxHz = 8000.0 * pitch,
               .minDecay = 0.004,
               .maxDecay = 0.012,
               .tonal = true,
               .gain = level});
    return out;
}

} // namespace

std::vector<Recipe> WeaponSounds() {
    // The shots carry their crack well above 10 kHz, so they get the higher rate.
    std::vector<Recipe> recipes = {
        {"weapons/fire_pistol.wav", 44100, kPeakFire, false, FirePistol},
        {"weapons/fire_smg.wav", 44100, kPeakFire, false, FireSmg},
        {"weapons/fire_rifle.wav", 44100, kPeakFire, false, FireRifle},
        {"weapons/fire_machinegun.wav", 44100, kPeakFire, false, FireMachinegun},
        {"weapons/fire_shotgun.wav", 44100, kPeakFire, false, FireShotgun},
        {"weapons/fire_sniper.wav", 44100, kPeakFire, false, FireSniper},
        {"weapons/dry_fire.wav", 22050, kPeakDryFire, false, DryFire},
        {"weapons/mag_out.wav", 22050, kPeakHandling, false, MagOut},
        {"weapons/mag_in.wav", 22050, kPeakHandling, false, MagIn},
        {"weapons/bolt.wav", 22050, kPeakHandling, false, Bolt},
    };
    for (int variant = 0; variant < 3; ++variant) {
        recipes.push_back({"weapons/shell_drop_" + std::to_string(variant + 1) + ".wav", 22050, kPeakShell,
                           false, [variant](Rng& rng, int rate) {
                               return ShellDrop(rng, rate, variant);
                           }});
    }
    return recipes;
}

} // namespace soundgen
