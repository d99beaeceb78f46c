/*
 * Holds a run of mono samples and converts times in seconds to sample positions, so that sounds
 * can be layered, scaled and cut.
 */
#include "tools/soundgen/Buffer.h"

#include <algorithm>

#include <cmath>

namespace soundgen {

Buffer::Buffer(int sampleRate, double seconds)
    : rate(sampleRate), samples(static_cast<std::size_t>(std::max(0.0, std::round(seconds * sampleRate)))) {
}

std::size_t Buffer::IndexAt(double seconds) const {
    return static_cast<std::size_t>(std::max(0.0, std::floor(seconds * rate)));
}

void Buffer::Mix(const Buffer& other, double atSeconds, float gain) {
    const std::size_t start = IndexAt(atSeconds);
    for (std::size_t i = 0; i < other.Size() && start + i < samples.size(); ++i) {
        samples[start + i] += other[i] * gain;
    }
}

void Buffer::Scale(float gain) {
    for (float& sample : samples) {
        sample *= gain;
    }
}

float Buffer::Peak() const {
    float peak = 0.0f;
    for (const float sample : samples) {
        peak = std::max(peak, std::fabs(sample));
    }
    return peak;
}

void Buffer::Truncate(double seconds) {
    // The minimum keeps a time past the end from padding the buffer with zeros.
    samples.resize(std::min(samples.size(), IndexAt(seconds)));
}

} // namespace soundgen
