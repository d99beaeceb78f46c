/*
 * Keeps name lookups for the touch controls, filled by scanning the loaded scenes at creation. The
 * maps hold references that test false once a control is gone, and a lookup that meets one rescans
 * before answering. A name that is not in the map returns null at once, without a scan.
 */
#include "framework/input/mobile/MInputManager.h"

#include "engine/core/Find.h"
#include "engine/data/Reflection.h"
#include "framework/input/mobile/ButtonHandler.h"
#include "framework/input/mobile/JoystickHandler.h"

namespace VeltraFPSRuntime::Mobile {

void MInputManager::Register() {
    engine::TypeBuilder<MInputManager>("MInputManager").Base<engine::Component>();
}

void MInputManager::OnCreate() {
    RegisterControls();
}

void MInputManager::RegisterControls() {
    joysticks.clear();
    buttons.clear();
    for (JoystickHandler* joystick : engine::FindObjectsOfType<JoystickHandler>()) {
        // One joystick is entered under two names; try_emplace leaves an earlier entry in place
        // when a name repeats.
        joysticks.try_emplace(joystick->GetVerticalName(), joystick);
        joysticks.try_emplace(joystick->GetHorizontalName(), joystick);
    }
    for (ButtonHandler* button : engine::FindObjectsOfType<ButtonHandler>()) {
        buttons.try_emplace(button->GetButtonName(), button);
    }
}

JoystickHandler* MInputManager::GetAxis(const std::string& axisName) {
    auto found = joysticks.find(axisName);
    if (found == joysticks.end()) {
        return nullptr;
    }
    if (!found->second) {
        RegisterControls();
        // The rescan cleared the map, so the old iterator is invalid and the name must be looked
        // up again.
        found = joysticks.find(axisName);
    }
    return found != joysticks.end() ? found->second.Get() : nullptr;
}

ButtonHandler* MInputManager::GetButton(const std::string& buttonName) {
    auto found = buttons.find(buttonName);
    if (found == buttons.end()) {
        return nullptr;
    }
    if (!found->second) {
        RegisterControls();
        found = buttons.find(buttonName);
    }
    return found != buttons.end() ? found->second.Get() : nullptr;
}

} // namespace VeltraFPSRuntime::Mobile
