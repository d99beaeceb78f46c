#include "engine/audio/detail/Spatial.h"

#include <algorithm>

#include <cmath>

namespace engine::detail {
namespace {

// Below this a vector has no usable direction (a source at the listener's ears).
constexpr float kMinimumLength = 1e-4f;

} // namespace

float DistanceAttenuation(float distance, float minDistance, float maxDistance) {
    const float nearest = std::max(minDistance, kMinimumLength);
    const float farthest = std::max(maxDistance, nearest);
    return nearest / std::clamp(distance, nearest, farthest);
}

Vector3 PanDirection(const Vector3& sourcePosition, const ListenerPose& listener, float spatialBlend) {
    const float blend = std::clamp(spatialBlend, 0.0f, 1.0f);
    const Vector3 offset = glm::inverse(listener.rotation) * (sourcePosition - listener.position);
    const float length = glm::length(offset);
    const Vector3 toward = length > kMinimumLength ? offset / length : Vectors::Forward;
    const Vector3 mixed = Vectors::Forward * (1.0f - blend) + toward * blend;
    const float mixedLength = glm::length(mixed);
    // A sound straight behind at half blend cancels out; it is then heard centred, like a flat sound.
    return mixedLength > kMinimumLength ? mixed / mixedLength : Vectors::Forward;
}

float SpatialGain(float volume, const Vector3& sourcePosition, const ListenerPose& listener,
                  float spatialBlend, float minDistance, float maxDistance) {
    const float blend = std::clamp(spatialBlend, 0.0f, 1.0f);
    const float level = std::clamp(volume, 0.0f, 1.0f);
    if (blend <= 0.0f) {
        return level;
    }
    const float attenuation =
        DistanceAttenuation(glm::distance(sourcePosition, listener.position), minDistance, maxDistance);
    return level * (1.0f - blend + blend * attenuation);
}

} // namespace engine::detail
