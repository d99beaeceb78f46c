#pragma once

namespace soundgen {

/// One-pole smoothing filter giving both low-pass and high-pass outputs; cheap tone shaping and DC removal.
class OnePole {
public:
    OnePole(double cutoffHz, int sampleRate);

    void SetCutoff(double cutoffHz);
    float LowPass(float input);
    float HighPass(float input);

private:
    int rate;
    float coefficient = 0.0f;
    float state = 0.0f;
};

enum class FilterMode { LowPass, BandPass, HighPass };

/// Resonant state-variable filter (trapezoidal integration), stable when the cutoff moves every sample,
/// which swept noise relies on. The band-pass output peaks at unit gain whatever the q.
class Svf {
public:
    Svf(FilterMode mode, double cutoffHz, double q, int sampleRate);

    /// Cutoff is clamped below Nyquist; q must be positive (0.707 is flat, higher rings).
    void Set(double cutoffHz, double q);
    float Process(float input);

private:
    FilterMode mode;
    int rate;
    float k = 1.0f;
    float a1 = 0.0f;
    float a2 = 0.0f;
    float a3 = 0.0f;
    float ic1 = 0.0f;
    float ic2 = 0.0f;
};

/// Two-pole resonator: one decaying mode of a struck object. An impulse of 1 rings at unit amplitude.
class Resonator {
public:
    /// `decaySeconds` is the time for the ring to fall to 1/e.
    Resonator(double frequencyHz, double decaySeconds, int sampleRate);

    float Process(float input);

private:
    float b0 = 0.0f;
    float c1 = 0.0f;
    float c2 = 0.0f;
    float y1 = 0.0f;
    float y2 = 0.0f;
};

} // namespace soundgen
