#pragma once

#include "engine/core/Math.h"
#include "framework/character/ControllerState.h"
#include "framework/core/CallbackList.h"

/// The roles through which other systems read a character controller.
namespace VeltraFPSRuntime {

/// Velocity as a callback argument (m/s).
using MoveCallbackList = CallbackList<engine::Vector3>;
using ControllerCallbackList = CallbackList<>;

/// A character controller; the role interfaces below say what it offers.
class IController {
public:
    virtual ~IController() = default;
};

class IControllerSpeed {
public:
    virtual ~IControllerSpeed() = default;
    /// The character's current velocity (m/s).
    virtual engine::Vector3 GetVelocity() const = 0;
    /// The target speed of this frame (m/s).
    virtual float GetSpeed() const = 0;
    virtual float GetWalkSpeed() const = 0;
    virtual float GetRunSpeed() const = 0;
    virtual float GetSprintSpeed() const = 0;
    /// Speed factor for backward input.
    virtual float GetBackwardSpeedPersent() const = 0;
    /// Speed factor for purely sideways input.
    virtual float GetSideSpeedPersent() const = 0;
};

class IControllerJump {
public:
    virtual ~IControllerJump() = default;
    /// A jump started this frame.
    virtual bool IsJumped() const = 0;
};

class IControllerState {
public:
    virtual ~IControllerState() = default;
    virtual ControllerState GetState() const = 0;
    /// The state equals `value` exactly.
    virtual bool CompareState(ControllerState value) const = 0;
    /// Every bit of `value` is set in the state.
    virtual bool HasState(ControllerState value) const = 0;
};

class IControllerInput {
public:
    virtual ~IControllerInput() = default;
    /// Movement input of this frame: x sideways, y forward.
    virtual engine::Vector2 GetMovementInput() const = 0;
    /// The movement axes, read afresh from the input facade.
    virtual float GetHorizontalInput() const = 0;
    virtual float GetVerticalInput() const = 0;
};

class IControllerEnabled {
public:
    virtual ~IControllerEnabled() = default;
    virtual bool IsEnabled() const = 0;
    virtual void SetEnabled(bool value) = 0;
};

class IControllerGrounded {
public:
    virtual ~IControllerGrounded() = default;
    virtual bool IsGrounded() const = 0;
};

class IControllerCrouched {
public:
    virtual ~IControllerCrouched() = default;
    virtual bool IsCrouched() const = 0;
};

/// Callback lists, raised in subscription order.
class IControllerCallbacks {
public:
    virtual ~IControllerCallbacks() = default;
    /// Raised after each move with the mover's velocity.
    virtual MoveCallbackList& OnMoveCallback() = 0;
    /// Raised on the frame the character lands.
    virtual ControllerCallbackList& OnGroundedCallback() = 0;
    /// Raised when a jump starts.
    virtual ControllerCallbackList& OnJumpCallback() = 0;
    virtual ControllerCallbackList& OnEnableCallback() = 0;
    virtual ControllerCallbackList& OnDisableCallback() = 0;
};

/// For controllers that can be made kinematic.
class IControllerKinematic {
public:
    virtual ~IControllerKinematic() = default;
    virtual void SetKinematic(bool value) = 0;
};

} // namespace VeltraFPSRuntime
