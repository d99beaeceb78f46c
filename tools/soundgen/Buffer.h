#pragma once

#include <cstddef>
#include <vector>

namespace soundgen {

/// A mono signal at a fixed sample rate; samples are nominally in [-1, 1].
class Buffer {
public:
    Buffer(int sampleRate, double seconds);

    int Rate() const { return rate; }

    std::size_t Size() const { return samples.size(); }

    double Seconds() const { return static_cast<double>(samples.size()) / rate; }

    /// Time in seconds of sample `index`.
    double TimeAt(std::size_t index) const { return static_cast<double>(index) / rate; }

    /// Index of the sample at `seconds`, rounded down; may be past the end.
    std::size_t IndexAt(double seconds) const;

    float& operator[](std::size_t index) { return samples[index]; }

    float operator[](std::size_t index) const { return samples[index]; }

    std::vector<float>& Samples() { return samples; }

    const std::vector<float>& Samples() const { return samples; }

    /// Adds `other` (same rate) scaled by `gain`, starting at `atSeconds`; whatever runs past the end is
    /// dropped.
    void Mix(const Buffer& other, double atSeconds, float gain = 1.0f);
    void Scale(float gain);
    /// Largest absolute sample value.
    float Peak() const;
    /// Drops everything after `seconds`.
    void Truncate(double seconds);

private:
    int rate;
    std::vector<float> samples;
};

} // namespace soundgen
