/*
 * One process-wide generator feeds every random function here, directly or through Value and
 * Range. Each draw advances the shared state, so a repeatable run needs the same seed and the same
 * order of calls. The rounding functions at the end are independent of it.
 */
#include "engine/core/Random.h"

#include <fmt/format.h>

#include <array>
#include <cmath>

namespace engine {
namespace {

// xoshiro256** seeded through splitmix64: fast, repeatable across platforms.
struct Generator {
    std::array<std::uint64_t, 4> s{};

    // Overwrites the whole state, so a seed restarts its sequence whatever was drawn before. The
    // four words come from distinct inputs of a one-to-one mix, so they cannot all be zero, a
    // state the generator would never leave.
    void Seed(std::uint64_t seed) {
        for (auto& word : s) {
            seed += 0x9e3779b97f4a7c15ull;
            std::uint64_t z = seed;
            z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
            z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
            word = z ^ (z >> 31);
        }
    }

    // k must lie in 1 to 63, as a shift by 64 is undefined.
    static std::uint64_t Rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

    std::uint64_t Next() {
        const std::uint64_t result = Rotl(s[1] * 5, 7) * 9;
        // Taken from the old s[1] before the exclusive-ors change it; their order is part of the
        // algorithm, and swapping them changes the sequence.
        const std::uint64_t t = s[1] << 17;
        s[2] ^= s[0];
        s[3] ^= s[1];
        s[1] ^= s[2];
        s[0] ^= s[3];
        s[2] ^= t;
        s[3] = Rotl(s[3], 45);
        return result;
    }
};

Generator& State() {
    static Generator generator = [] {
        Generator g;
        // Without a call to Random::Seed, every run draws the same sequence.
        g.Seed(0);
        return g;
    }();
    return generator;
}

} // namespace

namespace Random {

void Seed(std::uint64_t seed) {
    State().Seed(seed);
}

std::uint64_t Next64() {
    return State().Next();
}

float Value() {
    // 24 random bits over [0, 2^24] so both ends are reachable.
    const std::uint64_t bits = Next64() >> 40;
    // The largest draw, 16777215, divides by itself to give exactly 1.
    return static_cast<float>(static_cast<double>(bits) / static_cast<double>((1u << 24) - 1));
}

float Range(float min, float max) {
    return min + (max - min) * Value();
}

int Range(int min, int max) {
    if (max <= min) {
        // Returns without a draw, so an empty range leaves the sequence where it was.
        return min;
    }
    // Widened to 64 bits because the span of two ints can exceed an int. Range(3, 7) has span 4,
    // offsets 0 to 3 and results 3 to 6.
    const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min);
    return static_cast<int>(min + static_cast<std::int64_t>(Next64() % span));
}

// Draws points in the enclosing square until one falls inside the circle, about 79% of tries, so
// the number of values consumed varies. Braces fix the evaluation order, x before y, which keeps
// results repeatable.
Vector2 InsideUnitCircle() {
    while (true) {
        const Vector2 p{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
        if (glm::dot(p, p) <= 1.0f) {
            return p;
        }
    }
}

Vector3 InsideUnitSphere() {
    while (true) {
        const Vector3 p{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
        if (glm::dot(p, p) <= 1.0f) {
            return p;
        }
    }
}

Vector3 OnUnitSphere() {
    while (true) {
        const Vector3 p = InsideUnitSphere();
        const float length = glm::length(p);
        // Points too near the centre are redrawn, since dividing by a tiny length would give a
        // poor direction.
        if (length > 1e-4f) {
            return p / length;
        }
    }
}

Quaternion Rotation() {
    // Shoemake's uniform random rotation.
    const float u1 = Value();
    const float u2 = Range(0.0f, 2.0f * kPi);
    const float u3 = Range(0.0f, 2.0f * kPi);
    const float a = std::sqrt(1.0f - u1);
    const float b = std::sqrt(u1);
    return glm::normalize(Quaternion(a * std::cos(u3), a * std::sin(u2), a * std::cos(u2), b * std::sin(u3)));
}

} // namespace Random

// Takes two draws from the shared generator, so the identifiers repeat under the same seed and
// creating one shifts later random values.
std::string NewGuidText() {
    const std::uint64_t high = Random::Next64();
    std::uint64_t low = Random::Next64();
    // Version 4, variant 1 bits as a random identifier carries them.
    const std::uint64_t versioned = (high & 0xffffffffffff0fffull) | 0x0000000000004000ull;
    // Forces the top two bits to 10, so the fourth group starts with 8, 9, a or b.
    low = (low & 0x3fffffffffffffffull) | 0x8000000000000000ull;
    return fmt::format("{:08x}-{:04x}-{:04x}-{:04x}-{:012x}", versioned >> 32, (versioned >> 16) & 0xffff,
                       versioned & 0xffff, low >> 48, low & 0xffffffffffffull);
}

double RoundHalfToEven(double value) {
    // Follows the current floating-point rounding mode, whose default sends 2.5 to 2 and 3.5 to 4.
    return std::nearbyint(value);
}

long long RoundRationalHalfToEven(long long numerator, long long denominator) {
    if (denominator < 0) {
        numerator = -numerator;
        denominator = -denominator;
    }
    long long quotient = numerator / denominator;
    long long remainder = numerator % denominator;
    // Floor division.
    if (remainder < 0) {
        // Division truncates towards zero: -7 / 2 gives -3 remainder -1, corrected here to -4
        // remainder 1. That is a tie, and -4 is even, so it stands.
        quotient -= 1;
        remainder += denominator;
    }
    const long long twice = remainder * 2;
    if (twice > denominator || (twice == denominator && (quotient % 2 != 0))) {
        quotient += 1;
    }
    return quotient;
}

} // namespace engine
