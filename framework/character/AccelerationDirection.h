#pragma once

#include "engine/data/Reflection.h"
#include "framework/character/FlagSetCodec.h"

#include <cstdint>

namespace VeltraFPSRuntime {

/// The input directions in which the character may accelerate (sprint), as a set of flags.
enum class AccelerationDirection : std::int32_t {
    Disabled = 0,
    Forward = 1 << 0,
    Side = 1 << 1,
    Backword = 1 << 2,
    All = -1,
};

constexpr AccelerationDirection operator|(AccelerationDirection a, AccelerationDirection b) {
    return static_cast<AccelerationDirection>(static_cast<std::int32_t>(a) | static_cast<std::int32_t>(b));
}

/// Registers the names of AccelerationDirection's values.
void RegisterAccelerationDirection();

} // namespace VeltraFPSRuntime

/// Saved as names: "Forward", "Forward, Side".
template <>
struct engine::Codec<VeltraFPSRuntime::AccelerationDirection>
    : VeltraFPSRuntime::FlagSetCodec<VeltraFPSRuntime::AccelerationDirection> {};
