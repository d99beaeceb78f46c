/*
 * Answers ray casts, shape sweeps and overlap tests against the Bullet world. Each query builds a
 * callback on the stack, hands it to Bullet and turns what the callback kept into engine hits or
 * colliders. The callbacks filter twice, first whole objects and then the single collider, since
 * one Bullet object can hold several. Rays ignore convex colliders they start inside, and sweeps
 * ignore colliders the shape already penetrates. Ray and sweep results go through FillHit, which
 * adds the normal, the distance and, for triangle meshes, the surface coordinates.
 */
#include "engine/physics/internal/Queries.h"

#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/internal/Convert.h"
#include "engine/physics/internal/World.h"

#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>
#include <algorithm>

namespace engine::bullet {

namespace {

/// Penetration deeper than this counts as starting inside.
constexpr float kStartDepth = 1e-4f;

const WorldObject* HomeOfProxy(const btBroadphaseProxy* proxy) {
    return HomeOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
}

const btCollisionShape* PartShape(const ColliderState& state) {
    return state.build.shape.get();
}

// What a ray or sweep callback remembers of a hit. A null state means nothing was hit, fraction
// runs from 0 at the start to 1 at the end, and only sweeps fill in the point, as a ray's follows
// from its fraction.
struct Candidate {
    const ColliderState* state = nullptr;
    float fraction = 1.0f;
    btVector3 normal{0, 0, 0};
    btVector3 point{0, 0, 0};
    int triangle = -1;
};

// Keeps either the nearest hit in `best` or, with `all`, the nearest hit of each collider in
// `hits`. The filter is held by reference and must outlive the callback.
class RayCallback final : public btCollisionWorld::RayResultCallback {
public:
    RayCallback(const QueryFilter& queryFilter, const btVector3& rayFrom, bool collectAll)
        : filter(queryFilter), from(rayFrom), all(collectAll) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const WorldObject* home = HomeOfProxy(proxy);
        return home != nullptr && filter.Accepts(*home);
    }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override {
        const WorldObject* home = HomeOf(result.m_collisionObject);
        const ColliderState* state = home ? ResolvePart(*home, result.m_localShapeInfo) : nullptr;
        if (state == nullptr || !filter.Accepts(*state) ||
            (!all && result.m_hitFraction >= m_closestHitFraction)) {
            // Returning the unchanged fraction rejects this hit without shortening the ray, so
            // colliders behind it are still found.
            return m_closestHitFraction;
        }
        // Rays starting inside a collider (a camera inside the player's capsule) pass through it.
        if (ContainsPoint(*state, from)) {
            return m_closestHitFraction;
        }
        Candidate candidate;
        candidate.state = state;
        candidate.fraction = result.m_hitFraction;
        candidate.normal = normalInWorldSpace ? result.m_hitNormalLocal
                                              : result.m_collisionObject->getWorldTransform().getBasis() *
                                                    result.m_hitNormalLocal;
        // Only concave shapes report a real triangle here; for a compound the same field holds the
        // child index, which must not be taken for one.
        candidate.triangle =
            (state->build.concave && result.m_localShapeInfo) ? result.m_localShapeInfo->m_triangleIndex : -1;
        m_collisionObject = result.m_collisionObject;
        if (!all) {
            best = candidate;
            m_closestHitFraction = result.m_hitFraction;
            return m_closestHitFraction;
        }
        // A ray can cross several triangles of one mesh. Hits at fractions 0.6 and 0.3 on the same
        // collider leave a single entry at 0.3, whichever is reported first.
        auto same =
            std::find_if(hits.begin(), hits.end(), [state](const Candidate& c) { return c.state == state; });
        if (same == hits.end()) {
            hits.push_back(candidate);
        } else if (candidate.fraction < same->fraction) {
            *same = candidate;
        }
        // Still the full range: lowering it here would make Bullet skip the farther colliders that
        // RayCastAll has to report.
        return m_closestHitFraction;
    }

