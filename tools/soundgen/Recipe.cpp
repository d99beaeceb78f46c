#include "tools/soundgen/Recipe.h"

#include "tools/soundgen/Dsp.h"
#include "tools/soundgen/Filters.h"

#include <algorithm>

#include <cmath>

namespace soundgen {
namespace {

constexpr double kDcCutoffHz = 20.0;
// Samples this far below the peak count as silence when trimming the tail.
constexpr float kSilenceRatio = 0.0005f;
constexpr double kTrimMarginSeconds = 0.01;
constexpr double kFadeInSeconds = 0.0001;
// The fade-out spans a tenth of the sound within these bounds, so a tail cut at the buffer end dies away.
constexpr double kMinFadeOutSeconds = 0.012;
constexpr double kMaxFadeOutSeconds = 0.15;

void RemoveDc(Buffer& buffer) {
    OnePole blocker(kDcCutoffHz, buffer.Rate());
    for (float& sample : buffer.Samples()) {
        sample = blocker.HighPass(sample);
    }
}

void TrimSilentTail(Buffer& buffer) {
    const float threshold = buffer.Peak() * kSilenceRatio;
    std::size_t last = 0;
    for (std::size_t i = 0; i < buffer.Size(); ++i) {
        if (std::fabs(buffer[i]) > threshold) {
            last = i;
        }
    }
    buffer.Truncate(buffer.TimeAt(last) + kTrimMarginSeconds);
}

void FadeEnds(Buffer& buffer) {
    const double length = buffer.Seconds();
    const double fadeOut = std::clamp(length * 0.1, kMinFadeOutSeconds, kMaxFadeOutSeconds);
    for (std::size_t i = 0; i < buffer.Size(); ++i) {
        const double t = buffer.TimeAt(i);
        buffer[i] *= SmoothStep(t, 0.0, kFadeInSeconds) * (1.0f - SmoothStep(t, length - fadeOut, length));
    }
}

} // namespace

Buffer Render(const Recipe& recipe) {
    Rng rng(SeedFromName(recipe.path));
    Buffer buffer = recipe.build(rng, recipe.sampleRate);
    if (!recipe.loops) {
        RemoveDc(buffer);
        TrimSilentTail(buffer);
        FadeEnds(buffer);
    }
    const float peak = buffer.Peak();
    if (peak > 0.0f) {
        buffer.Scale(static_cast<float>(std::pow(10.0, recipe.peakDb / 20.0)) / peak);
    }
    return buffer;
}

} // namespace soundgen
