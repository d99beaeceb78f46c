/*
 * Implements three waits around one shared decision. Each Update hands three queries to
 * StillWaiting, which runs just the one matching the stored event and inverts its answer, so true
 * means keep waiting. The classes differ in whom they ask: engine::Input by button name, AInput by
 * action name, or engine::Input by key code.
 */
#include "framework/input/InputWaits.h"

#include "engine/input/Input.h"
#include "framework/input/AInput.h"

namespace VeltraFPSRuntime {
namespace {

/// True while the wait goes on: the query for `inputEvent` says no (always, for an unknown event).
template <typename Down, typename Held, typename Up>
bool StillWaiting(InputEvent inputEvent, Down&& down, Held&& held, Up&& up) {
    switch (inputEvent) {
    case InputEvent::Pressed:
        return !down();
    case InputEvent::Hold:
        // Hold looks at the state and not at a change, so a button already down ends the wait at
        // its first check.
        return !held();
    case InputEvent::Released:
        return !up();
    }
    return true;
}

} // namespace

// The name is moved into the wait, which then owns the text for as long as it is polled.
WaitForButton::WaitForButton(std::string name, InputEvent event)
    : buttonName(std::move(name)), inputEvent(event) {
}

bool WaitForButton::Update() {
    return StillWaiting(
        inputEvent, [this] { return engine::Input::GetButtonDown(buttonName); },
        [this] { return engine::Input::GetButton(buttonName); },
        [this] { return engine::Input::GetButtonUp(buttonName); });
}

WaitForAInput::WaitForAInput(std::string name, InputEvent event)
    : buttonName(std::move(name)), inputEvent(event) {
}

bool WaitForAInput::Update() {
    return StillWaiting(
        inputEvent, [this] { return AInput::GetButtonDown(buttonName); },
        [this] { return AInput::GetButton(buttonName); }, [this] { return AInput::GetButtonUp(buttonName); });
}

WaitForKeyCode::WaitForKeyCode(engine::KeyCode code, InputEvent event) : keycode(code), inputEvent(event) {
}

bool WaitForKeyCode::Update() {
    return StillWaiting(
        inputEvent, [this] { return engine::Input::GetKeyDown(keycode); },
        [this] { return engine::Input::GetKey(keycode); },
        [this] { return engine::Input::GetKeyUp(keycode); });
}

} // namespace VeltraFPSRuntime