    const QueryFilter& filter;
    btVector3 from;
    bool all;
    Candidate best;
    std::vector<Candidate> hits;
};

// Keeps the nearest hit of a moving convex shape. It needs the world, the shape and the start pose
// to recognise colliders the shape begins inside.
class SweepCallback final : public btCollisionWorld::ConvexResultCallback {
public:
    SweepCallback(World& owner, const QueryFilter& queryFilter, const btConvexShape& castShape,
                  const btTransform& start)
        : world(owner), filter(queryFilter), shape(castShape), from(start) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const WorldObject* home = HomeOfProxy(proxy);
        return home != nullptr && filter.Accepts(*home);
    }

    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool normalInWorldSpace) override {
        const WorldObject* home = HomeOf(result.m_hitCollisionObject);
        const ColliderState* state = home ? ResolvePart(*home, result.m_localShapeInfo) : nullptr;
        if (state == nullptr || !filter.Accepts(*state) || result.m_hitFraction >= m_closestHitFraction) {
            return m_closestHitFraction;
        }
        // Runs after the cheap rejections because it is a full penetration test. A skipped
        // collider leaves the fraction alone, so the sweep can still hit what lies beyond it.
        if (StartOverlaps(world, *state, shape, from)) {
            return m_closestHitFraction;
        }
        best.state = state;
        best.fraction = result.m_hitFraction;
        best.normal = normalInWorldSpace ? result.m_hitNormalLocal
                                         : result.m_hitCollisionObject->getWorldTransform().getBasis() *
                                               result.m_hitNormalLocal;
        best.point = result.m_hitPointLocal;
        best.triangle =
            (state->build.concave && result.m_localShapeInfo) ? result.m_localShapeInfo->m_triangleIndex : -1;
        m_closestHitFraction = result.m_hitFraction;
        return m_closestHitFraction;
    }

    World& world;
    const QueryFilter& filter;
    const btConvexShape& shape;
    btTransform from;
    Candidate best;
};

class OverlapCallback final : public btCollisionWorld::ContactResultCallback {
public:
    OverlapCallback(const QueryFilter& queryFilter, const btCollisionObject& probeObject, bool first)
        : filter(queryFilter), probe(probeObject), firstOnly(first) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        // Refuses further objects once one collider is found. The object being tested at that
        // moment may still add more, so the list can hold more than one entry even with
        // `firstOnly`.
        if (firstOnly && !found.empty()) {
            return false;
        }
        const WorldObject* home = HomeOfProxy(proxy);
        return home != nullptr && filter.Accepts(*home);
    }

    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* wrapper0, int,
                             int index0, const btCollisionObjectWrapper* wrapper1, int, int index1) override {
        // The probe can be on either side of the pair, so the other side's wrapper and index are
        // picked by comparing objects.
        const bool probeFirst = wrapper0->getCollisionObject() == &probe;
        const btCollisionObjectWrapper* other = probeFirst ? wrapper1 : wrapper0;
        const ColliderState* state = ColliderOfWrapper(other);
        if (state == nullptr) {
            const WorldObject* home = HomeOf(other->getCollisionObject());
            state = home ? home->Part(probeFirst ? index1 : index0) : nullptr;
        }
        // A positive distance is a gap between the shapes; exactly zero still counts as touching.
        if (state == nullptr || point.getDistance() > 0.0f || !filter.Accepts(*state)) {
            return 0;
        }
        // One collider can yield several contact points but is listed once.
        if (std::find(found.begin(), found.end(), state->collider) == found.end()) {
            found.push_back(state->collider);
        }
        return 0;
    }

    const QueryFilter& filter;
    const btCollisionObject& probe;
    bool firstOnly;
    std::vector<Collider*> found;
};

// Collects the most negative contact distance. Starting from zero means that no contact, or
// contacts with a gap, read as no penetration.
class PenetrationCallback final : public btCollisionWorld::ContactResultCallback {
public:
    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper*, int, int,
                             const btCollisionObjectWrapper*, int, int) override {
        deepest = std::min(deepest, point.getDistance());
        return 0;
    }

    float deepest = 0.0f;
};

