#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace VeltraFPSRuntime {

/// Rolls the camera pivot against sideways movement: `swayAmount` degrees away from the direction of
/// strafing, eased in at `swaySpeed` and back to level at `returnSpeed`.
class CameraSideSway {
public:
    virtual ~CameraSideSway() = default;

    static void Register();

    /// Keeps the pivot it rolls.
    virtual void Initialize(engine::Transform* pivotTransform);
    /// One frame's step for the sideways input of this frame.
    virtual void CalculateSway(float horizontalInput);

    /// Degrees of roll.
    float GetSwayAmount() const { return swayAmount; }

    void SetSwayAmount(float value) { swayAmount = value; }

    float GetSwaySpeed() const { return swaySpeed; }

    void SetSwaySpeed(float value) { swaySpeed = value; }

    float GetReturnSpeed() const { return returnSpeed; }

    void SetReturnSpeed(float value) { returnSpeed = value; }

    engine::Transform* GetPivot() const { return pivot.Get(); }

private:
    float swayAmount = 2.0f;
    float swaySpeed = 3.0f;
    float returnSpeed = 5.0f;
    engine::Ref<engine::Transform> pivot;
};

} // namespace VeltraFPSRuntime
