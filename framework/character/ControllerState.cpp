/*
 * Gives the reflection system a name for each ControllerState value: the single bits, None (0) and
 * All (-1, every bit set). A flag added to the enum needs its own entry here to have a name.
 */
#include "framework/character/ControllerState.h"

namespace VeltraFPSRuntime {

void RegisterControllerState() {
    engine::EnumBuilder<ControllerState>("ControllerState")
        .Value("None", ControllerState::None)
        .Value("Idle", ControllerState::Idle)
        .Value("Walking", ControllerState::Walking)
        .Value("Running", ControllerState::Running)
        .Value("Sprinting", ControllerState::Sprinting)
        .Value("Jumped", ControllerState::Jumped)
        .Value("InAir", ControllerState::InAir)
        .Value("Crouched", ControllerState::Crouched)
        .Value("Climbing", ControllerState::Climbing)
        .Value("Zooming", ControllerState::Zooming)
        .Value("All", ControllerState::All);
}

} // namespace VeltraFPSRuntime
