/*
 * Declares the component that animates a weapon model in two ways: through animator parameters and
 * states, and by placing its transform directly. Three poses work together in the second: the
 * original one is where the model rests, the kickback one is a target that drifts back to it, and
 * the default one follows that target and is written to the transform. The settings at the top of
 * the private part are registered with reflection, while the poses and component references are
 * runtime state that OnCreate or AddKickback fills.
 */
#pragma once

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "framework/character/FPController.h"
#include "framework/character/KickbackProperty.h"
#include "framework/core/AnimatorState.h"
#include "framework/core/AnimatorValue.h"
#include "framework/weapons/IWeaponAnimationSystem.h"
#include "framework/weapons/WeaponSwaySystem.h"

#include <optional>

namespace VeltraFPSRuntime {

/// Moves the first-person weapon model: animator parameters that follow the character, a kickback per
/// shot that settles back to the rest pose, a sway against the look input, the take-out trigger and the
/// zoom states.
class WeaponAnimationSystem : public engine::Component, public IWeaponAnimationSystem {
public:
    float GetTakeInTime() const override { return takeInTime; }

    float GetTakeOutTime() const override { return takeOutTime; }

    void SetTakeInTime(float value) { takeInTime = value; }

    void SetTakeOutTime(float value) { takeOutTime = value; }

    /// Sets the animator trigger "TakeOut".
    void PlayTakeOutAnimation() override;
    /// Kicks the model from its current pose by the property's position and euler rotation.
    virtual void AddKickback(const KickbackProperty& property);

    bool UseWeaponSwaySystem() const { return swayEnabled; }

    // Switches the sway alone; kickback and the animator parameters go on as before.
    void UseWeaponSwaySystem(bool value) { swayEnabled = value; }

    const WeaponSwaySystem& GetWeaponSwaySystem() const { return swaySystem; }

    void SetWeaponSwaySystem(const WeaponSwaySystem& value) { swaySystem = value; }

    const engine::Vector3& GetOriginalPosition() const { return originalPosition; }

    // Changes the pose that kickback and sway refer to. The model does not jump there, because the
    // working pose is left as it is.
    void SetOriginalPosition(const engine::Vector3& value) { originalPosition = value; }

    const engine::Quaternion& GetOriginalRotation() const { return originalRotation; }

    // Like the position, this is a target for settling and does not turn the model at once.
    void SetOriginalRotation(const engine::Quaternion& value) { originalRotation = value; }

    engine::Animator* GetAnimator() const { return animator.Get(); }

    void SetAnimator(engine::Animator* value) { animator = value; }

    FPController* GetController() const { return controller.Get(); }

    // Redirects the animator parameters and GetCameraControl, but not the zoom callback, which
    // stays with the camera found on creation.
    void SetController(FPController* value) { controller = value; }

    /// The controller's camera control while the controller lives; null otherwise.
    CameraControl* GetCameraControl() const;

    const AnimatorValue& GetMovementParameter() const { return movementParameter; }

    void SetMovementParameter(AnimatorValue value) { movementParameter = std::move(value); }

    const AnimatorValue& GetIsGroundedParameter() const { return isGroundedParameter; }

    void SetIsGroundedParameter(AnimatorValue value) { isGroundedParameter = std::move(value); }

    const AnimatorValue& GetIsCrouchingParameter() const { return isCrouchingParameter; }

    void SetIsCrouchingParameter(AnimatorValue value) { isCrouchingParameter = std::move(value); }

    const AnimatorValue& GetIsSprintingParameter() const { return isSprintingParameter; }

    void SetIsSprintingParameter(AnimatorValue value) { isSprintingParameter = std::move(value); }

    const AnimatorValue& GetTakeOutParameter() const { return takeOutParameter; }

    void SetTakeOutParameter(AnimatorValue value) { takeOutParameter = std::move(value); }

    const AnimatorState& GetZoomInState() const { return zoomInState; }

    void SetZoomInState(AnimatorState value) { zoomInState = std::move(value); }

    const AnimatorState& GetZoomOutState() const { return zoomOutState; }

    void SetZoomOutState(AnimatorState value) { zoomOutState = std::move(value); }

    static void Register();

protected:
    void OnCreate() override;
    // Brings the zoom state up to date for a weapon that is enabled while the camera is zooming.
    void OnEnable() override;
    void OnUpdate() override;

    // The steps of OnUpdate, virtual so that a subclass can replace one and keep the rest. An
    // override of KickbackHandler or SwaySystemHandler should leave its result in the working
    // pose, since the Apply steps write that pose out.
    virtual void ApplyPosition();
    virtual void ApplyRotation();
    virtual void UpdateAnimatorParameters();
    virtual void KickbackHandler();
    virtual void SwaySystemHandler();

private:
    /// Seconds.
    float takeInTime = 1.0f;
    /// Seconds.
    float takeOutTime = 1.0f;
    // These names must match parameters of the weapon's animator; their hashes are what is passed
    // to it.
    AnimatorValue movementParameter{"Movement"};
    AnimatorValue isGroundedParameter{"IsGrounded"};
    AnimatorValue isCrouchingParameter{"IsCrouching"};
    AnimatorValue isSprintingParameter{"IsSprinting"};
    AnimatorValue takeOutParameter{"TakeOut"};
    // States that are faded to directly, without a parameter or trigger, when the camera's zoom
    // changes.
    AnimatorState zoomInState{"Zoom In"};
    AnimatorState zoomOutState{"Zoom Out"};
    WeaponSwaySystem swaySystem;
    bool swayEnabled = true;

    // Both are looked up on creation and may be null; the methods that use them test for that and
    // skip their work.
    engine::Ref<engine::Animator> animator;
    engine::Ref<FPController> controller;
    // The rest pose in local space, read from the transform on creation, so wherever the model is
    // placed under its parent becomes its rest.
    engine::Vector3 originalPosition{0.0f};
    engine::Quaternion originalRotation = engine::IdentityRotation();
    // The working pose, carried from frame to frame and written to the transform on each update. A
    // local pose set from elsewhere is therefore overwritten.
    engine::Vector3 defaultPosition{0.0f};
    engine::Quaternion defaultRotation = engine::IdentityRotation();
    // Empty until the first AddKickback, and KickbackHandler does nothing until then. Afterwards
    // it keeps the latest property, whose speeds also govern the way back to rest.
    std::optional<KickbackProperty> storedKickbackProperty;
    // The moving target: set away from the current pose by a shot, then drawn back to the original
    // pose. It has no effect before the first shot, so its zero start is never shown.
    engine::Vector3 kickbackPosition{0.0f};
    engine::Quaternion kickbackRotation = engine::IdentityRotation();
};

} // namespace VeltraFPSRuntime
