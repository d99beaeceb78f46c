/*
 * Computes the weapon model's local pose and feeds its animator. On creation the model's placement
 * is taken as the rest pose, and zoom changes of the player's camera are subscribed to. Each
 * update then sets the animator parameters, moves the working pose by kickback and sway, and
 * writes it to the transform. AddKickback may come at any time between updates; it merely sets the
 * target that later updates follow.
 */
#include "framework/weapons/WeaponAnimationSystem.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/data/Reflection.h"
#include "framework/core/VeltraExtension.h"

#include <algorithm>

namespace VeltraFPSRuntime {

CameraControl* WeaponAnimationSystem::GetCameraControl() const {
    const FPController* player = controller.Get();
    return player != nullptr ? player->GetCameraControl() : nullptr;
}

void WeaponAnimationSystem::OnCreate() {
    animator = GetComponent<engine::Animator>();
    // The controller is looked up on the topmost object of the hierarchy, so the weapon must
    // already be under the player when it is created. Otherwise there is no camera to subscribe
    // to, and the parameter updates are skipped.
    controller = GetTransform().Root().GetSceneObject().GetComponent<FPController>();
    originalPosition = GetTransform().GetLocalPosition();
    originalRotation = GetTransform().GetLocalRotation();
    // The working pose starts at rest; left at zero, the first update would move the model to its
    // parent's origin.
    defaultPosition = originalPosition;
    defaultRotation = originalRotation;
    if (CameraControl* camera = GetCameraControl()) {
        // The camera may outlive this weapon, so the callback holds a Ref instead of a bare this
        // and does nothing once the weapon is gone. Weapons that are inactive in the hierarchy
        // skip the fade too.
        const engine::Ref<WeaponAnimationSystem> self(this);
        camera->OnZoomCallback().Add([self](bool zoomingIn, float) {
            WeaponAnimationSystem* system = self.Get();
            if (system == nullptr || !system->GetSceneObject().ActiveInHierarchy()) {
                return;
            }
            if (engine::Animator* target = system->animator.Get()) {
                VeltraExtension::CrossFadeInFixedTime(*target,
                                                      zoomingIn ? system->zoomInState : system->zoomOutState);
            }
        });
    }
}

// Zoom changes are ignored while the weapon is inactive, so one drawn during a zoom has to catch
// up here.
void WeaponAnimationSystem::OnEnable() {
    const CameraControl* camera = GetCameraControl();
    engine::Animator* target = animator.Get();
    if (camera != nullptr && target != nullptr && camera->IsZooming()) {
        VeltraExtension::CrossFadeInFixedTime(*target, zoomInState);
    }
}

// The order matters: sway works on the position that kickback has just produced, and the pose is
// written once both are done.
void WeaponAnimationSystem::OnUpdate() {
    UpdateAnimatorParameters();
    KickbackHandler();
    SwaySystemHandler();
    ApplyPosition();
    ApplyRotation();
}

void WeaponAnimationSystem::UpdateAnimatorParameters() {
    engine::Animator* target = animator.Get();
    const FPController* player = controller.Get();
    if (target == nullptr || player == nullptr) {
        return;
    }
    target->SetFloat(movementParameter.GetNameHash(), player->GetSpeed());
    // An exact comparison: any speed other than the sprint speed itself, even one just below it,
    // counts as not sprinting.
    target->SetBool(isSprintingParameter.GetNameHash(), player->GetSpeed() == player->GetSprintSpeed());
    target->SetBool(isGroundedParameter.GetNameHash(), player->IsGrounded());
    target->SetBool(isCrouchingParameter.GetNameHash(), player->IsCrouched());
}

// Two chases run at once: the kickback target falls back to the rest pose while the working pose
// runs after the target. The model therefore jolts out and then settles without a separate return
// phase.
void WeaponAnimationSystem::KickbackHandler() {
    if (!storedKickbackProperty) {
        return;
    }
    const KickbackProperty& property = *storedKickbackProperty;
    const float dt = engine::Time::DeltaTime();
    // Share of the remaining distance covered in this frame. At 0.02 seconds a speed of 5 gives
    // 0.1; a long frame of 0.5 seconds would give 2.5 and overshoot, so it is cut to 1.
    const auto fraction = [dt](float speed) {
        return std::clamp(dt * speed, 0.0f, 1.0f);
    };
    // Example along one axis, resting at 0 with a target of -0.1: an out fraction of 0.1 moves the
    // target to -0.09, and an up fraction of 0.5 then takes the model from 0 to -0.045.
    kickbackPosition =
        engine::Lerp(kickbackPosition, originalPosition, fraction(property.GetPositionSpeedOut()));
    kickbackRotation =
        engine::Slerp(kickbackRotation, originalRotation, fraction(property.GetRotationSpeedOut()));
    defaultPosition =
        engine::Lerp(defaultPosition, kickbackPosition, fraction(property.GetPositionSpeedUp()));
    defaultRotation =
        engine::Slerp(defaultRotation, kickbackRotation, fraction(property.GetRotationSpeedUp()));
}

void WeaponAnimationSystem::SwaySystemHandler() {
    if (swayEnabled) {
        // The result goes back into the working position, so the next frame's kickback starts from
        // the swayed place.
        defaultPosition = swaySystem.GetSwayPosition(defaultPosition, originalPosition);
    }
}

void WeaponAnimationSystem::ApplyPosition() {
    GetTransform().SetLocalPosition(defaultPosition);
}

void WeaponAnimationSystem::ApplyRotation() {
    GetTransform().SetLocalRotation(defaultRotation);
}

// Nothing moves until the next update. The target is measured from the current pose and not from
// rest, so shots fired before the model has settled push it further out. The property is copied
// because its speeds are needed in later frames.
void WeaponAnimationSystem::AddKickback(const KickbackProperty& property) {
    storedKickbackProperty = property;
    kickbackPosition = defaultPosition + property.GetKickbackPosition();
    kickbackRotation = defaultRotation * engine::EulerToRotation(property.GetKickbackRotation());
}

void WeaponAnimationSystem::PlayTakeOutAnimation() {
    if (engine::Animator* target = animator.Get()) {
        target->SetTrigger(takeOutParameter.GetNameHash());
    }
}

void WeaponAnimationSystem::Register() {
    engine::TypeBuilder<WeaponAnimationSystem>("WeaponAnimationSystem")
        .Base<engine::Component>()
        .Field("takeInTime", &WeaponAnimationSystem::takeInTime)
        .Field("takeOutTime", &WeaponAnimationSystem::takeOutTime)
        .Field("movementParameter", &WeaponAnimationSystem::movementParameter)
        .Field("isGroundedParameter", &WeaponAnimationSystem::isGroundedParameter)
        .Field("isCrouchingParameter", &WeaponAnimationSystem::isCrouchingParameter)
        .Field("isSprintingParameter", &WeaponAnimationSystem::isSprintingParameter)
        .Field("takeOutParameter", &WeaponAnimationSystem::takeOutParameter)
        .Field("zoomInState", &WeaponAnimationSystem::zoomInState)
        .Field("zoomOutState", &WeaponAnimationSystem::zoomOutState)
        .Field("swaySystem", &WeaponAnimationSystem::swaySystem)
        .Field("swayEnabled", &WeaponAnimationSystem::swayEnabled);
}

} // namespace VeltraFPSRuntime
