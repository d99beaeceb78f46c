#pragma once

#include "engine/core/Ref.h"
#include "framework/footsteps/FootstepSoundSystem.h"

namespace VeltraFPSRuntime {

class ControllerBase;

/// Footsteps of the player: fed from the first-person controller on the same scene object.
class FPFootstepSoundSystem final : public FootstepSoundSystem {
public:
    ControllerBase* GetController() const;

    static void Register();

protected:
    void OnCreate() override;
    bool IsJumped() const override;
    bool IsGrounded() const override;
    /// The controller's velocity while the controller is enabled, zero otherwise.
    engine::Vector3 GetVelocity() const override;

private:
    engine::Ref<ControllerBase> controller;
};

} // namespace VeltraFPSRuntime
