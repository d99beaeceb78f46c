/*
 * Synthesises events and adds them to a caller's buffer. Thumps, noise, strikes and voices work
 * alike: EventSpan clips the event to the buffer, fresh oscillators and filters are set up, and a
 * per-sample loop adds the result to what is already there. AddGrains schedules many small strikes
 * or noise bursts through those same functions. AddEcho and SaturateAll rework the whole buffer,
 * so they must follow the sounds they should affect. Random draws come from the caller's generator
 * sample by sample, so a change to one event's length or position in the call order alters the
 * events after it.
 */
#include "tools/soundgen/Voices.h"

#include "tools/soundgen/Dsp.h"

#include <algorithm>

#include <cmath>
#include <iterator>
#include <numbers>

namespace soundgen {
namespace {

// Sample range [begin, end) an event starting at `at` and lasting `length` seconds covers in `out`.
struct Span {
    std::size_t begin;
    std::size_t end;
};

// The extra sample takes in the one at the end time. Both ends are clipped to the buffer, and an
// event starting past its end gets an empty range.
Span EventSpan(const Buffer& out, double at, double length) {
    const std::size_t begin = std::min(out.IndexAt(at), out.Size());
    const std::size_t end = std::min(out.IndexAt(at + length) + 1, out.Size());
    return {begin, std::max(begin, end)};
}

double Lerp(double a, double b, double x) {
    return a + (b - a) * x;
}

} // namespace

void AddThump(Buffer& out, double at, const ThumpSpec& voice) {
    const Span span = EventSpan(out, at, voice.attack + DecayLength(voice.decay));
    Oscillator osc(out.Rate());
    for (std::size_t i = span.begin; i < span.end; ++i) {
        const double t = out.TimeAt(i - span.begin);
        const float tone = osc.Sine(Glide(t, voice.startHz, voice.endHz, voice.glideSeconds));
        // The envelope is applied before saturation, so the distortion eases off as the tone
        // decays, while gain comes after it and changes only the loudness.
        out[i] += voice.gain * Saturate(tone * AttackDecay(t, voice.attack, voice.decay), voice.drive);
    }
}

void AddNoise(Buffer& out, Rng& rng, double at, const NoiseSpec& voice) {
    const Span span = EventSpan(out, at, voice.attack + voice.hold + DecayLength(voice.decay));
    Svf filter(voice.mode, voice.startHz, voice.q, out.Rate());
    for (std::size_t i = span.begin; i < span.end; ++i) {
        const double t = out.TimeAt(i - span.begin);
        filter.Set(Glide(t, voice.startHz, voice.endHz, voice.glideSeconds), voice.q);
        // Stays at zero through attack and hold, so the decay starts only once both are over: with
        // attack 0.0005 and hold 0.002, t = 0.0035 gives 0.001.
        const double decayTime = std::max(0.0, t - voice.attack - voice.hold);
        const float level =
            t < voice.attack ? AttackDecay(t, voice.attack, voice.decay) : Decay(decayTime, voice.decay);
        out[i] += voice.gain * level * filter.Process(rng.Bipolar());
    }
}

void AddStrike(Buffer& out, Rng& rng, double at, const StrikeSpec& voice) {
    // The slowest mode sets the length of the event, so that no partial is cut short by a faster
    // one.
    double longest = 0.0;
    for (const Mode& mode : voice.modes) {
        longest = std::max(longest, mode.decay);
    }
    const Span span = EventSpan(out, at, voice.contactSeconds + DecayLength(longest));
    std::vector<Resonator> resonators;
    for (const Mode& mode : voice.modes) {
        resonators.emplace_back(mode.hz * voice.pitch, mode.decay, out.Rate());
    }
    // At least one sample, or a contact shorter than a sample would give no burst and make the
    // scale below divide by zero.
    const std::size_t contactSamples = std::max<std::size_t>(1, out.IndexAt(voice.contactSeconds));
    // A longer burst carries more energy; scale it so the ring level depends on the gains alone.
    const float burstScale = 1.0f / std::sqrt(static_cast<float>(contactSamples));
    for (std::size_t i = span.begin; i < span.end; ++i) {
        const std::size_t n = i - span.begin;
        float excitation = 0.0f;
        if (n < contactSamples) {
            // A half-sine window taken at sample centres: 4 contact samples give about 0.38, 0.92,
            // 0.92, 0.38. A single sample gets 1, where sampling at its start would give 0 and
            // silence the strike.
            const double shape = std::sin(std::numbers::pi * (n + 0.5) / contactSamples);
            excitation = static_cast<float>(shape) * rng.Bipolar() * burstScale;
        }
        float sum = 0.0f;
        // The resonators keep running on zero input after the burst, which is when they ring. They
        // were built in the order of the modes, so one index serves both.
        for (std::size_t m = 0; m < resonators.size(); ++m) {
            sum += voice.modes[m].gain * resonators[m].Process(excitation);
        }
        out[i] += voice.gain * sum;
    }
}

std::vector<Mode> PlateModes(Rng& rng, double baseHz, double decay, int count) {
    constexpr double kRatios[] = {1.0, 1.59, 2.14, 2.3, 2.65, 2.92, 3.16, 3.5, 3.6, 4.06};
    std::vector<Mode> modes;
    // A count above the table size is cut to it, and zero or less returns no modes. Each pass adds
    // a pair, so a count of 4 returns eight modes.
    for (int m = 0; m < count && m < static_cast<int>(std::size(kRatios)); ++m) {
        const double hz = baseHz * kRatios[m] * rng.Range(0.98, 1.02);
        // A decay of 0.3 gives 0.3, 0.2 and 0.15 for the first three modes.
        const double modeDecay = decay / (1.0 + 0.5 * m);
        const auto gain = static_cast<float>(rng.Range(0.5, 1.0) / (1.0 + 0.3 * m));
        modes.push_back({hz, modeDecay, gain});
        // The partner lies 0.3 to 1.2% higher, so a 1000 Hz mode beats about 3 to 12 times a
        // second.
        modes.push_back({hz * rng.Range(1.003, 1.012), modeDecay * 0.8, gain * 0.6f});
    }
    return modes;
}

void AddGrains(Buffer& out, Rng& rng, const GrainSpec& voice) {
    double t = 0.0;
    while (true) {
        // Scales both the grain rate and the level below: one thinning constant into the window,
        // both are down to about 37%.
        const double density = voice.thinning > 0.0 ? std::exp(-t / voice.thinning) : 1.0;
        // The floor keeps the division below finite once the density has fallen close to zero.
        const double rate = std::max(voice.rate * density, 1e-3);
        // Exponential gaps make a Poisson scatter with no audible regularity.
        t += -std::log(1.0 - rng.Uniform()) / rate;
        // Only the start of a grain has to lie within the window; its ring may run past the end.
        if (t >= voice.length) {
            break;
        }
        const double hz = rng.LogRange(voice.minHz, voice.maxHz);
        const double decay = rng.Range(voice.minDecay, voice.maxDecay);
        const float level = voice.gain * static_cast<float>(density) *
                            (1.0f - voice.gainSpread * static_cast<float>(rng.Uniform()));
        if (voice.tonal) {
            AddStrike(out, rng, voice.start + t,
                      {.modes = {{hz, decay, 1.0f}}, .contactSeconds = 0.0003, .gain = level});
        } else {
            AddNoise(
                out, rng, voice.start + t,
                {.startHz = hz, .endHz = hz, .q = voice.q, .attack = 0.0003, .decay = decay, .gain = level});
        }
    }
}

void AddVoice(Buffer& out, Rng& rng, double at, const VoiceSpec& voice) {
    const Span span = EventSpan(out, at, voice.length);
    const int rate = out.Rate();
    Oscillator glottis(rate);
    OnePole tilt(2200.0, rate);
    OnePole wander(8.0, rate);
    const std::size_t wanderStep = std::max<std::size_t>(1, out.IndexAt(0.04));
    float wanderTarget = 0.0f;
    Svf f1(FilterMode::BandPass, voice.from.f1, 6.0, rate);
    Svf f2(FilterMode::BandPass, voice.from.f2, 10.0, rate);
    Svf f3(FilterMode::BandPass, voice.from.f3, 14.0, rate);
    float cycleLevel = 1.0f;
    for (std::size_t i = span.begin; i < span.end; ++i) {
        const double t = out.TimeAt(i - span.begin);
        const double x = std::clamp(t / voice.length, 0.0, 1.0);
        // A new random pitch offset every 40 ms, smoothed, gives a human wander rather than vibrato.
        if ((i - span.begin) % wanderStep == 0) {
            wanderTarget = rng.Bipolar();
        }
        const double drift = 1.0 + voice.wobble * wander.LowPass(wanderTarget);
        const float buzz = glottis.Saw(Glide(t, voice.startHz, voice.endHz, voice.glideSeconds) * drift);
        // Redrawing the level only when the saw wraps holds it steady within a cycle. Until the
        // first wrap it is 1.
        if (glottis.Wrapped()) {
            cycleLevel = 1.0f - voice.roughness * static_cast<float>(rng.Uniform());
        }
        const float source =
            tilt.LowPass(buzz * cycleLevel * (1.0f - voice.breath)) + rng.Bipolar() * voice.breath * 0.6f;
        f1.Set(Lerp(voice.from.f1, voice.to.f1, x), 6.0);
        f2.Set(Lerp(voice.from.f2, voice.to.f2, x), 10.0);
        f3.Set(Lerp(voice.from.f3, voice.to.f3, x), 14.0);
        const float voiced = f1.Process(source) + 0.5f * f2.Process(source) + 0.25f * f3.Process(source);
        const float sag = voice.sag > 0.0 ? Decay(std::max(0.0, t - voice.attack), voice.sag) : 1.0f;
        // The release is counted back from the end: length 0.3 and release 0.08 start the fade at
        // 0.22. If attack and release overlap, their factors multiply and the voice does not reach
        // full level.
        const float envelope = SmoothStep(t, 0.0, voice.attack) * sag *
                               (1.0f - SmoothStep(t, voice.length - voice.release, voice.length));
        out[i] += voice.gain * Saturate(voiced * envelope * 2.0f, voice.drive);
    }
}

void AddEcho(Buffer& out, double delaySeconds, float gain, double lowPassHz) {
    // A far surface returns a blurred copy: several close taps, steeply low-passed.
    struct Tap {
        double seconds;
        float gain;
    };

    constexpr Tap kTaps[] = {{0.0, 0.45f}, {0.011, 0.35f}, {0.023, 0.25f}, {0.037, 0.15f}};
    Svf first(FilterMode::LowPass, lowPassHz, 0.707, out.Rate());
    Svf second(FilterMode::LowPass, lowPassHz, 0.707, out.Rate());
    Buffer echo(out.Rate(), out.Seconds());
    for (std::size_t i = 0; i < out.Size(); ++i) {
        echo[i] = second.Process(first.Process(out[i]));
    }
    // Mix from the copy so the echo does not feed back into itself.
    for (const Tap& tap : kTaps) {
        // A delay of 0.28 puts the taps at 0.28, 0.291, 0.303 and 0.317 seconds; with gain 0.35
        // the first is mixed at 0.1575.
        out.Mix(echo, delaySeconds + tap.seconds, gain * tap.gain);
    }
}

void SaturateAll(Buffer& out, float drive) {
    for (float& sample : out.Samples()) {
        sample = Saturate(sample, drive);
    }
}

} // namespace soundgen
