#include "tools/soundgen/Catalogue.h"
#include "tools/soundgen/Dsp.h"
#include "tools/soundgen/Filters.h"
#include "tools/soundgen/Voices.h"

#include <cmath>
#include <numbers>
#include <tuple>

namespace soundgen {
namespace {

constexpr double kPeakClick = -12.0;
constexpr double kPeakPickup = -10.0;
constexpr double kPeakAmbient = -24.0;

constexpr double kLoopSeconds = 8.0;
constexpr double kLoopCrossfadeSeconds = 1.0;

Buffer Click(Rng& rng, int rate) {
    // A small, crisp plastic tick.
    Buffer out(rate, 0.06);
    AddStrike(out, rng, 0.0,
              {.modes = {{2400.0, 0.006, 1.0f}, {5200.0, 0.003, 0.5f}, {900.0, 0.004, 0.4f}},
               .contactSeconds = 0.0002});
    AddNoise(out, rng, 0.0,
             {.mode = FilterMode::HighPass,
              .startHz = 5000.0,
              .endHz = 5000.0,
              .attack = 0.0001,
              .decay = 0.001,
              .gain = 0.3f});
    return out;
}

Buffer Pickup(Rng& rng, int rate) {
    // A grab of cloth and a bright rising pair of bell notes, a fifth apart.
    Buffer out(rate, 0.6);
    AddNoise(out, rng, 0.0,
             {.startHz = 3000.0, .endHz = 2200.0, .q = 1.0, .attack = 0.01, .decay = 0.03, .gain = 0.15f});
    for (const auto& [at, hz, level] : {std::tuple{0.0, 880.0, 0.8f}, std::tuple{0.07, 1318.5, 1.0f}}) {
        AddStrike(out, rng, at,
                  {.modes = {{hz, 0.06 + at * 0.7, 1.0f}, {hz * 2.002, 0.05, 0.3f}, {hz * 3.0, 0.03, 0.12f}},
                   .contactSeconds = 0.002,
                   .gain = level});
    }
    return out;
}

// Turns `source` (loop length plus crossfade) into exactly one loop whose end runs straight into its start:
// the overhang past the loop end is faded out over the head while the head fades in. Equal-power gains,
// since the noise in the two halves is uncorrelated.
Buffer FoldIntoLoop(const Buffer& source, double loopSeconds, double crossfadeSeconds) {
    Buffer loop(source.Rate(), loopSeconds);
    const std::size_t fade = loop.IndexAt(crossfadeSeconds);
    for (std::size_t i = 0; i < loop.Size(); ++i) {
        if (i < fade) {
            const double angle = 0.5 * std::numbers::pi * static_cast<double>(i) / static_cast<double>(fade);
            loop[i] = source[i] * static_cast<float>(std::sin(angle)) +
                      source[loop.Size() + i] * static_cast<float>(std::cos(angle));
        } else {
            loop[i] = source[i];
        }
    }
    return loop;
}

double LoopLfo(double t, int cyclesPerLoop, double phase) {
    return std::sin(2.0 * std::numbers::pi * (cyclesPerLoop * t / kLoopSeconds + phase));
}

Buffer MenuLoop(Rng& rng, int rate) {
    Buffer out(rate, kLoopSeconds);

    // A low drone of slowly beating partials. Every frequency and swell fits a whole number of cycles
    // into the loop, so this part wraps exactly with no crossfade.
    struct Partial {
        double hz;
        float gain;
        int swellCycles;
        double swellPhase;
    };

    const Partial partials[] = {
        {55.0, 0.5f, 1, 0.0},      {55.25, 0.4f, 1, 0.5},    {82.5, 0.25f, 2, 0.25},
        {110.125, 0.18f, 3, 0.1},  {164.875, 0.06f, 2, 0.7}, {220.25, 0.08f, 1, 0.35},
        {261.625, 0.05f, 1, 0.85}, {880.5, 0.012f, 3, 0.3},  {1320.75, 0.008f, 2, 0.6}};
    for (const Partial& partial : partials) {
        Oscillator osc(out.Rate());
        for (std::size_t i = 0; i < out.Size(); ++i) {
            const double t = out.TimeAt(i);
            const double swell = 0.7 + 0.3 * LoopLfo(t, partial.swellCycles, partial.swellPhase);
            out[i] += partial.gain * static_cast<float>(swell) * osc.Sine(partial.hz);
        }
    }
    // Wind: band-passed noise whose centre and level drift with the loop, folded so its seam is hidden.
    Buffer wind(rate, kLoopSeconds + kLoopCrossfadeSeconds);
    Svf band(FilterMode::BandPass, 500.0, 2.5, rate);
    OnePole rumble(120.0, rate);
    Svf darken(FilterMode::LowPass, 1800.0, 0.707, rate);
    for (std::size_t i = 0; i < wind.Size(); ++i) {
        const double t = wind.TimeAt(i);
        band.Set(500.0 * std::pow(2.0, 0.8 * LoopLfo(t, 1, 0.0)), 2.5);
        const double level = 0.6 + 0.4 * LoopLfo(t, 2, 0.6);
        const float noise = rng.Bipolar();
        wind[i] = static_cast<float>(level) *
                  darken.Process(2.5f * band.Process(noise) + 4.0f * rumble.LowPass(noise));
    }
    out.Mix(FoldIntoLoop(wind, kLoopSeconds, kLoopCrossfadeSeconds), 0.0);
    SaturateAll(out, 1.5f);
    return out;
}

} // namespace

std::vector<Recipe> InterfaceSounds() {
    return {
        {"ui/click.wav", 22050, kPeakClick, false, Click},
        {"loot/pickup.wav", 22050, kPeakPickup, false, Pickup},
        {"ambient/menu_loop.wav", 22050, kPeakAmbient, true, MenuLoop},
    };
}

} // namespace soundgen
