/*
 * Answers the base class's questions about movement from a controller looked up once in OnCreate.
 * Without one, the character counts as airborne and still, so no step interval runs.
 */
#include "framework/footsteps/FPFootstepSoundSystem.h"

#include "engine/data/Reflection.h"
#include "framework/character/ControllerBase.h"

namespace VeltraFPSRuntime {

ControllerBase* FPFootstepSoundSystem::GetController() const {
    return controller.Get();
}

void FPFootstepSoundSystem::OnCreate() {
    FootstepSoundSystem::OnCreate();
    controller = GetComponent<ControllerBase>();
}

bool FPFootstepSoundSystem::IsJumped() const {
    const ControllerBase* source = controller.Get();
    return source != nullptr && source->IsJumped();
}

bool FPFootstepSoundSystem::IsGrounded() const {
    const ControllerBase* source = controller.Get();
    return source != nullptr && source->IsGrounded();
}

engine::Vector3 FPFootstepSoundSystem::GetVelocity() const {
    const ControllerBase* source = controller.Get();
    // A disabled controller may still hold a velocity; reporting zero keeps it from driving steps.
    // Jump and ground state are passed on regardless.
    return source != nullptr && source->IsEnabled() ? source->GetVelocity() : engine::Vector3(0.0f);
}

void FPFootstepSoundSystem::Register() {
    engine::TypeBuilder<FPFootstepSoundSystem>("FPFootstepSoundSystem").Base<FootstepSoundSystem>();
}

} // namespace VeltraFPSRuntime
