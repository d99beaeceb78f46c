/*
 * Produces repeatable random numbers: a name is hashed to a seed, the seed is expanded into the
 * state words, and each draw steps that state. The floating-point draws each use one Next64, so
 * adding, removing or reordering a draw shifts what later draws return.
 */
#include "tools/soundgen/Rng.h"

#include <cmath>

namespace soundgen {
namespace {

std::uint64_t SplitMix(std::uint64_t& x) {
    x += 0x9E3779B97F4A7C15ull;
    std::uint64_t z = x;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

std::uint64_t RotateLeft(std::uint64_t x, int k) {
    return (x << k) | (x >> (64 - k));
}

} // namespace

Rng::Rng(std::uint64_t seed) {
    // SplitMix expansion keeps xoshiro's state away from the all-zero fixed point.
    for (std::uint64_t& word : state) {
        word = SplitMix(seed);
    }
}

std::uint64_t Rng::Next64() {
    // xoshiro256**
    const std::uint64_t result = RotateLeft(state[1] * 5, 7) * 9;
    const std::uint64_t t = state[1] << 17;
    state[2] ^= state[0];
    state[3] ^= state[1];
    state[1] ^= state[2];
    state[0] ^= state[3];
    state[2] ^= t;
    state[3] = RotateLeft(state[3], 45);
    return result;
}

double Rng::Uniform() {
    // Keeps the top 53 bits, the precision of a double, so the largest result is 1 - 2^-53 and
    // never 1.
    return static_cast<double>(Next64() >> 11) * 0x1.0p-53;
}

float Rng::Bipolar() {
    return static_cast<float>(Uniform() * 2.0 - 1.0);
}

double Rng::Range(double min, double max) {
    return min + (max - min) * Uniform();
}

double Rng::LogRange(double min, double max) {
    // Interpolates the logarithm: a draw of 0.5 between 1000 and 4000 gives 2000.
    return min * std::exp(std::log(max / min) * Uniform());
}

std::uint64_t SeedFromName(std::string_view name) {
    std::uint64_t hash = 0xCBF29CE484222325ull;
    for (const char c : name) {
        // The cast gives the same hash whether plain char is signed or not.
        hash ^= static_cast<unsigned char>(c);
        hash *= 0x100000001B3ull;
    }
    return hash;
}

} // namespace soundgen
