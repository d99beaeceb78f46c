#pragma once

#include "engine/core/Component.h"
#include "framework/character/ControllerInterfaces.h"

namespace VeltraFPSRuntime {

/// The contract every other system sees a character controller through: every role interface, all
/// abstract. Registers the controller enums with the type.
class ControllerBase : public engine::Component,
                       public IController,
                       public IControllerSpeed,
                       public IControllerJump,
                       public IControllerState,
                       public IControllerInput,
                       public IControllerEnabled,
                       public IControllerGrounded,
                       public IControllerCrouched,
                       public IControllerCallbacks {
public:
    static void Register();

    engine::Vector3 GetVelocity() const override = 0;
    float GetSpeed() const override = 0;
    float GetWalkSpeed() const override = 0;
    float GetRunSpeed() const override = 0;
    float GetSprintSpeed() const override = 0;
    float GetBackwardSpeedPersent() const override = 0;
    float GetSideSpeedPersent() const override = 0;
    bool IsJumped() const override = 0;
    ControllerState GetState() const override = 0;
    bool CompareState(ControllerState value) const override = 0;
    bool HasState(ControllerState value) const override = 0;
    engine::Vector2 GetMovementInput() const override = 0;
    float GetHorizontalInput() const override = 0;
    float GetVerticalInput() const override = 0;
    /// The controller's own enabled flag (hides the component's, which it reports).
    bool IsEnabled() const override = 0;
    /// Enables or disables the controller as a whole (hides the component's setter).
    void SetEnabled(bool value) override = 0;
    bool IsGrounded() const override = 0;
    bool IsCrouched() const override = 0;
    MoveCallbackList& OnMoveCallback() override = 0;
    ControllerCallbackList& OnGroundedCallback() override = 0;
    ControllerCallbackList& OnJumpCallback() override = 0;
    ControllerCallbackList& OnEnableCallback() override = 0;
    ControllerCallbackList& OnDisableCallback() override = 0;

protected:
    ControllerBase() = default;
};

} // namespace VeltraFPSRuntime
