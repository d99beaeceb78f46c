/*
 * Public entry points for physics queries and settings. A query gets the prepared world, checks
 * its input, converts it to Bullet types and passes it on with a filter made from the layer mask
 * and trigger option. Bad input or no world gives false or an empty list. Settings live outside
 * the world, so they can be read and written without one; gravity and layer matrix changes are
 * stored first and then announced to the current world, if any.
 */
#include "engine/physics/Physics.h"

#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/internal/Convert.h"
#include "engine/physics/internal/Queries.h"
#include "engine/physics/internal/Settings.h"
#include "engine/physics/internal/World.h"

#include <cmath>

namespace engine::Physics {

namespace {

using bullet::ToBt;

/// The world, ready for a query, or null (warned about once).
bullet::World* QueryWorld() {
    // Never reset, so the warning appears once per process even if a world comes and goes later.
    static bool warned = false;
    bullet::World* world = bullet::World::Current();
    if (world == nullptr) {
        if (!warned) {
            warned = true;
            Log::Warning("physics query without a physics world: add CreatePhysicsSystem() to the engine");
        }
        return nullptr;
    }
    // Must come before the query itself, so each query function gets its world from here and not
    // from World::Current().
    world->PrepareQuery();
    return world;
}

bullet::QueryFilter MakeFilter(LayerMask mask, QueryTriggerInteraction triggers) {
    bullet::QueryFilter filter;
    filter.layers = mask;
    // UseGlobal follows the setting at the moment of the query; a value other than Collide and
    // UseGlobal leaves triggers out.
    filter.hitTriggers =
        triggers == QueryTriggerInteraction::Collide ||
        (triggers == QueryTriggerInteraction::UseGlobal && bullet::CurrentSettings().queriesHitTriggers);
    return filter;
}

// Writes `unit` only on success. For example, (3, 0, 4) has length 5 and gives (0.6, 0, 0.8).
bool ValidDirection(const Vector3& direction, Vector3& unit) {
    const float length = glm::length(direction);
    // The negated comparison also catches NaN, which `length <= 1e-8f` would let through; isfinite
    // then rejects infinite lengths.
    if (!(length > 1e-8f) || !std::isfinite(length)) {
        return false;
    }
    unit = direction / length;
    return true;
}

// Callers must run this before SetLayerPair, which shifts by the layer and indexes the matrix with
// no check of its own.
bool ValidLayer(int layer, const char* operation) {
    if (layer < 0 || layer >= kLayerCount) {
        Log::Error(std::string("Physics::") + operation + ": layer " + std::to_string(layer) +
                   " is outside 0-31");
        return false;
    }
    return true;
}

/// Keeps the matrix symmetric.
void SetLayerPair(int layer1, int layer2, bool collide) {
    auto& matrix = bullet::CurrentSettings().collisionMatrix;
    // Layers 3 and 5 give the bits 8 and 32: row 3 changes bit 32 and row 5 changes bit 8. With
    // equal layers both writes hit the same bit. The unsigned 1u keeps the shift valid for layer
    // 31.
    const LayerMask bit1 = 1u << layer1;
    const LayerMask bit2 = 1u << layer2;
    if (collide) {
        matrix[static_cast<std::size_t>(layer1)] |= bit2;
        matrix[static_cast<std::size_t>(layer2)] |= bit1;
    } else {
        matrix[static_cast<std::size_t>(layer1)] &= ~bit2;
        matrix[static_cast<std::size_t>(layer2)] &= ~bit1;
    }
}

/// A capsule shape between two cap centres, and its pose.
btCapsuleShape MakeCapsule(const Vector3& point1, const Vector3& point2, float radius, btTransform& pose) {
    const Vector3 axis = point2 - point1;
    const float length = glm::length(axis);
    // Coincident centres have no direction and would divide by zero; with Up the result is a
    // capsule of height 0, in effect a sphere.
    const Vector3 up = length > 1e-6f ? axis / length : Vectors::Up;
    pose.setIdentity();
    pose.setOrigin(ToBt((point1 + point2) * 0.5f));
    // Bullet's btCapsuleShape runs along its local Y axis, so the pose turns Y onto the line
    // between the centres.
    pose.setRotation(btQuaternion(shortestArcQuat(btVector3(0, 1, 0), ToBt(up))));
    // Bullet's capsule height is the distance between the cap centres, without the caps. Centres 2
    // apart with radius 0.5 give height 2 and a total length of 3.
    return btCapsuleShape(std::max(radius, 1e-4f), length);
}

} // namespace

bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance,
             LayerMask layerMask, QueryTriggerInteraction triggers) {
    Vector3 unit;
    bullet::World* world = QueryWorld();
    // QueryWorld runs first, so a missing world is reported even when the direction is bad.
    // `!(maxDistance > 0.0f)` rejects zero, negative and NaN distances. `hit` is left untouched on
    // this path.
    if (world == nullptr || !ValidDirection(direction, unit) || !(maxDistance > 0.0f)) {
        return false;
    }
    // The default distance is infinity, and infinity times a zero component of `unit` would be
    // NaN, so the length is made finite before the end point is computed.
    const float length = bullet::ClampDistance(maxDistance);
    return bullet::RayCast(*world, ToBt(origin), ToBt(origin + unit * length),
                           MakeFilter(layerMask, triggers), hit);
}

bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, LayerMask layerMask,
             QueryTriggerInteraction triggers) {
    RaycastHit hit;
    return Raycast(origin, direction, hit, maxDistance, layerMask, triggers);
}

std::vector<RaycastHit> RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance,
                                   LayerMask layerMask, QueryTriggerInteraction triggers) {
    Vector3 unit;
    bullet::World* world = QueryWorld();
    if (world == nullptr || !ValidDirection(direction, unit) || !(maxDistance > 0.0f)) {
        return {};
    }
    // Clamped for the same reason as in Raycast: the end point must be finite.
    const float length = bullet::ClampDistance(maxDistance);
    return bullet::RayCastAll(*world, ToBt(origin), ToBt(origin + unit * length),
                              MakeFilter(layerMask, triggers));
}

bool Linecast(const Vector3& start, const Vector3& end, RaycastHit& hit, LayerMask layerMask,
              QueryTriggerInteraction triggers) {
    // The difference serves as an unnormalised direction and its length as the range: (0, 0, 0) to
    // (0, 3, 4) casts 5 units. Equal points give length 0, which Raycast answers with false.
    return Raycast(start, end - start, hit, glm::length(end - start), layerMask, triggers);
}

bool Linecast(const Vector3& start, const Vector3& end, LayerMask layerMask,
              QueryTriggerInteraction triggers) {
    RaycastHit hit;
    return Linecast(start, end, hit, layerMask, triggers);
}

bool SphereCast(const Vector3& origin, float radius, const Vector3& direction, RaycastHit& hit,
                float maxDistance, LayerMask layerMask, QueryTriggerInteraction triggers) {
    Vector3 unit;
    bullet::World* world = QueryWorld();
    if (world == nullptr || !ValidDirection(direction, unit) || !(maxDistance > 0.0f)) {
        return false;
    }
    // A zero or negative radius is raised to a tiny positive one, so the shape stays valid and the
    // cast acts almost like a ray.
    btSphereShape sphere(std::max(radius, 1e-4f));
    const btTransform from(btQuaternion::getIdentity(), ToBt(origin));
    // Unlike the ray cast, the sweep takes the unit direction and the distance separately instead
    // of an end point.
    return bullet::ShapeCast(*world, sphere, from, ToBt(unit), bullet::ClampDistance(maxDistance),
                             MakeFilter(layerMask, triggers), hit);
}

bool CapsuleCast(const Vector3& point1, const Vector3& point2, float radius, const Vector3& direction,
                 RaycastHit& hit, float maxDistance, LayerMask layerMask, QueryTriggerInteraction triggers) {
    Vector3 unit;
    bullet::World* world = QueryWorld();
    if (world == nullptr || !ValidDirection(direction, unit) || !(maxDistance > 0.0f)) {
        return false;
    }
    btTransform from;
    // MakeCapsule also fills `from`, so it must run before the cast reads that pose.
    btCapsuleShape capsule = MakeCapsule(point1, point2, radius, from);
    return bullet::ShapeCast(*world, capsule, from, ToBt(unit), bullet::ClampDistance(maxDistance),
                             MakeFilter(layerMask, triggers), hit);
}

std::vector<Collider*> OverlapSphere(const Vector3& position, float radius, LayerMask layerMask,
                                     QueryTriggerInteraction triggers) {
    bullet::World* world = QueryWorld();
    if (world == nullptr) {
        return {};
    }
    // Same minimum radius as in SphereCast, so radius 0 acts as a point test.
    btSphereShape sphere(std::max(radius, 1e-4f));
    return bullet::Overlap(*world, sphere, btTransform(btQuaternion::getIdentity(), ToBt(position)),
                           MakeFilter(layerMask, triggers), false);
}

std::vector<Collider*> OverlapBox(const Vector3& center, const Vector3& halfExtents,
                                  const Quaternion& orientation, LayerMask layerMask,
                                  QueryTriggerInteraction triggers) {
    bullet::World* world = QueryWorld();
    if (world == nullptr) {
        return {};
    }
    // Signs are dropped and each axis gets a minimum, so (-1, 2, 0) becomes (1, 2, 0.0001) and a
    // flat box still has volume.
    btBoxShape box(ToBt(glm::max(glm::abs(halfExtents), Vector3(1e-4f))));
    // Bullet gives shapes a collision margin by default; zero makes the test use the box's own
    // extents.
    box.setMargin(0.0f);
    return bullet::Overlap(*world, box, ToBt(center, orientation), MakeFilter(layerMask, triggers), false);
}

std::vector<Collider*> OverlapCapsule(const Vector3& point1, const Vector3& point2, float radius,
                                      LayerMask layerMask, QueryTriggerInteraction triggers) {
    bullet::World* world = QueryWorld();
    if (world == nullptr) {
        return {};
    }
    btTransform pose;
    btCapsuleShape capsule = MakeCapsule(point1, point2, radius, pose);
    return bullet::Overlap(*world, capsule, pose, MakeFilter(layerMask, triggers), false);
}

