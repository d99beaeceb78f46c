/*
 * Answers static input queries by name from the on-screen controls. Each query obtains the
 * manager, asks it for the joystick or button of that name, and reads the value from the control
 * found. A missing manager, an empty set of controls or a null lookup gives 0 or false, so callers
 * need no checks of their own.
 */
#include "framework/input/mobile/MInput.h"

#include "engine/core/Ref.h"
#include "framework/input/mobile/ButtonHandler.h"
#include "framework/input/mobile/JoystickHandler.h"
#include "framework/input/mobile/MInputManager.h"

namespace VeltraFPSRuntime::Mobile {
namespace {

engine::Ref<MInputManager>& Held() {
    // The reference is created on first use and shared by the queries that follow.
    static engine::Ref<MInputManager> manager;
    return manager;
}

JoystickHandler* FindJoystick(const std::string& name) {
    MInputManager* manager = MInput::InputManagerInstance();
    return manager != nullptr && manager->GetJoystickCount() > 0 ? manager->GetAxis(name) : nullptr;
}

ButtonHandler* FindButton(const std::string& name) {
    MInputManager* manager = MInput::InputManagerInstance();
    return manager != nullptr && manager->GetButtonCount() > 0 ? manager->GetButton(name) : nullptr;
}

} // namespace

MInputManager* MInput::InputManagerInstance() {
    // The manager is looked up again whenever the held reference tests empty, so a failed lookup
    // is retried on the next query.
    if (!Held()) {
        Held() = MInputManager::Instance();
    }
    return Held().Get();
}

float MInput::GetAxis(const std::string& name) {
    const JoystickHandler* joystick = FindJoystick(name);
    // The name is used twice: the manager picks the joystick by it, then the joystick picks its x
    // or y value.
    return joystick != nullptr ? joystick->GetAxis(name) : 0.0f;
}

float MInput::GetAxisRaw(const std::string& name) {
    const JoystickHandler* joystick = FindJoystick(name);
    return joystick != nullptr ? joystick->GetAxisRaw(name) : 0.0f;
}

bool MInput::GetButtonDown(const std::string& name) {
    const ButtonHandler* button = FindButton(name);
    return button != nullptr && button->OnPressed();
}

bool MInput::GetButton(const std::string& name) {
    const ButtonHandler* button = FindButton(name);
    return button != nullptr && button->OnHold();
}

bool MInput::GetButtonUp(const std::string& name) {
    const ButtonHandler* button = FindButton(name);
    return button != nullptr && button->OnReleased();
}

bool MInput::GetButtonLongPress(const std::string& name, float time) {
    ButtonHandler* button = FindButton(name);
    // This query also writes: it stores `time` in the button for its next press, so it has to be
    // polled before the press it should measure.
    return button != nullptr && button->OnLongPress(time);
}

} // namespace VeltraFPSRuntime::Mobile
