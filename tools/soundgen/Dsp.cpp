/*
 * Provides envelopes, a saturation curve and an oscillator, computed sample by sample from a time
 * in seconds or a running phase counted in turns.
 */
#include "tools/soundgen/Dsp.h"

#include <algorithm>

#include <cmath>
#include <numbers>

namespace soundgen {

float Decay(double t, double tau) {
    return t < 0.0 ? 0.0f : static_cast<float>(std::exp(-t / tau));
}

float AttackDecay(double t, double attack, double tau) {
    if (t < 0.0) {
        return 0.0f;
    }
    // The rise ends at 1, where Decay starts, so the two parts join without a step. A zero attack
    // skips this branch and its division.
    if (t < attack) {
        return static_cast<float>(0.5 - 0.5 * std::cos(std::numbers::pi * t / attack));
    }
    return Decay(t - attack, tau);
}

double Glide(double t, double from, double to, double tau) {
    return t <= 0.0 ? from : to + (from - to) * std::exp(-t / tau);
}

double DecayLength(double tau) {
    // The factor is ln(10000): exp(-9.2103) is about 0.0001, or -80 dB.
    return tau * 9.2103;
}

float SmoothStep(double t, double start, double end) {
    if (t <= start) {
        return 0.0f;
    }
    if (t >= end) {
        return 1.0f;
    }
    return static_cast<float>(0.5 - 0.5 * std::cos(std::numbers::pi * (t - start) / (end - start)));
}

float Saturate(float x, float drive) {
    if (drive <= 1.0f) {
        return x;
    }
    return std::tanh(x * drive) / std::tanh(drive);
}

Oscillator::Oscillator(int sampleRate, double phaseTurns) : rate(sampleRate), phase(phaseTurns) {
}

float Oscillator::Sine(double frequencyHz) {
    const float value = static_cast<float>(std::sin(2.0 * std::numbers::pi * phase));
    phase += frequencyHz / rate;
    wrapped = phase >= 1.0;
    phase -= std::floor(phase);
    return value;
}

float Oscillator::Saw(double frequencyHz) {
    // The lower bound keeps the divisions by step finite, and the upper one keeps the two
    // smoothing zones from overlapping.
    const double step = std::clamp(frequencyHz / rate, 1e-6, 0.5);
    double value = 2.0 * phase - 1.0;
    // polyBLEP: smooth the jump at the wrap over one sample either side.
    if (phase < step) {
        const double x = phase / step;
        // Just after the wrap x is 0 and the raw -1 is corrected to 0; just before it the raw 1
        // also falls to 0, so both sides meet.
        value -= x + x - x * x - 1.0;
    } else if (phase > 1.0 - step) {
        const double x = (phase - 1.0) / step;
        value -= x * x + x + x + 1.0;
    }
    phase += step;
    wrapped = phase >= 1.0;
    phase -= std::floor(phase);
    return static_cast<float>(value);
}

} // namespace soundgen
