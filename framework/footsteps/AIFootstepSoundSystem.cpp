/*
 * Feeds the shared footstep logic from an AI core: OnCreate looks the core up once, and
 * GetVelocity reads it whenever a step rate is needed.
 */
#include "framework/footsteps/AIFootstepSoundSystem.h"

#include "engine/data/Reflection.h"
#include "framework/ai/AICore.h"

namespace VeltraFPSRuntime {

AI::AICore* AIFootstepSoundSystem::GetCore() const {
    return core.Get();
}

void AIFootstepSoundSystem::OnCreate() {
    // The base finds the audio source; without it PlaySound would drop every clip.
    FootstepSoundSystem::OnCreate();
    core = GetComponent<AI::AICore>();
    if (AI::AICore* agentCore = core.Get()) {
        // Held by reference: the core may outlive this component.
        agentCore->OnEnabledCallback().Add([self = engine::Ref<AIFootstepSoundSystem>(this)](bool value) {
            if (AIFootstepSoundSystem* footsteps = self.Get()) {
                footsteps->SetEnabled(value);
            }
        });
    }
}

engine::Vector3 AIFootstepSoundSystem::GetVelocity() const {
    const AI::AICore* agentCore = core.Get();
    // A lost core reads as standing still, which matches no band starting above zero.
    return agentCore != nullptr ? agentCore->GetVelocity() : engine::Vector3(0.0f);
}

void AIFootstepSoundSystem::Register() {
    engine::TypeBuilder<AIFootstepSoundSystem>("AIFootstepSoundSystem").Base<FootstepSoundSystem>();
}

} // namespace VeltraFPSRuntime