// Adds triangle index, barycentric and texture coordinates to a hit on a non-convex mesh collider.
// Other colliders and out-of-range triangles leave the hit as it was. It reads hit.point, so
// FillHit must set that first.
void DescribeMeshHit(RaycastHit& hit, const ColliderState& state, int triangle) {
    const auto* mesh = dynamic_cast<const MeshCollider*>(state.collider);
    if (mesh == nullptr || triangle < 0 || triangle >= mesh->TriangleCount() || mesh->IsConvex()) {
        return;
    }
    hit.triangleIndex = triangle;
    const btTransform& objectTransform = state.home->object->getWorldTransform();
    Vector3 corners[3];
    for (int k = 0; k < 3; ++k) {
        const Vector3 local =
            mesh->GetVertices()[mesh->GetIndices()[static_cast<std::size_t>(3 * triangle + k)]];
        // The scale is applied before the object's transform, matching the local scaling given to
        // the triangle mesh shape.
        corners[k] = ToVector(objectTransform * ToBt(local * state.build.scale));
    }
    const Vector3 e1 = corners[1] - corners[0];
    const Vector3 e2 = corners[2] - corners[0];
    const Vector3 p = hit.point - corners[0];
    const float d00 = glm::dot(e1, e1);
    const float d01 = glm::dot(e1, e2);
    const float d11 = glm::dot(e2, e2);
    const float denominator = d00 * d11 - d01 * d01;
    // A triangle without area has no barycentric solution; the hit keeps its index but no
    // coordinates.
    if (std::abs(denominator) < 1e-12f) {
        return;
    }
    // Solves p = v * e1 + w * e2 by Cramer's rule. With e1 = (1,0,0), e2 = (0,0,1) and p =
    // (0.25,0,0.5), v is 0.25 and w 0.5, leaving 0.25 for the first corner.
    const float v = (d11 * glm::dot(p, e1) - d01 * glm::dot(p, e2)) / denominator;
    const float w = (d00 * glm::dot(p, e2) - d01 * glm::dot(p, e1)) / denominator;
    hit.barycentricCoordinate = Vector3(1.0f - v - w, v, w);
    // Without exactly one UV per vertex the shared indices could run past the UV array.
    if (mesh->GetUVs().size() == mesh->GetVertices().size()) {
        Vector2 uv(0.0f);
        for (int k = 0; k < 3; ++k) {
            uv += mesh->GetUVs()[mesh->GetIndices()[static_cast<std::size_t>(3 * triangle + k)]] *
                  hit.barycentricCoordinate[k];
        }
        hit.textureCoord = uv;
    }
}

void FillHit(RaycastHit& hit, const Candidate& candidate, const btVector3& point, float distance,
             const btVector3& direction) {
    // Clears whatever the caller's hit held, since the mesh fields are filled only for some
    // colliders.
    hit = RaycastHit{};
    hit.point = ToVector(point);
    // A near-zero normal cannot be normalised, so the reversed direction stands in. The flip below
    // then makes the normal face against the cast even when a triangle is hit from behind.
    btVector3 normal = candidate.normal.fuzzyZero() ? -direction : candidate.normal.normalized();
    if (normal.dot(direction) > 0.0f) {
        normal = -normal;
    }
    hit.normal = ToVector(normal);
    hit.distance = distance;
    DescribeHit(hit, *candidate.state);
    DescribeMeshHit(hit, *candidate.state, candidate.triangle);
}

} // namespace

// For a compound the child index selects the part, with part 0 when Bullet gives no shape info;
// otherwise the object's single collider is the answer.
ColliderState* ResolvePart(const WorldObject& home, const btCollisionWorld::LocalShapeInfo* info) {
    if (home.IsCompound()) {
        return home.Part(info ? info->m_triangleIndex : 0);
    }
    return home.single;
}

bool ContainsPoint(const ColliderState& state, const btVector3& point) {
    const btCollisionShape* shape = PartShape(state);
    if (shape == nullptr || !shape->isConvex()) {
        return false;
    }
    const btTransform transform = state.WorldTransform();
    btVector3 min;
    btVector3 max;
    // The bounding box rules out most points before the costlier distance solver runs.
    shape->getAabb(transform, min, max);
    if (point.x() < min.x() || point.y() < min.y() || point.z() < min.z() || point.x() > max.x() ||
        point.y() > max.y() || point.z() > max.z()) {
        return false;
    }
    btGjkEpaSolver2::sResults results;
    // Treats the point as a sphere of zero radius; the distance is negative only inside, so a
    // point on the surface is not contained.
    return btGjkEpaSolver2::SignedDistance(point, 0.0f, static_cast<const btConvexShape*>(shape), transform,
                                           results) < 0.0f;
}