bool CheckSphere(const Vector3& position, float radius, LayerMask layerMask,
                 QueryTriggerInteraction triggers) {
    bullet::World* world = QueryWorld();
    if (world == nullptr) {
        return false;
    }
    btSphereShape sphere(std::max(radius, 1e-4f));
    // Only whether the list is empty matters here, so the last argument is true, where
    // OverlapSphere passes false to get its list.
    return !bullet::Overlap(*world, sphere, btTransform(btQuaternion::getIdentity(), ToBt(position)),
                            MakeFilter(layerMask, triggers), true)
                .empty();
}

bool CheckCapsule(const Vector3& point1, const Vector3& point2, float radius, LayerMask layerMask,
                  QueryTriggerInteraction triggers) {
    bullet::World* world = QueryWorld();
    if (world == nullptr) {
        return false;
    }
    btTransform pose;
    btCapsuleShape capsule = MakeCapsule(point1, point2, radius, pose);
    return !bullet::Overlap(*world, capsule, pose, MakeFilter(layerMask, triggers), true).empty();
}

void IgnoreCollision(Collider& a, Collider& b, bool ignore) {
    if (bullet::World* world = bullet::World::Current()) {
        // The pair is kept by the world, not in the settings, so a call made before a world exists
        // is not remembered.
        world->SetIgnore(a, b, ignore);
    } else {
        Log::Warning("Physics::IgnoreCollision without a physics world has no effect");
    }
}

bool GetIgnoreCollision(const Collider& a, const Collider& b) {
    const bullet::World* world = bullet::World::Current();
    // Without a world no pair can be ignored, so the answer is false.
    return world != nullptr && world->IsIgnored(a, b);
}

Vector3 GetGravity() {
    return bullet::CurrentSettings().gravity;
}

void SetGravity(const Vector3& value) {
    bullet::CurrentSettings().gravity = value;
    if (bullet::World* world = bullet::World::Current()) {
        // The call carries no value, so the setting has to be stored before it.
        world->GravityChanged();
    }
}

void IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
    // The check stops at the first bad layer, so at most one error is logged and the matrix stays
    // unchanged.
    if (!ValidLayer(layer1, "IgnoreLayerCollision") || !ValidLayer(layer2, "IgnoreLayerCollision")) {
        return;
    }
    SetLayerPair(layer1, layer2, !ignore);
    if (bullet::World* world = bullet::World::Current()) {
        world->LayerMatrixChanged();
    }
}

bool GetIgnoreLayerCollision(int layer1, int layer2) {
    if (!ValidLayer(layer1, "GetIgnoreLayerCollision") || !ValidLayer(layer2, "GetIgnoreLayerCollision")) {
        // For an invalid layer, false reads the same as "not ignored"; only the log tells them
        // apart.
        return false;
    }
    return !bullet::CurrentSettings().LayersCollide(layer1, layer2);
}

LayerMask GetLayerCollisionMask(int layer) {
    if (!ValidLayer(layer, "GetLayerCollisionMask")) {
        // 0 is also the valid mask of a layer that collides with nothing.
        return 0;
    }
    return bullet::CurrentSettings().collisionMatrix[static_cast<std::size_t>(layer)];
}

void SetLayerCollisionMask(int layer, LayerMask mask) {
    if (!ValidLayer(layer, "SetLayerCollisionMask")) {
        return;
    }
    for (int other = 0; other < kLayerCount; ++other) {
        // Sets both sides of each pair, so other layers' masks change too. Mask 5 for layer 2
        // turns on its pairs with layers 0 and 2 and turns off the rest, which also clears bit 2
        // in row 1.
        SetLayerPair(layer, other, ((mask >> other) & 1u) != 0);
    }
    if (bullet::World* world = bullet::World::Current()) {
        // Announced once after the loop rather than once per pair.
        world->LayerMatrixChanged();
    }
}

bool QueriesHitTriggers() {
    return bullet::CurrentSettings().queriesHitTriggers;
}

void SetQueriesHitTriggers(bool value) {
    // The world needs no notice, because MakeFilter reads this flag anew for each query.
    bullet::CurrentSettings().queriesHitTriggers = value;
}

void SyncTransforms() {
    if (bullet::World* world = bullet::World::Current()) {
        world->SyncTransforms();
    }
}

bool AutoSyncTransforms() {
    return bullet::CurrentSettings().autoSyncTransforms;
}

void SetAutoSyncTransforms(bool value) {
    bullet::CurrentSettings().autoSyncTransforms = value;
}

bool HasWorld() {
    return bullet::World::Current() != nullptr;
}

void ResetSettings() {
    // Replaces the whole settings object, query flags included. The world is then told about
    // gravity and the matrix, just as their own setters do.
    bullet::CurrentSettings() = bullet::Settings{};
    if (bullet::World* world = bullet::World::Current()) {
        world->GravityChanged();
        world->LayerMatrixChanged();
    }
}

} // namespace engine::Physics
