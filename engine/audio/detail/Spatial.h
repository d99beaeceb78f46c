#pragma once

#include "engine/core/Math.h"

namespace engine::detail {

/// Where the listener is and which way it faces.
struct ListenerPose {
    Vector3 position{0.0f};
    Quaternion rotation = IdentityRotation();
};

/// What the output needs to play one voice this frame.
struct VoiceParams {
    /// Source volume × one-shot scale × distance attenuation, 0 to 1; the listener volume is applied apart.
    float gain = 1.0f;
    float pitch = 1.0f;
    /// Unit vector in listener space (engine axes: +x right, +y up, +z ahead) the sound comes from.
    Vector3 direction{0.0f, 0.0f, 1.0f};
    bool loop = false;
    bool paused = false;
};

/// Gain factor of a fully 3D sound at `distance`: 1 inside `minDistance`, minDistance / distance beyond,
/// held at its value at `maxDistance` further out.
float DistanceAttenuation(float distance, float minDistance, float maxDistance);

/// Direction of a sound at `sourcePosition` heard by `listener`, pulled towards straight ahead (heard
/// centred) as `spatialBlend` goes from 1 to 0.
Vector3 PanDirection(const Vector3& sourcePosition, const ListenerPose& listener, float spatialBlend);

/// Gain of a source of `volume` at `sourcePosition`: the attenuation mixed in by `spatialBlend`.
float SpatialGain(float volume, const Vector3& sourcePosition, const ListenerPose& listener,
                  float spatialBlend, float minDistance, float maxDistance);

} // namespace engine::detail