// Convex colliders are tested directly with the penetration solver; concave ones go through a
// contact test with a temporary object.
bool StartOverlaps(World& world, const ColliderState& state, const btConvexShape& shape,
                   const btTransform& at) {
    const btCollisionShape* partShape = PartShape(state);
    if (partShape == nullptr) {
        return false;
    }
    if (partShape->isConvex()) {
        btGjkEpaSolver2::sResults results;
        const bool penetrating =
            btGjkEpaSolver2::Penetration(&shape, at, static_cast<const btConvexShape*>(partShape),
                                         state.WorldTransform(), btVector3(1, 0, 0), results);
        // The tolerance keeps a shape that merely rests on a surface from ignoring it: a depth of
        // 0.00005 does not count as inside, 0.0002 does.
        return penetrating && results.distance < -kStartDepth;
    }
    // The probe is never added to the world. The const_cast is there because Bullet takes a
    // non-const shape pointer.
    btCollisionObject probe;
    probe.setCollisionShape(const_cast<btConvexShape*>(&shape));
    probe.setWorldTransform(at);
    PenetrationCallback callback;
    world.Dynamics().contactPairTest(&probe, state.home->object, callback);
    return callback.deepest < -kStartDepth;
}

void DescribeHit(RaycastHit& hit, const ColliderState& state) {
    Collider& collider = *state.collider;
    hit.collider = &collider;
    hit.rigidbody = state.attached;
    hit.transform = state.attached ? &state.attached->GetTransform() : &collider.GetTransform();
}

// Nearest hit only; `hit` is left untouched when nothing is found. The two ends must differ, as
// their difference is normalised.
bool RayCast(World& world, const btVector3& from, const btVector3& to, const QueryFilter& filter,
             RaycastHit& hit) {
    RayCallback callback(filter, from, false);
    world.Dynamics().rayTest(from, to, callback);
    if (callback.best.state == nullptr) {
        return false;
    }
    const btVector3 direction = (to - from).normalized();
    const float length = (to - from).length();
    // The fraction gives both place and distance: 0.25 of a 10 m ray is a hit 2.5 m from the
    // start.
    FillHit(hit, callback.best, from.lerp(to, callback.best.fraction), length * callback.best.fraction,
            direction);
    return true;
}

std::vector<RaycastHit> RayCastAll(World& world, const btVector3& from, const btVector3& to,
                                   const QueryFilter& filter) {
    RayCallback callback(filter, from, true);
    world.Dynamics().rayTest(from, to, callback);
    // Bullet does not report hits in order along the ray, so they are sorted nearest first here.
    std::sort(callback.hits.begin(), callback.hits.end(),
              [](const Candidate& a, const Candidate& b) { return a.fraction < b.fraction; });
    const btVector3 direction = (to - from).normalized();
    const float length = (to - from).length();
    std::vector<RaycastHit> hits(callback.hits.size());
    for (std::size_t i = 0; i < hits.size(); ++i) {
        const Candidate& candidate = callback.hits[i];
        FillHit(hits[i], candidate, from.lerp(to, candidate.fraction), length * candidate.fraction,
                direction);
    }
    return hits;
}

bool ShapeCast(World& world, const btConvexShape& shape, const btTransform& from, const btVector3& direction,
               float length, const QueryFilter& filter, RaycastHit& hit) {
    // Copying the start pose keeps the rotation fixed, so the shape only translates.
    btTransform to = from;
    to.setOrigin(from.getOrigin() + direction * length);
    SweepCallback callback(world, filter, shape, from);
    world.Dynamics().convexSweepTest(&shape, from, to, callback);
    if (callback.best.state == nullptr) {
        return false;
    }
    // The point is the contact on the surface, while the distance is how far the shape travelled,
    // not how far that point is from the start.
    FillHit(hit, callback.best, callback.best.point, length * callback.best.fraction, direction);
    return true;
}

std::vector<Collider*> Overlap(World& world, btCollisionShape& shape, const btTransform& at,
                               const QueryFilter& filter, bool firstOnly) {
    btCollisionObject probe;
    probe.setCollisionShape(&shape);
    probe.setWorldTransform(at);
    OverlapCallback callback(filter, probe, firstOnly);
    world.Dynamics().contactTest(&probe, callback);
    // A member of a local object is not moved implicitly on return, so std::move avoids copying
    // the list.
    return std::move(callback.found);
}

} // namespace engine::bullet
