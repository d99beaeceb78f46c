/*
 * Routes input queries by name to the touch controls. The two camera axes go to MTouch, whose
 * values come from finger movement; other axis names and the buttons go to MInput. It keeps no
 * state, so each answer reflects the controls at the time of the call.
 */
#include "framework/input/mobile/MobileInputController.h"

#include "engine/data/Reflection.h"
#include "framework/core/INC.h"
#include "framework/input/mobile/MInput.h"
#include "framework/input/mobile/MTouch.h"

#include <string>

namespace VeltraFPSRuntime::Mobile {

void MobileInputController::Register() {
    engine::TypeBuilder<MobileInputController>("MobileInputController").Base<InputController>();
}

float MobileInputController::GetAxis(std::string_view axisName) {
    // The camera names are tested first, so a joystick registered under one of them is not
    // consulted here.
    if (axisName == INC::CamVertical) {
        return MTouch::GetVertical();
    }
    if (axisName == INC::CamHorizontal) {
        return MTouch::GetHorizontal();
    }
    // MInput takes a std::string reference, so the view is copied into a temporary that lasts for
    // the call.
    return MInput::GetAxis(std::string(axisName));
}

float MobileInputController::GetAxisRaw(std::string_view axisName) {
    if (axisName == INC::CamVertical) {
        return MTouch::GetVerticalRaw();
    }
    if (axisName == INC::CamHorizontal) {
        return MTouch::GetHorizontalRaw();
    }
    return MInput::GetAxisRaw(std::string(axisName));
}

bool MobileInputController::GetButtonDown(std::string_view buttonName) {
    return MInput::GetButtonDown(std::string(buttonName));
}

bool MobileInputController::GetButton(std::string_view buttonName) {
    return MInput::GetButton(std::string(buttonName));
}

bool MobileInputController::GetButtonUp(std::string_view buttonName) {
    return MInput::GetButtonUp(std::string(buttonName));
}

} // namespace VeltraFPSRuntime::Mobile
