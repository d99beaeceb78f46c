/*
 * Registers the kick's stored fields for reflection and hands out its position and rotation,
 * either as stored or drawn at random. A randomised getter draws again on every call, so code that
 * needs one consistent kick for a shot has to call it once and keep the result.
 */
#include "framework/character/KickbackProperty.h"

#include "engine/core/Random.h"
#include "engine/data/Reflection.h"

#include <cmath>

namespace VeltraFPSRuntime {
namespace {

engine::Vector3 Randomized(const engine::Vector3& limits) {
    // Taking the absolute value keeps the bounds in order for a negative limit: -0.01 still draws
    // from -0.01 to 0.01.
    const auto component = [](float limit) {
        return engine::Random::Range(-std::abs(limit), std::abs(limit));
    };
    return {component(limits.x), component(limits.y), component(limits.z)};
}

} // namespace

void KickbackProperty::Register() {
    engine::TypeBuilder<KickbackProperty>("KickbackProperty")
        .Field("kickbackPosition", &KickbackProperty::kickbackPosition)
        .Field("positionSpeedUp", &KickbackProperty::positionSpeedUp)
        .Field("positionSpeedOut", &KickbackProperty::positionSpeedOut)
        .Field("randomizePosition", &KickbackProperty::randomizePosition)
        .Field("kickbackRotation", &KickbackProperty::kickbackRotation)
        .Field("rotationSpeedUp", &KickbackProperty::rotationSpeedUp)
        .Field("rotationSpeedOut", &KickbackProperty::rotationSpeedOut)
        .Field("randomizeRotation", &KickbackProperty::randomizeRotation);
}

engine::Vector3 KickbackProperty::GetKickbackPosition() const {
    return randomizePosition ? Randomized(kickbackPosition) : kickbackPosition;
}

engine::Vector3 KickbackProperty::GetKickbackRotation() const {
    return randomizeRotation ? Randomized(kickbackRotation) : kickbackRotation;
}

} // namespace VeltraFPSRuntime
