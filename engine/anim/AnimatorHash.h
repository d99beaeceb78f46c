#pragma once

#include <cstdint>
#include <string_view>

namespace engine::detail {

/// 32-bit FNV-1a over the UTF-8 bytes of a name, read as a signed int (published as Animator::StringToHash).
constexpr int AnimatorNameHash(std::string_view name) {
    std::uint32_t hash = 2166136261u;
    for (const char c : name) {
        hash ^= static_cast<std::uint8_t>(c);
        hash *= 16777619u;
    }
    return static_cast<int>(hash);
}

} // namespace engine::detail
