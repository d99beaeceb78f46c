/*
 * Picks the bob multiplier for a controller state and the scale for an input direction, keeping no
 * state of its own.
 */
#include "framework/character/HeadBobMultiplier.h"

namespace VeltraFPSRuntime::detail {

std::optional<HeadBobSettings::Multiplier> StateMultiplier(const HeadBobSettings& settings,
                                                           ControllerState state) {
    // Equality, not a bit test: Walking combined with Crouched matches none of these three and
    // falls through to the crouch multiplier, which also wins over zoom.
    if (state == ControllerState::Sprinting) {
        return settings.GetSprintMultiplier();
    }
    if (state == ControllerState::Running) {
        return settings.GetRunMultiplier();
    }
    if (state == ControllerState::Walking) {
        return settings.GetWalkMultiplier();
    }
    if (HasFlags(state, ControllerState::Crouched)) {
        return settings.GetCrouchMultiplier();
    }
    if (HasFlags(state, ControllerState::Zooming)) {
        return settings.GetZoomMultiplier();
    }
    return std::nullopt;
}

float DirectionFactor(engine::Vector2 input, float moveBackwards, float moveSide) {
    float factor = input.y == -1.0f ? moveBackwards : 1.0f;
    // Input (1, -1) keeps the backward factor, since y is not 0.
    if (input.x != 0.0f && input.y == 0.0f) {
        factor = moveSide;
    }
    return factor;
}

} // namespace VeltraFPSRuntime::detail
