#pragma once

namespace soundgen {

/// Exponential decay exp(-t / tau) from t = 0; 0 before.
float Decay(double t, double tau);
/// Raised-cosine rise over `attack` seconds, then exponential decay with time constant `tau`; 0 before t = 0.
float AttackDecay(double t, double attack, double tau);
/// Exponential glide from `from` towards `to` with time constant `tau`; `from` at t <= 0.
double Glide(double t, double from, double to, double tau);
/// Seconds after which an exponential decay of time constant `tau` is below -80 dB.
double DecayLength(double tau);
/// Smooth 0..1 ramp over [start, end] (raised cosine).
float SmoothStep(double t, double start, double end);

/// Soft saturation on a tanh curve scaled so +-1 stays +-1: quiet parts are lifted by up to `drive` and
/// peaks flatten, which makes a sound denser and louder. drive <= 1 passes the signal through.
float Saturate(float x, float drive);

/// Phase accumulator oscillator whose frequency may change every sample, so pitch sweeps stay continuous.
class Oscillator {
public:
    explicit Oscillator(int sampleRate, double phaseTurns = 0.0);

    /// Advances one sample at `frequencyHz` and returns the sine at the phase before the step.
    float Sine(double frequencyHz);
    /// Band-limited sawtooth (polyBLEP), used as a buzzy voice or engine source.
    float Saw(double frequencyHz);

    /// Whether the last step wrapped to a new cycle.
    bool Wrapped() const { return wrapped; }

private:
    int rate;
    double phase;
    bool wrapped = false;
};

} // namespace soundgen
