/*
 * Decides which colliders may meet and how their surfaces combine. Filtering narrows in stages:
 * the broadphase compares whole world objects, then a hook compares single child shapes inside
 * compounds, and a contact hook finally sets friction and restitution. The stages find engine
 * records through user pointers on shapes and objects, and let Bullet's own behaviour stand where
 * no record is found. Queries use a separate filter with its own layer mask.
 */
#include "engine/physics/internal/Filters.h"

#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsMaterial.h"
#include "engine/physics/internal/Settings.h"
#include "engine/physics/internal/World.h"
#include "engine/physics/internal/WorldObjects.h"

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>

namespace engine::bullet {

namespace {

const ColliderState* ColliderOfShape(const btCollisionShape* shape) {
    return shape ? static_cast<const ColliderState*>(shape->getUserPointer()) : nullptr;
}

// Runs per pair of child shapes, because the object-level test sees only merged layer masks and
// cannot judge ignored pairs when an object has no single collider. Shapes without a record are
// let through.
bool ChildShapesCollide(const btCollisionShape* shape0, const btCollisionShape* shape1) {
    const ColliderState* a = ColliderOfShape(shape0);
    const ColliderState* b = ColliderOfShape(shape1);
    const World* world = World::Current();
    if (a == nullptr || b == nullptr || world == nullptr) {
        return true;
    }
    return CurrentSettings().LayersCollide(a->layer, b->layer) && !world->IsIgnored(*a, *b);
}

struct Surface {
    float friction = 0.6f;
    float bounciness = 0.0f;
    PhysicsMaterialCombine frictionCombine = PhysicsMaterialCombine::Average;
    PhysicsMaterialCombine bounceCombine = PhysicsMaterialCombine::Average;
};

// A missing collider or material keeps the defaults, so a bare collider gets friction 0.6 and no
// bounce.
Surface SurfaceOf(const ColliderState* state) {
    Surface surface;
    if (state == nullptr) {
        return surface;
    }
    if (const PhysicsMaterial* material = state->collider->GetMaterial()) {
        surface.friction = material->GetFriction();
        surface.bounciness = material->GetBounciness();
        surface.frictionCombine = material->GetFrictionCombine();
        surface.bounceCombine = material->GetBounceCombine();
    }
    return surface;
}

bool CombineMaterials(btManifoldPoint& point, const btCollisionObjectWrapper* wrapper0, int, int,
                      const btCollisionObjectWrapper* wrapper1, int, int) {
    const ColliderState* a = ColliderOfWrapper(wrapper0);
    const ColliderState* b = ColliderOfWrapper(wrapper1);
    // With neither side known, the values already in the contact point are left untouched.
    if (a == nullptr && b == nullptr) {
        return false;
    }
    const Surface sa = SurfaceOf(a);
    const Surface sb = SurfaceOf(b);
    // When the two materials ask for different combine rules, the one with the larger enumerator
    // wins, so the result does not depend on which collider comes first.
    point.m_combinedFriction =
        CombineSurfaceValues(sa.friction, sb.friction, std::max(sa.frictionCombine, sb.frictionCombine));
    point.m_combinedRestitution =
        CombineSurfaceValues(sa.bounciness, sb.bounciness, std::max(sa.bounceCombine, sb.bounceCombine));
    return true;
}

} // namespace

const ColliderState* ColliderOfWrapper(const btCollisionObjectWrapper* wrapper) {
    if (wrapper == nullptr) {
        return nullptr;
    }
    // Inside a compound the wrapper carries the child shape, which names the exact collider; the
    // object's single collider is only the fallback.
    if (const ColliderState* state = ColliderOfShape(wrapper->getCollisionShape())) {
        return state;
    }
    const WorldObject* home = HomeOf(wrapper->getCollisionObject());
    return home ? home->single : nullptr;
}

bool ShouldCollide(const World& world, const WorldObject& a, const WorldObject& b) {
    if (&a == &b) {
        return false;
    }
    if (a.motion == Motion::Static && b.motion == Motion::Static) {
        return false;
    }
    // One trigger is enough to lift the need for a dynamic side, so a kinematic object can still
    // be reported by a static trigger.
    const bool trigger = a.trigger || b.trigger;
    if (!trigger && a.motion != Motion::Dynamic && b.motion != Motion::Dynamic) {
        return false;
    }
    const Rigidbody* bodyA = a.AttachedBody();
    // The null test matters: two objects without a body would otherwise compare equal and never
    // collide.
    if (bodyA != nullptr && bodyA == b.AttachedBody()) {
        return false;
    }
    if ((a.layers & b.collidesWith) == 0 || (b.layers & a.collidesWith) == 0) {
        return false;
    }
    if (a.single != nullptr && b.single != nullptr && world.IsIgnored(*a.single, *b.single)) {
        return false;
    }
    return true;
}

bool OverlapFilter::needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const {
    const WorldObject* a = HomeOf(static_cast<const btCollisionObject*>(proxy0->m_clientObject));
    const WorldObject* b = HomeOf(static_cast<const btCollisionObject*>(proxy1->m_clientObject));
    if (a == nullptr || b == nullptr) {
        // Query probes and other foreign objects.
        return (proxy0->m_collisionFilterGroup & proxy1->m_collisionFilterMask) != 0 &&
               (proxy1->m_collisionFilterGroup & proxy0->m_collisionFilterMask) != 0;
    }
    return ShouldCollide(world, *a, *b);
}

// These are process globals, not per world, so the child filter looks up the current world on each
// call. Bullet invokes the contact hook only when one of the objects has its custom material
// callback flag set.
void InstallGlobalCallbacks() {
    gCompoundChildShapePairCallback = ChildShapesCollide;
    gCompoundCompoundChildShapePairCallback = ChildShapesCollide;
    gContactAddedCallback = CombineMaterials;
}

bool QueryFilter::Accepts(const WorldObject& object) const {
    if (object.object == exclude) {
        return false;
    }
    if ((object.layers & layers) == 0) {
        return false;
    }
    return hitTriggers || !object.trigger;
}

bool QueryFilter::Accepts(const ColliderState& state) const {
    // Masking with 31 keeps the shift within 32 bits; layer 3, for example, tests bit value 8.
    if (((1u << (state.layer & 31)) & layers) == 0) {
        return false;
    }
    return hitTriggers || !state.collider->IsTrigger();
}

} // namespace engine::bullet
