#pragma once

#include "framework/input/InputController.h"

namespace VeltraFPSRuntime::Mobile {

/// Input from the touch controls: "Camera Vertical" and "Camera Horizontal" from the touch-swipe look
/// area, every other axis from the joysticks and every button from the on-screen buttons, by name.
class MobileInputController final : public InputController {
public:
    static void Register();

    float GetAxis(std::string_view axisName) override;
    float GetAxisRaw(std::string_view axisName) override;
    bool GetButtonDown(std::string_view buttonName) override;
    bool GetButton(std::string_view buttonName) override;
    bool GetButtonUp(std::string_view buttonName) override;
};

} // namespace VeltraFPSRuntime::Mobile
