#pragma once

#include "engine/core/Math.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/RaycastHit.h"
#include "framework/core/pool/PoolObject.h"
#include "framework/weapons/DecalMapping.h"

#include <vector>

namespace VeltraFPSRuntime {

class PoolManager;
class TerrainManager;

/// Places pooled impact decals chosen by the struck surface: on a collider tagged "Terrain" that the
/// terrain manager knows, by the dominant terrain texture at the point (and nothing else); elsewhere by the
/// collider's physics material. The terrain manager and the pool are asked for at each use, so a scene
/// change never leaves a stale one behind.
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
    /// All of the surface's templates; false when the surface has no entry (true with an empty entry).
    static bool TryGetDecals(std::vector<PoolObject*>& decals, const DecalMapping* mapping,
                             const engine::Collider* other, const engine::Vector3& point);

    /// The current terrain manager (made, caching the active terrains, when there is none).
    static TerrainManager* TerrainManagerInstance();
    /// The current pool.
    static PoolManager* PoolManagerInstance();
};

} // namespace VeltraFPSRuntime
