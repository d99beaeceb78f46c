#pragma once

#include "engine/input/KeyCode.h"
#include "framework/core/VeltraYieldInstruction.h"
#include "framework/input/InputEvent.h"

#include <string>

namespace VeltraFPSRuntime {

/// Waits until a named button of the input package is pressed, held or released:
/// `WaitForButton wait("Jump", InputEvent::Pressed); co_await wait;`. With a value outside InputEvent the
/// wait never ends.
class WaitForButton final : public VeltraYieldInstruction {
public:
    WaitForButton(std::string buttonName, InputEvent inputEvent);

protected:
    bool Update() override;

private:
    std::string buttonName;
    InputEvent inputEvent;
};

/// The same wait on an action of the input facade (AInput): the touch controls or the keyboard mapping.
class WaitForAInput final : public VeltraYieldInstruction {
public:
    WaitForAInput(std::string buttonName, InputEvent inputEvent);

protected:
    bool Update() override;

private:
    std::string buttonName;
    InputEvent inputEvent;
};

/// The same wait on a key code of the input package.
class WaitForKeyCode final : public VeltraYieldInstruction {
public:
    WaitForKeyCode(engine::KeyCode keycode, InputEvent inputEvent);

protected:
    bool Update() override;

private:
    engine::KeyCode keycode;
    InputEvent inputEvent;
};

} // namespace VeltraFPSRuntime
