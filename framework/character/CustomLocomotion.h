#pragma once

#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace VeltraFPSRuntime {

class FPCController;

/// A pluggable way of moving for the first-person controller's Custom locomotion (climbing a ladder):
/// it gives the target speed, the direction and the move vector in place of walking. By default it uses
/// neither gravity (nor so jumping, sprinting or crouching) nor the ground test.
class CustomLocomotion {
public:
    virtual ~CustomLocomotion() = default;

    static void Register();

    virtual void Initialize(FPCController* owner);
    /// Target speed of this frame (m/s).
    virtual float CalculateSpeed() = 0;
    /// World direction of this frame for the smoothed movement input.
    virtual engine::Vector3 CalculateDirection(engine::Vector2 smoothInputVector) = 0;
    /// The velocity handed to the mover, from the last one and the controller's proposal `next`.
    virtual engine::Vector3 CalculateMoveVector(engine::Vector3 current, engine::Vector3 next);

    /// Whether the controller applies gravity and the jump, sprint and crouch handlers.
    virtual bool UseGravity() const { return false; }

    /// Whether the controller runs its ground test.
    virtual bool CheckGround() const { return false; }

    FPCController* GetController() const;

protected:
    engine::Ref<FPCController> controller;
};

} // namespace VeltraFPSRuntime
