#pragma once

#include <string_view>

namespace VeltraFPSRuntime {

class InputController;

/// The static facade all game code asks for input by action name (the INC constants). Every query goes
/// to the scene's input controller, found through the controller singleton on first use. When the
/// controller it holds has been destroyed (with its scene, say), the next query looks again instead of
/// asking a dead object. Without any controller, axes read 0 and buttons false.
class AInput {
public:
    AInput() = delete;

    static float GetAxis(std::string_view axisName);
    static float GetAxisRaw(std::string_view axisName);
    /// True on the frame the button goes down.
    static bool GetButtonDown(std::string_view name);
    /// True while the button is held.
    static bool GetButton(std::string_view name);
    /// True on the frame the button is released.
    static bool GetButtonUp(std::string_view name);

    /// The controller queries go to now (looked up if needed), or null.
    static InputController* GetInputController();
};

} // namespace VeltraFPSRuntime
