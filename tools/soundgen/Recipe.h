#pragma once

#include "tools/soundgen/Buffer.h"
#include "tools/soundgen/Rng.h"

#include <functional>
#include <string>

namespace soundgen {

/// How one sound of the set is made.
struct Recipe {
    /// Output path relative to the sounds folder, with '/' separators: "weapons/fire_pistol.wav".
    std::string path;
    int sampleRate = 22050;
    /// Level of the finished sound's loudest sample, in dB relative to full scale (negative).
    double peakDb = -6.0;
    /// Loops keep their exact length: no trimming, fades or DC filter that would break the seam.
    bool loops = false;
    /// Synthesises the raw sound at `sampleRate`; `rng` is seeded from the path.
    std::function<Buffer(Rng& rng, int sampleRate)> build;
};

/// Builds `recipe` with its own seed and finishes it: DC removed, trailing silence trimmed, ends faded
/// (all skipped for loops), then scaled to the peak level. The same recipe always gives the same samples.
Buffer Render(const Recipe& recipe);

} // namespace soundgen
