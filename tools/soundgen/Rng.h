#pragma once

#include <cstdint>
#include <string_view>

namespace soundgen {

/// Seeded generator with a fixed algorithm, so the same seed gives the same numbers on every
/// platform and standard library (the std distributions do not promise that).
class Rng {
public:
    explicit Rng(std::uint64_t seed);

    std::uint64_t Next64();
    /// Uniform in [0, 1).
    double Uniform();
    /// Uniform in [-1, 1).
    float Bipolar();
    /// Uniform in [min, max).
    double Range(double min, double max);
    /// Uniform on a log scale in [min, max); both must be positive. Suits frequencies.
    double LogRange(double min, double max);

private:
    std::uint64_t state[4];
};

/// Stable 64-bit seed derived from a name (FNV-1a), so each sound's randomness is its own.
std::uint64_t SeedFromName(std::string_view name);

} // namespace soundgen
