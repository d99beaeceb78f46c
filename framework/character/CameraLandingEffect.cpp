/*
 * Plays a landing dip as a routine that rewrites the camera's local position once per frame.
 * Initialize has to supply the transform before PlayEffect starts, because the resting height is
 * read once at the start and each offset is measured from it.
 */
#include "framework/character/CameraLandingEffect.h"

#include "engine/core/Time.h"
#include "engine/data/Reflection.h"
#include "framework/core/AMath.h"

namespace VeltraFPSRuntime {

void CameraLandingEffect::Register() {
    engine::TypeBuilder<CameraLandingEffect>("CameraLandingEffect")
        .Field("amountLimit", &CameraLandingEffect::amountLimit)
        .Field("amountPersent", &CameraLandingEffect::amountPersent)
        .Field("duration", &CameraLandingEffect::duration)
        .Field("curve", &CameraLandingEffect::curve);
}

void CameraLandingEffect::Initialize(engine::Transform* cameraTransform) {
    camera = cameraTransform;
}

engine::Routine CameraLandingEffect::PlayEffect(float inAirTime) {
    float time = 0.0f;
    // Turns seconds into normalised time: with a duration of 0.35, a 0.07 s frame advances time by
    // 0.2, the lowest key of the default curve.
    const float rate = 1.0f / duration;
    engine::Vector3 stored = camera ? camera->GetLocalPosition() : engine::Vector3(0.0f);
    const float baseHeight = stored.y;
    const float amount = AMath::Clamp(inAirTime * amountPersent, amountLimit);
    while (time < 1.0f) {
        // Time moves before the curve is read, so the last pass samples at 1 or slightly past it
        // and the curve's end value decides the final height.
        time += engine::Time::DeltaTime() * rate;
        stored.y = baseHeight + curve.Evaluate(time) * amount;
        // Resolved afresh after each suspension, since the transform may go away while the routine
        // waits.
        if (engine::Transform* transform = camera.Get()) {
            transform->SetLocalPosition(stored);
        }
        co_await engine::NextFrame{};
    }
}

} // namespace VeltraFPSRuntime
