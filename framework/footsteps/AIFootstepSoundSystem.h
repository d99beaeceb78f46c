#pragma once

#include "engine/core/Ref.h"
#include "framework/footsteps/FootstepSoundSystem.h"

namespace VeltraFPSRuntime {

namespace AI {
class AICore;
}

/// Footsteps of an AI agent: fed from the agent's core on the same scene object, always grounded, never
/// jumping. It is switched on and off with the core.
class AIFootstepSoundSystem final : public FootstepSoundSystem {
public:
    AI::AICore* GetCore() const;

    static void Register();

protected:
    void OnCreate() override;

    bool IsJumped() const override { return false; }

    bool IsGrounded() const override { return true; }

    /// The core's velocity; zero without a core.
    engine::Vector3 GetVelocity() const override;

private:
    engine::Ref<AI::AICore> core;
};

} // namespace VeltraFPSRuntime
