#pragma once

#include "framework/input/mobile/Joystick.h"

namespace VeltraFPSRuntime::Mobile {

/// Where the ring sits. Fixed: always at its designed place. Floating: hidden until touched, then under
/// the finger for the rest of the touch. Dynamic: like floating, and the ring follows a finger that
/// drags beyond `moveThreshold` (in ring radii).
enum class JoystickMode { Fixed = 0, Floating = 1, Dynamic = 2 };

/// The joystick the touch controls use: a Joystick with the three ring modes.
class JoystickHandler final : public Joystick {
public:
    static void Register();

    void OnPointerDown(engine::PointerEventData& eventData) override;
    void OnPointerUp(engine::PointerEventData& eventData) override;

    JoystickMode GetJoystickMode() const { return joystickMode; }

    /// Fixed puts the ring back at its designed place and shows it; Floating and Dynamic hide it until
    /// the next touch.
    void SetJoystickMode(JoystickMode mode);

    float GetMoveThreshold() const { return moveThreshold; }

    /// Stores the absolute value.
    void SetMoveThreshold(float value);

    engine::Vector2 GetFixedPosition() const { return fixedPosition; }

protected:
    /// Takes the ring's designed place, then applies the mode.
    void OnStart() override;
    void HandleInput(float magnitude, engine::Vector2 normalised, engine::Vector2 radius,
                     const engine::Camera* camera) override;

private:
    float moveThreshold = 1.0f;
    JoystickMode joystickMode = JoystickMode::Fixed;
    engine::Vector2 fixedPosition{0.0f, 0.0f};
};

} // namespace VeltraFPSRuntime::Mobile
