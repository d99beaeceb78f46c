#pragma once

#include "engine/core/Layers.h"

#include <btBulletDynamicsCommon.h>

namespace engine::bullet {

class World;
struct ColliderState;
struct WorldObject;

/// Whether two world objects may touch: not two static objects, not two solid non-dynamic ones, not two parts
/// of one body, layers per the collision matrix, and not an ignored pair.
bool ShouldCollide(const World& world, const WorldObject& a, const WorldObject& b);

/// The broadphase filter of our world.
class OverlapFilter final : public btOverlapFilterCallback {
public:
    explicit OverlapFilter(const World& owner) : world(owner) {}

    bool needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const override;

private:
    const World& world;
};

/// Installs the process-wide Bullet hooks (per-child filtering in compound shapes, material combining).
/// They only act on shapes and objects that carry our user pointers.
void InstallGlobalCallbacks();

/// The collider a contact wrapper stands for: the shape's own record, or the object's only collider.
const ColliderState* ColliderOfWrapper(const btCollisionObjectWrapper* wrapper);

/// What a query accepts: colliders on `layers`, triggers only with `hitTriggers`, never `exclude`.
struct QueryFilter {
    LayerMask layers = kAllLayers;
    bool hitTriggers = true;
    const btCollisionObject* exclude = nullptr;

    bool Accepts(const WorldObject& object) const;
    bool Accepts(const ColliderState& state) const;
};

} // namespace engine::bullet
