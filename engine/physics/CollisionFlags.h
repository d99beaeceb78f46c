/*
 * Defines the contact directions of a character move as single bits, with the operators that
 * combine and test them without casts at the call site.
 */
#pragma once

#include <cstdint>

namespace engine {

/// Where the character mover touched something during its last move.
enum class CollisionFlags : std::uint8_t {
    // Distinct bits let one move report several contacts: Sides and Below together are 1 + 4 = 5.
    None = 0,
    Sides = 1 << 0,
    Above = 1 << 1,
    Below = 1 << 2,
};

constexpr CollisionFlags operator|(CollisionFlags a, CollisionFlags b) {
    return static_cast<CollisionFlags>(static_cast<std::uint8_t>(a) | static_cast<std::uint8_t>(b));
}

constexpr CollisionFlags operator&(CollisionFlags a, CollisionFlags b) {
    return static_cast<CollisionFlags>(static_cast<std::uint8_t>(a) & static_cast<std::uint8_t>(b));
}

constexpr CollisionFlags operator^(CollisionFlags a, CollisionFlags b) {
    return static_cast<CollisionFlags>(static_cast<std::uint8_t>(a) ^ static_cast<std::uint8_t>(b));
}

constexpr CollisionFlags operator~(CollisionFlags a) {
    // The mask keeps only the three defined bits, so the complement of Below (4) is 3, Sides and
    // Above.
    return static_cast<CollisionFlags>(~static_cast<std::uint8_t>(a) & 0x7u);
}

constexpr CollisionFlags& operator|=(CollisionFlags& a, CollisionFlags b) {
    return a = a | b;
}

constexpr CollisionFlags& operator&=(CollisionFlags& a, CollisionFlags b) {
    return a = a & b;
}

/// True when any bit of `bits` is set in `flags`.
constexpr bool HasAny(CollisionFlags flags, CollisionFlags bits) {
    // Flags of 5 tested against Below give 4, so true; testing against None is false whatever the
    // flags.
    return (flags & bits) != CollisionFlags::None;
}

} // namespace engine
