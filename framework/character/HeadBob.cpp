/*
 * Advances two curve positions per call and turns them into an offset for the caller to read.
 * `Initialize` supplies the rest position and the direction factors. Each scroll then scales the
 * curve values by the state's multiplier and the input direction, until a reset returns to the
 * rest position.
 */
#include "framework/character/HeadBob.h"

#include "engine/core/Time.h"
#include "engine/data/Reflection.h"
#include "framework/character/HeadBobMultiplier.h"

namespace VeltraFPSRuntime {

void HeadBob::Register() {
    engine::TypeBuilder<HeadBob>("HeadBob").Field("settings", &HeadBob::settings);
}

void HeadBob::Initialize(engine::Vector3 position, float moveBackwards, float moveSide) {
    // Gives callers a usable offset before the first scroll; scrolling never changes its z.
    finalOffset = defaultPosition = position;
    currentStateHeight = position.y;
    moveBackwardsMultiplier = moveBackwards;
    moveSideMultiplier = moveSide;
}

void HeadBob::ScrollHeadBob(engine::Vector2 movementInput, ControllerState controllerState) {
    const HeadBobSettings* bob = settings.Get();
    if (bob == nullptr) {
        return;
    }
    const HeadBobSettings::Multiplier multiplier =
        detail::StateMultiplier(*bob, controllerState).value_or(HeadBobSettings::Multiplier{});
    const float factor = detail::DirectionFactor(movementInput, moveBackwardsMultiplier, moveSideMultiplier);
    const float deltaTime = engine::Time::DeltaTime();
    // The multiplier scales the step, not the accumulated position, so a change of state alters
    // the pace without a jump along the curve.
    xScroll += deltaTime * bob->GetXFrequency() * multiplier.frequency;
    yScroll += deltaTime * bob->GetYFrequency() * multiplier.frequency;
    finalOffset.x = factor * bob->GetXCurve().Evaluate(xScroll) * bob->GetXAmplitude() * multiplier.amplitude;
    finalOffset.y =
        factor * bob->GetYCurve().Evaluate(yScroll) * bob->GetYAmplitude() * multiplier.amplitude +
        currentStateHeight;
    isResetted = false;
}

void HeadBob::ResetHeadBob() {
    xScroll = yScroll = 0.0f;
    finalOffset = defaultPosition;
    isResetted = true;
}

} // namespace VeltraFPSRuntime
