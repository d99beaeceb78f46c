/*
 * Computes filter coefficients in double from frequencies and times, then runs audio through the
 * filters one float sample at a time. Each object keeps the memory of its own past samples, so
 * samples must arrive in order and each signal needs its own object. Changing a cutoff leaves that
 * memory alone, so a sweep carries on without a restart.
 */
#include "tools/soundgen/Filters.h"

#include <algorithm>

#include <cmath>
#include <numbers>

namespace soundgen {
namespace {

// std::clamp needs its low bound at or below its high one, so the rate must be at least 12 Hz. At
// 22050 the ceiling is 9922.5 Hz, short of the half-rate point where tan() in Svf::Set would blow
// up.
double ClampCutoff(double cutoffHz, int rate) {
    return std::clamp(cutoffHz, 5.0, rate * 0.45);
}

} // namespace

OnePole::OnePole(double cutoffHz, int sampleRate) : rate(sampleRate) {
    SetCutoff(cutoffHz);
}

void OnePole::SetCutoff(double cutoffHz) {
    coefficient =
        static_cast<float>(1.0 - std::exp(-2.0 * std::numbers::pi * ClampCutoff(cutoffHz, rate) / rate));
}

float OnePole::LowPass(float input) {
    state += coefficient * (input - state);
    return state;
}

// Advances the same state as LowPass, so calling both for one sample would step the filter twice.
float OnePole::HighPass(float input) {
    return input - LowPass(input);
}

Svf::Svf(FilterMode filterMode, double cutoffHz, double q, int sampleRate)
    : mode(filterMode), rate(sampleRate) {
    Set(cutoffHz, q);
}

void Svf::Set(double cutoffHz, double q) {
    const double g = std::tan(std::numbers::pi * ClampCutoff(cutoffHz, rate) / rate);
    const double damping = 1.0 / std::max(q, 0.05);
    const double d1 = 1.0 / (1.0 + g * (g + damping));
    k = static_cast<float>(damping);
    a1 = static_cast<float>(d1);
    a2 = static_cast<float>(g * d1);
    a3 = static_cast<float>(g * g * d1);
}

float Svf::Process(float input) {
    const float v3 = input - ic2;
    const float v1 = a1 * ic1 + a2 * v3;
    const float v2 = ic2 + a2 * ic1 + a3 * v3;
    ic1 = 2.0f * v1 - ic1;
    ic2 = 2.0f * v2 - ic2;
    switch (mode) {
    case FilterMode::LowPass:
        return v2;
    case FilterMode::BandPass:
        return k * v1;
    case FilterMode::HighPass:
        return input - k * v1 - v2;
    }
    return v2;
}

Resonator::Resonator(double frequencyHz, double decaySeconds, int sampleRate) {
    const double w = 2.0 * std::numbers::pi * ClampCutoff(frequencyHz, sampleRate) / sampleRate;
    // At 22050 Hz a decay of 0.01 s gives r = exp(-1 / 220.5), about 0.9955 per sample.
    const double r = std::exp(-1.0 / (std::max(decaySeconds, 1e-4) * sampleRate));
    // Impulse response r^n * sin((n + 1) w): starts at sin(w), rings at unit amplitude.
    b0 = static_cast<float>(std::sin(w));
    c1 = static_cast<float>(2.0 * r * std::cos(w));
    c2 = static_cast<float>(-r * r);
}

float Resonator::Process(float input) {
    const float y = b0 * input + c1 * y1 + c2 * y2;
    y2 = y1;
    y1 = y;
    return y;
}

} // namespace soundgen
