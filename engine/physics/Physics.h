#pragma once

#include "engine/core/Layers.h"
#include "engine/core/Math.h"
#include "engine/physics/RaycastHit.h"

#include <limits>
#include <memory>
#include <vector>

namespace engine {

class Collider;
class EngineSystem;

/// Registers the physics components, materials, joint records and enums for reflection.
void RegisterPhysicsTypes();

/// The physics system: syncs moved transforms into the world, steps it once per fixed step and delivers
/// trigger and collision callbacks after the step. One world per engine initialisation; it starts from the
/// default settings below. Add it with Engine::AddSystem.
std::shared_ptr<EngineSystem> CreatePhysicsSystem();

/// A line segment of the physics debug view, in world space.
struct DebugLine {
    Vector3 from{0.0f};
    Vector3 to{0.0f};
    Color color;
};

/// Queries and settings of the physics world. Queries see the world as of the last step plus colliders added
/// or changed since; transforms moved since the last step are seen after it (or after SyncTransforms).
/// A cast that starts inside a collider does not report that collider. Distances of infinity are 100 km.
/// Without a physics world, queries find nothing (a warning is logged once).
namespace Physics {
inline constexpr float kInfinity = std::numeric_limits<float>::infinity();

/// First hit of a ray; `direction` need not be normalised.
bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance = kInfinity,
             LayerMask layerMask = kDefaultRaycastLayers,
             QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance = kInfinity,
             LayerMask layerMask = kDefaultRaycastLayers,
             QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
/// Every collider the ray crosses (one hit each), nearest first.
std::vector<RaycastHit> RaycastAll(const Vector3& origin, const Vector3& direction,
                                   float maxDistance = kInfinity, LayerMask layerMask = kDefaultRaycastLayers,
                                   QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
/// The ray from `start` to `end`.
bool Linecast(const Vector3& start, const Vector3& end, RaycastHit& hit,
              LayerMask layerMask = kDefaultRaycastLayers,
              QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
bool Linecast(const Vector3& start, const Vector3& end, LayerMask layerMask = kDefaultRaycastLayers,
              QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
/// Sweeps a sphere of `radius` from `origin`; colliders it overlaps at the start are not reported.
bool SphereCast(const Vector3& origin, float radius, const Vector3& direction, RaycastHit& hit,
                float maxDistance = kInfinity, LayerMask layerMask = kDefaultRaycastLayers,
                QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
/// Sweeps the capsule with cap centres `point1` and `point2`; colliders it overlaps at the start are not
/// reported.
bool CapsuleCast(const Vector3& point1, const Vector3& point2, float radius, const Vector3& direction,
                 RaycastHit& hit, float maxDistance = kInfinity, LayerMask layerMask = kDefaultRaycastLayers,
                 QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
/// Every collider touching the sphere, each on its own (a body with three colliders inside counts three
/// times). The pointers stay valid until the end of the frame.
std::vector<Collider*> OverlapSphere(const Vector3& position, float radius, LayerMask layerMask = kAllLayers,
                                     QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
std::vector<Collider*> OverlapBox(const Vector3& center, const Vector3& halfExtents,
                                  const Quaternion& orientation = IdentityRotation(),
                                  LayerMask layerMask = kAllLayers,
                                  QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
std::vector<Collider*> OverlapCapsule(const Vector3& point1, const Vector3& point2, float radius,
                                      LayerMask layerMask = kAllLayers,
                                      QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
/// Whether any collider touches the sphere.
bool CheckSphere(const Vector3& position, float radius, LayerMask layerMask = kDefaultRaycastLayers,
                 QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
bool CheckCapsule(const Vector3& point1, const Vector3& point2, float radius,
                  LayerMask layerMask = kDefaultRaycastLayers,
                  QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

/// Stops (or restores) contacts, triggers and mover hits between two colliders. Kept until either is
/// destroyed.
void IgnoreCollision(Collider& a, Collider& b, bool ignore = true);
bool GetIgnoreCollision(const Collider& a, const Collider& b);

/// m/s²; default (0, -9.81, 0).
Vector3 GetGravity();
void SetGravity(const Vector3& value);

/// The layer collision matrix (symmetric; every pair collides by default). Queries are filtered by their
/// own masks, not by the matrix.
void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
bool GetIgnoreLayerCollision(int layer1, int layer2);
/// The layers that collide with `layer`.
LayerMask GetLayerCollisionMask(int layer);
void SetLayerCollisionMask(int layer, LayerMask mask);

/// Whether queries with QueryTriggerInteraction::UseGlobal report trigger volumes (default true).
bool QueriesHitTriggers();
void SetQueriesHitTriggers(bool value);

/// Pushes every transform change into the world now, so queries see it before the next step.
void SyncTransforms();
/// When set, every query syncs transforms first (costs a pass over all colliders per query; default off).
bool AutoSyncTransforms();
void SetAutoSyncTransforms(bool value);

/// Whether a physics system (and so a world) is running.
bool HasWorld();

/// Restores gravity, the layer matrix and the query settings to their defaults.
void ResetSettings();

/// Wireframes of every collider (static green, triggers yellow, awake bodies white, sleeping grey, kinematic
/// blue, movers cyan) and joint frames (red) for a renderer to draw.
std::vector<DebugLine> DebugLines();
} // namespace Physics

} // namespace engine
