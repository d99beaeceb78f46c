/*
 * Converts between engine and Bullet math types by value, and bounds the length of physics
 * queries.
 */
#pragma once

#include "engine/core/Math.h"

#include <LinearMath/btTransform.h>

namespace engine::bullet {

inline btVector3 ToBt(const Vector3& v) {
    return btVector3(v.x, v.y, v.z);
}

inline Vector3 ToVector(const btVector3& v) {
    return Vector3(v.x(), v.y(), v.z());
}

inline btQuaternion ToBt(const Quaternion& q) {
    return btQuaternion(q.x, q.y, q.z, q.w);
}

// The engine's constructor takes w first while Bullet's takes it last, so the order changes here.
inline Quaternion ToQuaternion(const btQuaternion& q) {
    return Quaternion(q.w(), q.x(), q.y(), q.z());
}

inline btTransform ToBt(const Vector3& position, const Quaternion& rotation) {
    return btTransform(ToBt(rotation), ToBt(position));
}

/// Finite distances only: Bullet sweeps and rays need end points.
inline constexpr float kMaxQueryDistance = 100000.0f;

// NaN differs from itself and so becomes the maximum, as infinity does; negative distances pass
// unchanged.
inline float ClampDistance(float distance) {
    return (distance != distance || distance > kMaxQueryDistance) ? kMaxQueryDistance : distance;
}

} // namespace engine::bullet
