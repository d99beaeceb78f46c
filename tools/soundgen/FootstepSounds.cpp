/*
 * Builds footsteps for five ground materials by layering short synthetic sounds into a buffer.
 * Each builder first draws a random heel-and-toe step, then places thumps, noise, struck modes or
 * grains around the two contacts and scales many of them by that step. The layers share one
 * generator in call order, so inserting or swapping a layer that takes it changes what later
 * layers draw. FootstepSounds pairs the builders with file names and peak levels; it hands over
 * function pointers and builds no sound itself.
 */
#include "tools/soundgen/Catalogue.h"
#include "tools/soundgen/Voices.h"

#include <string>
#include <utility>

namespace soundgen {
namespace {

// Base peak level in dB; -12 is an amplitude of about 0.25.
constexpr double kPeakFootstep = -12.0;
constexpr int kVariations = 4;

// Where and how hard the heel and the toe land; every step is a little different.
struct Step {
    // Seconds from the heel's contact, which the builders put at 0, to the toe's.
    double toeAt;
    float heel;
    float toe;
    // A factor on frequencies: 1.08 moves the 110 Hz start of Concrete's thump to 118.8 Hz.
    double pitch;
};

// Braced initialisers are evaluated left to right, so the draws come in the fixed order toeAt,
// heel, toe, pitch. The ranges keep the toe (at most 0.6) softer than the heel (at least 0.8).
Step RandomStep(Rng& rng) {
    return {rng.Range(0.035, 0.07), static_cast<float>(rng.Range(0.8, 1.0)),
            static_cast<float>(rng.Range(0.35, 0.6)), rng.Range(0.92, 1.08)};
}

Buffer Concrete(Rng& rng, int rate) {
    const Step step = RandomStep(rng);
    Buffer out(rate, 0.25);
    // Plays the same layers twice, the toe 35 to 70 ms after the heel. With heel 0.9 and toe 0.5
    // the thump gains are 0.45 and 0.25; the other layers scale alike, so the balance between them
    // holds while the toe lands softer.
    for (const auto& [at, level] : {std::pair{0.0, step.heel}, std::pair{step.toeAt, step.toe}}) {
        AddThump(out, at,
                 {.startHz = 110.0 * step.pitch,
                  .endHz = 60.0,
                  .glideSeconds = 0.01,
                  .decay = 0.012,
                  .gain = 0.5f * level});
        AddNoise(out, rng, at,
                 {.startHz = 1800.0 * step.pitch,
                  .endHz = 1400.0,
                  .q = 0.9,
                  .decay = 0.008,
                  .gain = 0.8f * level});
        // The heel's grains stop after 25 ms, before the earliest toe at 35 ms, which keeps the
        // two contacts apart.
        AddGrains(out, rng,
                  {.start = at,
                   .length = 0.025,
                   .rate = 600.0,
                   .thinning = 0.01,
                   .minHz = 2000.0,
                   .maxHz = 6000.0,
                   .minDecay = 0.0005,
                   .maxDecay = 0.002,
                   .gain = 0.25f * level});
    }
    // The sole scuffing forward as the weight rolls onto the toe.
    AddNoise(out, rng, step.toeAt * 0.5,
             {.startHz = 3500.0,
              .endHz = 2500.0,
              .q = 1.0,
              .attack = 0.01,
              .hold = 0.015,
              .decay = 0.02,
              .gain = 0.12f});
    return out;
}

Buffer Metal(Rng& rng, int rate) {
    // A plate or grating: the boot's thud plus the plate ringing.
    const Step step = RandomStep(rng);
    // Longer than Concrete's 0.25 s because the plate goes on ringing after the toe has landed.
    Buffer out(rate, 0.45);
    // Drawn once, outside the loop, because heel and toe hit the same plate and must share its
    // base pitch. A draw of 1.1 moves the bases from 550 and 1700 Hz to 605 and 1870 Hz.
    const double platePitch = rng.Range(0.9, 1.1);
    for (const auto& [at, level] : {std::pair{0.0, step.heel}, std::pair{step.toeAt, step.toe}}) {
        AddThump(
            out, at,
            {.startHz = 95.0, .endHz = 55.0, .glideSeconds = 0.01, .decay = 0.015, .gain = 0.5f * level});
        // Heel and toe land on different spots of the plate, so each rings its own set of modes.
        AddStrike(out, rng, at,
                  {.modes = PlateModes(rng, 550.0 * platePitch, 0.07, 10),
                   .contactSeconds = 0.0015,
                   .gain = 0.6f * level});
        // The higher set gets the shorter contact time, as a briefer touch excites higher
        // frequencies.
        AddStrike(out, rng, at,
                  {.modes = PlateModes(rng, 1700.0 * platePitch, 0.03, 6),
                   .contactSeconds = 0.0008,
                   .gain = 0.25f * level});
        AddNoise(out, rng, at,
                 {.startHz = 3000.0, .endHz = 3000.0, .q = 1.2, .decay = 0.004, .gain = 0.3f * level});
    }
    return out;
}

Buffer Wood(Rng& rng, int rate) {
    // A hollow floorboard knock.
    const Step step = RandomStep(rng);
    Buffer out(rate, 0.3);
    for (const auto& [at, level] : {std::pair{0.0, step.heel}, std::pair{step.toeAt, step.toe}}) {
        AddThump(out, at,
                 {.startHz = 140.0 * step.pitch,
                  .endHz = 90.0,
                  .glideSeconds = 0.01,
                  .decay = 0.02,
                  .gain = 0.6f * level});
        // The mode frequencies are fixed so the board keeps its character, and step.pitch shifts
        // the whole set together: the 210 Hz mode lands between 193.2 and 226.8 Hz.
        AddStrike(out, rng, at,
                  {.modes = {{210.0, 0.035, 0.6f},
                             {480.0, 0.025, 0.5f},
                             {950.0, 0.015, 0.35f},
                             {1700.0, 0.008, 0.2f}},
                   .pitch = step.pitch,
                   .contactSeconds = 0.003,
                   .gain = 0.8f * level});
        AddNoise(out, rng, at,
                 {.startHz = 1200.0, .endHz = 1000.0, .q = 1.0, .decay = 0.006, .gain = 0.3f * level});
    }
    return out;
}

Buffer Grass(Rng& rng, int rate) {
    // No hard contact: a soft thud buried in blades rustling against the boot.
    const Step step = RandomStep(rng);
    Buffer out(rate, 0.32);
    // One thump of fixed gain serves the whole step; heel and toe are told apart by the two grain
    // clouds that follow.
    AddThump(out, 0.0,
             {.startHz = 80.0,
              .endHz = 50.0,
              .glideSeconds = 0.01,
              .attack = 0.004,
              .decay = 0.015,
              .gain = 0.3f});
    AddGrains(out, rng,
              {.length = 0.18,
               .rate = 900.0,
               .thinning = 0.07,
               .minHz = 2000.0,
               .maxHz = 7000.0,
               .minDecay = 0.001,
               .maxDecay = 0.004,
               .q = 1.5,
               .gain = 0.5f * step.heel});
    // Starts with the toe and ends by 0.17 s at the latest, inside the heel's cloud, which runs to
    // 0.18 s, so the two rustles merge without a gap.
    AddGrains(out, rng,
              {.start = step.toeAt,
               .length = 0.1,
               .rate = 500.0,
               .thinning = 0.04,
               .minHz = 2500.0,
               .maxHz = 8000.0,
               .minDecay = 0.001,
               .maxDecay = 0.003,
               .q = 1.5,
               .gain = 0.4f * step.toe});
    AddNoise(out, rng, 0.0,
             {.mode = FilterMode::HighPass,
              .startHz = 3000.0,
              .endHz = 4000.0,
              .attack = 0.02,
              .decay = 0.05,
              .gain = 0.15f});
    return out;
}

Buffer Dirt(Rng& rng, int rate) {
    // A dull thud with grit crunching under the sole.
    const Step step = RandomStep(rng);
    Buffer out(rate, 0.25);
    for (const auto& [at, level] : {std::pair{0.0, step.heel}, std::pair{step.toeAt, step.toe}}) {
        AddThump(out, at,
                 {.startHz = 100.0 * step.pitch,
                  .endHz = 55.0,
                  .glideSeconds = 0.01,
                  .decay = 0.018,
                  .gain = 0.6f * level});
        // A low-pass closing from 900 to 600 Hz leaves out the bright click of a hard floor.
        AddNoise(out, rng, at,
                 {.mode = FilterMode::LowPass,
                  .startHz = 900.0,
                  .endHz = 600.0,
                  .decay = 0.015,
                  .gain = 0.5f * level});
        // At 80 ms the heel's cloud outlasts the longest gap to the toe, 70 ms, so the crunching
        // runs on through the step. The toe's cloud ends by 0.15 s, well within the buffer.
        AddGrains(out, rng,
                  {.start = at,
                   .length = 0.08,
                   .rate = 700.0,
                   .thinning = 0.03,
                   .minHz = 800.0,
                   .maxHz = 3500.0,
                   .minDecay = 0.001,
                   .maxDecay = 0.003,
                   .q = 1.2,
                   .gain = 0.5f * level});
    }
    return out;
}

} // namespace

// Returns 20 recipes, four per material, from footsteps/concrete_1.wav to footsteps/dirt_4.wav.
std::vector<Recipe> FootstepSounds() {
    struct Material {
        const char* name;
        // A plain function pointer, so a new builder has to match this signature to fit the table.
        Buffer (*build)(Rng&, int);
        double peakDb;
    };

    // Concrete's energy sits in one short click, so it gets a little more level to sound as loud.
    const Material materials[] = {{"concrete", Concrete, kPeakFootstep + 2.0},
                                  {"metal", Metal, kPeakFootstep},
                                  {"wood", Wood, kPeakFootstep},
                                  {"grass", Grass, kPeakFootstep},
                                  {"dirt", Dirt, kPeakFootstep}};
    std::vector<Recipe> recipes;
    for (const Material& material : materials) {
        // Each variation differs through its own seed.
        for (int variant = 1; variant <= kVariations; ++variant) {
            // The std::string is needed because two character pointers cannot be added. The four
            // variants of a material share its builder and peak.
            recipes.push_back(
                {"footsteps/" + std::string(material.name) + "_" + std::to_string(variant) + ".wav", 22050,
                 material.peakDb, false, material.build});
        }
    }
    return recipes;
}

} // namespace soundgen
