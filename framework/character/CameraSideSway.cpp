/*
 * Eases the roll of a pivot towards an angle chosen by the sign of the sideways input. Initialize
 * supplies the pivot, and CalculateSway moves it one step per call, doing nothing without one.
 */
#include "framework/character/CameraSideSway.h"

#include "engine/core/Math.h"
#include "engine/core/Time.h"
#include "engine/data/Reflection.h"

namespace VeltraFPSRuntime {

void CameraSideSway::Register() {
    engine::TypeBuilder<CameraSideSway>("CameraSideSway")
        .Field("swayAmount", &CameraSideSway::swayAmount)
        .Field("swaySpeed", &CameraSideSway::swaySpeed)
        .Field("returnSpeed", &CameraSideSway::returnSpeed);
}

void CameraSideSway::Initialize(engine::Transform* pivotTransform) {
    pivot = pivotTransform;
}

void CameraSideSway::CalculateSway(float horizontalInput) {
    engine::Transform* transform = pivot.Get();
    if (transform == nullptr) {
        return;
    }
    float roll = 0.0f;
    // Only the sign counts: inputs of 0.2 and 1 both aim for -swayAmount.
    if (horizontalInput > 0.0f) {
        roll = -swayAmount;
    } else if (horizontalInput < 0.0f) {
        roll = swayAmount;
    }
    const engine::Vector3 angles = transform->GetEulerAngles();
    // Pitch and yaw are taken from the current rotation, so only roll is steered and the view
    // direction is kept.
    const engine::Quaternion target = engine::EulerToRotation({angles.x, angles.y, roll});
    const float rate = horizontalInput != 0.0f ? swaySpeed : returnSpeed;
    // With the default speeds and a 0.02 s frame, this covers 0.06 of the remaining turn while
    // strafing and 0.1 on the way back.
    transform->SetRotation(engine::Slerp(transform->GetRotation(), target, rate * engine::Time::DeltaTime()));
}

} // namespace VeltraFPSRuntime
