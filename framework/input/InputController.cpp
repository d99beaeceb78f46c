/*
 * Registers InputController for reflection directly under engine::Component, without naming its
 * Singleton base.
 */
#include "framework/input/InputController.h"

#include "engine/data/Reflection.h"

namespace VeltraFPSRuntime {

void InputController::Register() {
    engine::TypeBuilder<InputController>("InputController").Base<engine::Component>();
}

} // namespace VeltraFPSRuntime
