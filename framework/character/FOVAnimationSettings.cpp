/*
 * Constructs field-of-view animations and registers their fields, correcting the duration on the
 * way in.
 */
#include "framework/character/FOVAnimationSettings.h"

#include "engine/data/Reflection.h"

namespace VeltraFPSRuntime {
namespace {

constexpr float kDefaultDuration = 0.25f;
constexpr float kShortestDuration = 0.01f;

} // namespace

FOVAnimationSettings::FOVAnimationSettings(float fieldOfViewValue, engine::AnimationCurve curveValue)
    : fieldOfView(fieldOfViewValue), duration(kDefaultDuration), curve(std::move(curveValue)) {
}

// The duration test is written so that NaN fails it too and becomes 0.01. A value such as 0.005 is
// positive and is kept. SetDuration stores its argument without this check.
FOVAnimationSettings::FOVAnimationSettings(float fieldOfViewValue, float durationValue,
                                           engine::AnimationCurve curveValue)
    : fieldOfView(fieldOfViewValue), duration(durationValue > 0.0f ? durationValue : kShortestDuration),
      curve(std::move(curveValue)) {
}

void FOVAnimationSettings::Register() {
    engine::TypeBuilder<FOVAnimationSettings>("FOVAnimationSettings")
        .Field("fieldOfView", &FOVAnimationSettings::fieldOfView)
        .Field("duration", &FOVAnimationSettings::duration)
        .Field("curve", &FOVAnimationSettings::curve);
}

} // namespace VeltraFPSRuntime
