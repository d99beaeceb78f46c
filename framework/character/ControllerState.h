#pragma once

#include "engine/data/Reflection.h"
#include "framework/character/FlagSetCodec.h"

#include <cstdint>

namespace VeltraFPSRuntime {

/// What a character is doing this frame, as a set of flags.
enum class ControllerState : std::int32_t {
    None = 0,
    Idle = 1 << 0,
    Walking = 1 << 1,
    Running = 1 << 2,
    Sprinting = 1 << 3,
    Jumped = 1 << 4,
    InAir = 1 << 5,
    Crouched = 1 << 6,
    Climbing = 1 << 7,
    Zooming = 1 << 8,
    All = -1,
};

constexpr ControllerState operator|(ControllerState a, ControllerState b) {
    return static_cast<ControllerState>(static_cast<std::int32_t>(a) | static_cast<std::int32_t>(b));
}

constexpr ControllerState operator&(ControllerState a, ControllerState b) {
    return static_cast<ControllerState>(static_cast<std::int32_t>(a) & static_cast<std::int32_t>(b));
}

constexpr ControllerState operator~(ControllerState a) {
    return static_cast<ControllerState>(~static_cast<std::int32_t>(a));
}

constexpr ControllerState& operator|=(ControllerState& a, ControllerState b) {
    return a = a | b;
}

constexpr ControllerState& operator&=(ControllerState& a, ControllerState b) {
    return a = a & b;
}

/// Every bit of `bits` is set in `state` (always true for None).
constexpr bool HasFlags(ControllerState state, ControllerState bits) {
    return (state & bits) == bits;
}

/// Sets or clears `bits` in `state`.
constexpr void SetFlags(ControllerState& state, ControllerState bits, bool value) {
    state = value ? state | bits : state & ~bits;
}

/// Registers the names of ControllerState's values.
void RegisterControllerState();

} // namespace VeltraFPSRuntime

/// Saved and dumped as names: "Idle", "Walking, Crouched".
template <>
struct engine::Codec<VeltraFPSRuntime::ControllerState>
    : VeltraFPSRuntime::FlagSetCodec<VeltraFPSRuntime::ControllerState> {};
