#pragma once

#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {

class Collider;
class Rigidbody;
class Transform;

/// Whether a query reports trigger volumes: as the project-wide Physics::QueriesHitTriggers says, never, or
/// always.
enum class QueryTriggerInteraction { UseGlobal, Ignore, Collide };

/// What a ray or shape cast struck. The references read null once the struck object is destroyed.
struct RaycastHit {
    /// World point of contact (for shape casts, on the struck surface).
    Vector3 point{0.0f};
    /// Surface normal at the point, facing the caster.
    Vector3 normal{0.0f};
    /// Metres travelled along the cast (for shape casts, by the shape's centre) until the contact.
    float distance = 0.0f;
    Ref<Collider> collider;
    /// The rigid body the struck collider moves with, or null for static geometry.
    Ref<Rigidbody> rigidbody;
    /// The rigid body's transform when there is one, else the collider's.
    Ref<Transform> transform;
    /// Triangle of a mesh collider, -1 for other shapes.
    int triangleIndex = -1;
    /// Weights of the struck triangle's corners at the point (mesh colliders only).
    Vector3 barycentricCoordinate{0.0f};
    /// Texture coordinate at the point when the mesh collider carries them, else zero.
    Vector2 textureCoord{0.0f};
};

} // namespace engine
