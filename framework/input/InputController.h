#pragma once

#include "framework/core/Singleton.h"

#include <string_view>

namespace VeltraFPSRuntime {

/// The one component the input facade asks: a scene picks its input by carrying a concrete controller
/// (the keyboard mapping or the touch controls).
class InputController : public Singleton<InputController> {
public:
    static void Register();

    /// The smoothed value of an action axis, in [-1, 1] for sticks and keys.
    virtual float GetAxis(std::string_view axisName) = 0;
    virtual float GetAxisRaw(std::string_view axisName) = 0;
    /// True on the frame the action's button goes down.
    virtual bool GetButtonDown(std::string_view buttonName) = 0;
    /// True while the action's button is held.
    virtual bool GetButton(std::string_view buttonName) = 0;
    /// True on the frame the action's button is released.
    virtual bool GetButtonUp(std::string_view buttonName) = 0;

protected:
    InputController() = default;
};

} // namespace VeltraFPSRuntime
