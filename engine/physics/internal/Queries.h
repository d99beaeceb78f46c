#pragma once

#include "engine/physics/RaycastHit.h"
#include "engine/physics/internal/Filters.h"
#include "engine/physics/internal/WorldObjects.h"

#include <vector>

namespace engine::bullet {

class World;

/// The collider a ray or sweep result stands for (compound children report their index as the triangle).
ColliderState* ResolvePart(const WorldObject& home, const btCollisionWorld::LocalShapeInfo* info);

/// Whether a world point lies inside a convex collider (never true for meshes and height fields).
bool ContainsPoint(const ColliderState& state, const btVector3& point);

/// Whether `shape` placed at `at` already penetrates the collider.
bool StartOverlaps(World& world, const ColliderState& state, const btConvexShape& shape,
                   const btTransform& at);

bool RayCast(World& world, const btVector3& from, const btVector3& to, const QueryFilter& filter,
             RaycastHit& hit);
std::vector<RaycastHit> RayCastAll(World& world, const btVector3& from, const btVector3& to,
                                   const QueryFilter& filter);
/// Sweeps `shape` from `from` along `direction` (unit) for `length` metres.
bool ShapeCast(World& world, const btConvexShape& shape, const btTransform& from, const btVector3& direction,
               float length, const QueryFilter& filter, RaycastHit& hit);
/// Colliders touching `shape` at `at`, each once; with `firstOnly` it stops caring after one.
std::vector<Collider*> Overlap(World& world, btCollisionShape& shape, const btTransform& at,
                               const QueryFilter& filter, bool firstOnly);

/// Fills the references of a hit on `state` (collider, rigid body, transform).
void DescribeHit(RaycastHit& hit, const ColliderState& state);

} // namespace engine::bullet
