#pragma once

#include <cstdint>
#include <functional>

namespace engine {

/// Identifies an object for its whole life: slot index and generation packed in 64 bits, 0 = null.
/// A slot's generation moves on when its object is freed, so an old id never resolves to a newer object.
struct ObjectId {
    std::uint64_t value = 0;

    constexpr std::uint32_t Slot() const { return static_cast<std::uint32_t>(value & 0xffffffffu); }

    constexpr std::uint32_t Generation() const { return static_cast<std::uint32_t>(value >> 32); }

    constexpr bool IsNull() const { return value == 0; }

    static constexpr ObjectId Make(std::uint32_t slot, std::uint32_t generation) {
        return ObjectId{(static_cast<std::uint64_t>(generation) << 32) | slot};
    }

    friend constexpr bool operator==(ObjectId, ObjectId) = default;
};

} // namespace engine

template <> struct std::hash<engine::ObjectId> {
    std::size_t operator()(engine::ObjectId id) const noexcept {
        return std::hash<std::uint64_t>{}(id.value);
    }
};
