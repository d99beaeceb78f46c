/*
 * Builds the room response of a dry buffer in stages: a delayed, twice low-passed copy of the
 * input, a few discrete reflections mixed from that copy, and a tail made by parallel combs
 * followed by all-passes in series. The filter and delay state lives only for one call, so calls
 * do not affect each other. The output is as long as the input, so a tail still ringing at the end
 * is cut there.
 */
#include "tools/soundgen/Reverb.h"

#include "tools/soundgen/Filters.h"

#include <algorithm>

#include <array>
#include <vector>

namespace soundgen {
namespace {

// Mutually prime delay lengths (samples at 44.1 kHz) keep the echoes from lining up into a buzz.
constexpr std::array<double, 6> kCombDelays = {1116.0, 1188.0, 1277.0, 1356.0, 1422.0, 1557.0};
constexpr std::array<double, 4> kAllPassDelays = {556.0, 441.0, 341.0, 225.0};

// Early reflections off the nearest surfaces: delay in seconds at size 1, and level.
struct Reflection {
    double seconds;
    float gain;
};

constexpr std::array<Reflection, 6> kReflections = {
    {{0.0043, 0.55f}, {0.0071, 0.45f}, {0.0113, 0.4f}, {0.0149, 0.33f}, {0.0191, 0.28f}, {0.0237, 0.22f}}};

class DelayLine {
public:
    // A length of zero becomes one, since Read indexes the data and Write takes a remainder by its
    // size.
    explicit DelayLine(std::size_t length) : data(std::max<std::size_t>(length, 1), 0.0f) {}

    float Read() const { return data[position]; }

    // Read has to come first for each sample: the current slot still holds the value from one full
    // delay ago, and this overwrites it and moves on.
    void Write(float value) {
        data[position] = value;
        position = (position + 1) % data.size();
    }

private:
    std::vector<float> data;
    std::size_t position = 0;
};

// Converts a 44.1 kHz delay to the actual rate, dropping any fraction: 1116 at 22050 Hz and size 1
// gives 558 samples.
std::size_t ScaledLength(double samplesAt44k, int rate, double size) {
    return static_cast<std::size_t>(samplesAt44k * size * rate / 44100.0);
}

} // namespace

Buffer Reverb(const Buffer& dry, const ReverbSettings& settings) {
    const int rate = dry.Rate();
    Buffer input(rate, dry.Seconds());
    OnePole toneA(settings.toneHz, rate);
    OnePole toneB(settings.toneHz, rate);
    const std::size_t preDelay = dry.IndexAt(settings.preDelaySeconds);
    // Starting at the pre-delay keeps the unsigned subtraction below from wrapping.
    for (std::size_t i = preDelay; i < input.Size(); ++i) {
        input[i] = toneB.LowPass(toneA.LowPass(dry[i - preDelay]));
    }

    Buffer early(rate, dry.Seconds());
    for (const Reflection& reflection : kReflections) {
        early.Mix(input, reflection.seconds * settings.size, reflection.gain);
    }

    std::vector<DelayLine> combs;
    for (const double delay : kCombDelays) {
        combs.emplace_back(ScaledLength(delay, rate, settings.size));
    }
    std::vector<float> combFilter(kCombDelays.size(), 0.0f);
    std::vector<DelayLine> allPasses;
    for (const double delay : kAllPassDelays) {
        // The size is fixed at 1 here, so the room size stretches the reflections and combs but
        // not the all-passes.
        allPasses.emplace_back(ScaledLength(delay, rate, 1.0));
    }
    // Below 1, each trip round a comb loses level; at 1 the tail would not die away.
    const float feedback = std::clamp(settings.feedback, 0.0f, 0.98f);
    const float damping = std::clamp(settings.damping, 0.0f, 1.0f);

    Buffer wet(rate, dry.Seconds());
    for (std::size_t i = 0; i < wet.Size(); ++i) {
        // The tail grows out of the reflections, which smooths its onset.
        const float feed = (input[i] + early[i]) * 0.1f;
        float sum = 0.0f;
        for (std::size_t c = 0; c < combs.size(); ++c) {
            const float delayed = combs[c].Read();
            // A one-pole low-pass inside the loop, so high frequencies fade faster with each trip.
            // Damping 0.4 takes 60% of the new sample and 40% of the old state.
            combFilter[c] = delayed * (1.0f - damping) + combFilter[c] * damping;
            combs[c].Write(feed + combFilter[c] * feedback);
            sum += delayed;
        }
        for (DelayLine& allPass : allPasses) {
            const float delayed = allPass.Read();
            allPass.Write(sum + delayed * 0.5f);
            sum = delayed - sum;
        }
        wet[i] = sum + early[i] * 0.5f;
    }
    return wet;
}

} // namespace soundgen
