/*
 * Moves a camera pivot in local space along two curves while there is movement input. Initialize
 * must supply the pivot first; ScrollHeadBob then advances the two scroll values, derives
 * finalOffset from them and eases the pivot towards it.
 */
#include "framework/character/CameraHeadBobEffect.h"

#include "engine/core/Time.h"
#include "engine/data/Reflection.h"
#include "framework/character/HeadBobMultiplier.h"

namespace VeltraFPSRuntime {

void CameraHeadBobEffect::Register() {
    engine::TypeBuilder<CameraHeadBobEffect>("CameraHeadBobEffect")
        .Field("settings", &CameraHeadBobEffect::settings);
}

void CameraHeadBobEffect::Initialize(engine::Transform* pivot, float moveBackwards, float moveSide) {
    transform = pivot;
    if (pivot != nullptr) {
        // Seeding finalOffset too matters for z: the moving branch writes only x and y, so depth
        // comes from here or from the idle branch.
        defaultPosition = finalOffset = pivot->GetLocalPosition();
    }
    moveBackwardsMultiplier = moveBackwards;
    moveSideMultiplier = moveSide;
}

void CameraHeadBobEffect::ScrollHeadBob(engine::Vector2 movementInput, ControllerState controllerState) {
    const HeadBobSettings* bob = settings.Get();
    engine::Transform* pivot = transform.Get();
    if (bob == nullptr || pivot == nullptr) {
        return;
    }
    const float deltaTime = engine::Time::DeltaTime();
    // Resetting both scrolls makes the next walk start its curves from zero again.
    if (movementInput == engine::Vector2(0.0f)) {
        xScroll = yScroll = 0.0f;
        finalOffset = defaultPosition;
    } else {
        const auto multiplier = detail::StateMultiplier(*bob, controllerState);
        // A state without a multiplier leaves the scrolls and the pivot where they are, without
        // easing back.
        if (!multiplier) {
            return;
        }
        const float factor =
            detail::DirectionFactor(movementInput, moveBackwardsMultiplier, moveSideMultiplier);
        xScroll += deltaTime * bob->GetXFrequency() * multiplier->frequency;
        yScroll += deltaTime * bob->GetYFrequency() * multiplier->frequency;
        finalOffset.x =
            factor * bob->GetXCurve().Evaluate(xScroll) * bob->GetXAmplitude() * multiplier->amplitude;
        finalOffset.y =
            factor * bob->GetYCurve().Evaluate(yScroll) * bob->GetYAmplitude() * multiplier->amplitude +
            defaultPosition.y;
    }
    // The step is a share of the remaining distance: speed 10 at 0.02 s covers a fifth of it.
    pivot->SetLocalPosition(
        engine::Lerp(pivot->GetLocalPosition(), finalOffset, bob->GetSpeed() * deltaTime));
}

} // namespace VeltraFPSRuntime
