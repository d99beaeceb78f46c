#pragma once

#include <cstdint>
#include <string_view>

namespace VeltraFPSRuntime {

/// The animator's hash of a state or parameter name: 32-bit FNV-1a over the name's UTF-8 bytes, read as
/// a signed int. Names are looked up by this hash, so two names with one hash are one name to the animator.
constexpr int AnimatorHash(std::string_view name) {
    std::uint32_t hash = 2166136261u;
    for (const char c : name) {
        hash ^= static_cast<std::uint8_t>(c);
        hash *= 16777619u;
    }
    return static_cast<int>(hash);
}

} // namespace VeltraFPSRuntime
