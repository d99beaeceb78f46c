#pragma once

#include "engine/core/Math.h"
#include "framework/character/ControllerState.h"
#include "framework/character/HeadBobSettings.h"

#include <optional>

/// The choices both head-bob helpers share.
namespace VeltraFPSRuntime::detail {

/// The multiplier of a controller state: exactly Sprinting, Running or Walking pick theirs; otherwise a
/// Crouched bit, then a Zooming bit, pick theirs. None when nothing applies.
std::optional<HeadBobSettings::Multiplier> StateMultiplier(const HeadBobSettings& settings,
                                                           ControllerState state);

/// The backward factor for input straight back (y exactly -1), the side factor for purely sideways
/// input, else 1.
float DirectionFactor(engine::Vector2 input, float moveBackwards, float moveSide);

} // namespace VeltraFPSRuntime::detail
