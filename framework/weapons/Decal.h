#pragma once

#include "engine/core/Math.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/RaycastHit.h"
#include "framework/core/pool/PoolObject.h"
#include "framework/weapons/DecalMapping.h"

#include <vector>

namespace VeltraFPSRuntime {

/// Places pooled impact decals chosen by the struck surface.
class Decal {
public:
    Decal() = delete;

    /// A decal at the hit point, facing along the normal and parented to the struck transform; null when
    /// the mapping has none for the surface.
    static engine::SceneObject* Spawn(const DecalMapping* mapping, const engine::RaycastHit& hit);
    /// As above at a collision contact, on the other collider.
    static engine::SceneObject* Spawn(const DecalMapping* mapping, const engine::ContactPoint& contact);
    /// One of the surface's templates, chosen uniformly; false when there is none.
    static bool TryGetDecal(PoolObject*& decal, const DecalMapping* mapping, const engine::Collider* other,
                            const engine::Vector3& point);
    /// All of the surface's templates; false when the surface has no entry.
    static bool TryGetDecals(std::vector<PoolObject*>& decals, const DecalMapping* mapping,
                             const engine::Collider* other, const engine::Vector3& point);
};

} // namespace VeltraFPSRuntime
