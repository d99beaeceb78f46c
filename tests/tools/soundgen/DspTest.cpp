/*
 * Measures signal building blocks from the outside, by feeding known input and judging the output.
 * Filters carry state from sample to sample, so they are probed with sines after settling, and a
 * filter object serves one measurement. Pitch is found by counting sign changes, two to a cycle.
 * The remaining tests cover bounds, continuity and repeatable random streams, with tolerances that
 * leave room for rounding and sampling.
 */
#include "tools/soundgen/Dsp.h"

#include "tools/soundgen/Filters.h"
#include "tools/soundgen/Rng.h"

#include <algorithm>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>

namespace {

constexpr int kRate = 22050;

// Steady-state gain of `filter` for a sine at `hz`: peak output over the last 0.1 s of a 0.5 s run.
double GainAt(double hz, const std::function<float(float)>& filter) {
    // The run is 11025 samples and the last 2204 are measured, so the filter's start-up transient
    // has about 0.4 s to die away before it could count as gain.
    const int total = kRate / 2;
    double peak = 0.0;
    for (int i = 0; i < total; ++i) {
        const float out = filter(static_cast<float>(std::sin(2.0 * std::numbers::pi * hz * i / kRate)));
        if (i > total - kRate / 10) {
            peak = std::max(peak, std::fabs(static_cast<double>(out)));
        }
    }
    return peak;
}

TEST(SoundgenFilters, FrequencyResponses) {
    using soundgen::FilterMode;

    // The gains are linear bounds, not decibels: -3 dB is a factor of about 0.707, which the row
    // at cutoff brackets with 0.66 to 0.75. For the resonant low-pass the gain at cutoff is close
    // to q, hence 3.5 to 4.5 around 4.
    struct Case {
        const char* name;
        FilterMode mode;
        double cutoff;
        double q;
        double probeHz;
        double minGain;
        double maxGain;
    };

    const Case cases[] = {
        {"low-pass passes the lows", FilterMode::LowPass, 1000.0, 0.707, 100.0, 0.97, 1.03},
        {"low-pass is -3 dB at cutoff", FilterMode::LowPass, 1000.0, 0.707, 1000.0, 0.66, 0.75},
        {"low-pass stops the highs", FilterMode::LowPass, 1000.0, 0.707, 8000.0, 0.0, 0.03},
        {"resonant low-pass peaks near cutoff", FilterMode::LowPass, 1000.0, 4.0, 1000.0, 3.5, 4.5},
        {"high-pass stops the lows", FilterMode::HighPass, 1000.0, 0.707, 100.0, 0.0, 0.02},
        {"high-pass passes the highs", FilterMode::HighPass, 1000.0, 0.707, 8000.0, 0.95, 1.05},
        {"narrow band-pass is unity at centre", FilterMode::BandPass, 1000.0, 8.0, 1000.0, 0.97, 1.03},
        {"wide band-pass is unity at centre", FilterMode::BandPass, 1000.0, 0.7, 1000.0, 0.97, 1.03},
        {"narrow band-pass rejects two octaves down", FilterMode::BandPass, 1000.0, 8.0, 250.0, 0.0, 0.05},
        {"narrow band-pass rejects two octaves up", FilterMode::BandPass, 1000.0, 8.0, 4000.0, 0.0, 0.05},
        {"cutoff above Nyquist is clamped, not unstable", FilterMode::LowPass, 50000.0, 0.707, 1000.0, 0.95,
         1.05},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new filter for each case keeps the ringing of one probe out of the next.
        soundgen::Svf svf(c.mode, c.cutoff, c.q, kRate);
        const double gain = GainAt(c.probeHz, [&](float x) { return svf.Process(x); });
        EXPECT_GE(gain, c.minGain);
        EXPECT_LE(gain, c.maxGain);
    }
}

TEST(SoundgenFilters, OnePoleSplitsLowsFromHighs) {
    // Separate objects keep the three measurements independent. An ideal first-order high-pass at
    // 1000 Hz still lets through about 0.05 of a 50 Hz sine, so the limit below is 0.08 and not
    // zero.
    soundgen::OnePole low(1000.0, kRate);
    EXPECT_NEAR(GainAt(50.0, [&](float x) { return low.LowPass(x); }), 1.0, 0.02);
    soundgen::OnePole high(1000.0, kRate);
    EXPECT_LT(GainAt(50.0, [&](float x) { return high.HighPass(x); }), 0.08);
    soundgen::OnePole bright(1000.0, kRate);
    EXPECT_GT(GainAt(8000.0, [&](float x) { return bright.HighPass(x); }), 0.8);
}

TEST(SoundgenFilters, ResonatorRingsAtItsPitchAndDecaysOnTime) {
    const double hz = 1000.0;
    const double decay = 0.05;
    soundgen::Resonator resonator(hz, decay, kRate);
    std::vector<float> ring;
    // The ring lasts 0.2 s, four decay times, which covers both the envelope windows and the 0.1 s
    // of crossings read below.
    for (int i = 0; i < kRate / 5; ++i) {
        ring.push_back(resonator.Process(i == 0 ? 1.0f : 0.0f));
    }
    const auto peakAround = [&](double seconds) {
        // The window of 40 samples spans nearly two cycles at 1000 Hz (about 22 samples each), so
        // it catches a crest whatever the phase. The centre must be at least 20, or the unsigned
        // start index wraps; 0.002 s gives 44.
        const auto centre = static_cast<std::size_t>(seconds * kRate);
        float peak = 0.0f;
        for (std::size_t i = centre - 20; i < centre + 20; ++i) {
            peak = std::max(peak, std::fabs(ring[i]));
        }
        return peak;
    };
    EXPECT_NEAR(peakAround(0.002), 1.0, 0.06) << "an impulse of 1 rings at unit amplitude";
    EXPECT_NEAR(peakAround(decay), std::exp(-1.0), 0.03) << "down to 1/e after the decay time";
    int crossings = 0;
    for (std::size_t i = 1; i < static_cast<std::size_t>(0.1 * kRate); ++i) {
        crossings += (ring[i - 1] < 0.0f) != (ring[i] < 0.0f) ? 1 : 0;
    }
    EXPECT_NEAR(crossings, 2.0 * hz * 0.1, 2.0);
}

TEST(SoundgenOscillator, SweptSineStaysContinuousAndOnPitch) {
    // A sweep must never jump: each step is bounded by the phase advance of the highest frequency.
    soundgen::Oscillator sweep(kRate);
    float previous = sweep.Sine(200.0);
    // A sine's slope is at most 1 per radian, and 4000 Hz advances the phase by about 1.14 radians
    // per sample, so a larger step means the phase jumped.
    const double maxStep = 2.0 * std::numbers::pi * 4000.0 / kRate;
    for (int i = 1; i < kRate; ++i) {
        const double hz = 200.0 + 3800.0 * i / kRate;
        const float value = sweep.Sine(hz);
        ASSERT_LE(std::fabs(value - previous), maxStep) << "at sample " << i;
        previous = value;
    }
    soundgen::Oscillator steady(kRate);
    int crossings = 0;
    float last = steady.Sine(441.0);
    for (int i = 1; i < kRate; ++i) {
        const float value = steady.Sine(441.0);
        crossings += (last < 0.0f) != (value < 0.0f) ? 1 : 0;
        last = value;
    }
    // One second of 441 Hz has two sign changes per cycle, 882 in all. A cycle is exactly 50
    // samples, so zeros fall on samples and rounding may move a crossing at the ends.
    EXPECT_NEAR(crossings, 882, 2);
}

TEST(SoundgenOscillator, SawIsBoundedAndCentred) {
    soundgen::Oscillator saw(kRate);
    double sum = 0.0;
    int wraps = 0;
    for (int i = 0; i < kRate; ++i) {
        const float value = saw.Saw(150.0);
        ASSERT_LE(std::fabs(value), 1.1f);
        sum += value;
        // Wrapped describes the latest step, so it has to be read after each Saw call; one second
        // at 150 Hz gives 150 wraps, give or take one from accumulated rounding.
        wraps += saw.Wrapped() ? 1 : 0;
    }
    EXPECT_NEAR(sum / kRate, 0.0, 0.01);
    EXPECT_NEAR(wraps, 150, 1);
}

TEST(SoundgenSaturate, KeepsFullScaleAndBendsPeaks) {
    for (const float drive : {1.5f, 3.0f, 6.0f}) {
        SCOPED_TRACE(drive);
        EXPECT_NEAR(soundgen::Saturate(1.0f, drive), 1.0f, 1e-6f);
        EXPECT_NEAR(soundgen::Saturate(-1.0f, drive), -1.0f, 1e-6f);
        EXPECT_GT(soundgen::Saturate(0.3f, drive), 0.3f) << "quiet parts are lifted";
        // The curve levels off at 1/tanh(drive), about 1.105 for a drive of 1.5. At the higher
        // drives tanh(4 * drive) rounds to 1 in float and the output meets that limit, so the
        // strict comparison needs the small allowance.
        EXPECT_LT(soundgen::Saturate(4.0f, drive), 1.0f / std::tanh(drive) + 1e-6f) << "peaks stay bounded";
    }
    EXPECT_EQ(soundgen::Saturate(0.42f, 1.0f), 0.42f) << "no drive, no change";
}

TEST(SoundgenRng, SameSeedSameStreamAndDrawsStayInRange) {
    soundgen::Rng a(soundgen::SeedFromName("weapons/fire_pistol.wav"));
    soundgen::Rng b(soundgen::SeedFromName("weapons/fire_pistol.wav"));
    soundgen::Rng c(soundgen::SeedFromName("weapons/fire_rifle.wav"));
    int sameAsOther = 0;
    double sum = 0.0;
    constexpr int kDraws = 100000;
    for (int i = 0; i < kDraws; ++i) {
        const std::uint64_t x = a.Next64();
        ASSERT_EQ(x, b.Next64());
        sameAsOther += x == c.Next64() ? 1 : 0;
        const double u = a.Uniform();
        // The second generator repeats each draw and drops the result, so both streams are at the
        // same position when Next64 is compared in the next round.
        b.Uniform();
        ASSERT_GE(u, 0.0);
        ASSERT_LT(u, 1.0);
        sum += u;
        const double hz = a.LogRange(200.0, 8000.0);
        b.LogRange(200.0, 8000.0);
        ASSERT_GE(hz, 200.0);
        ASSERT_LE(hz, 8000.0);
    }
    EXPECT_EQ(sameAsOther, 0);
    // The mean of 100000 uniform draws has a standard error of about 0.0009, so 0.01 is a wide
    // margin that still exposes a skewed range.
    EXPECT_NEAR(sum / kDraws, 0.5, 0.01);
}

} // namespace
