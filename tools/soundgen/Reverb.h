#pragma once

#include "tools/soundgen/Buffer.h"

namespace soundgen {

struct ReverbSettings {
    /// Comb feedback, 0..0.98: longer tail as it rises.
    float feedback = 0.8f;
    /// High-frequency loss inside the tail, 0 (bright) .. 1 (dark).
    float damping = 0.4f;
    /// Scales every delay: small rooms below 1, halls above.
    double size = 1.0;
    double preDelaySeconds = 0.0;
    /// Low-pass on what enters the room; walls return little of the highest frequencies.
    double toneHz = 5000.0;
};

/// The wet signal of a small room applied to `dry` (early reflections, then a comb/all-pass tail),
/// same length and rate as `dry`.
Buffer Reverb(const Buffer& dry, const ReverbSettings& settings);

} // namespace soundgen
