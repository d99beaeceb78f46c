/*
 * Turns a hit into a pooled decal: both Spawn overloads pass their point, normal and collider to
 * one helper, which picks a template for the surface and has the pool place it. The template comes
 * from the mapping entry of the struck surface, found by terrain texture or by physics material. A
 * missing mapping, collider, entry or pool ends the path with null or false. No state is kept
 * between calls; the two managers are fetched each time.
 */
#include "framework/weapons/Decal.h"

#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsMaterial.h"
#include "engine/terrain/Terrain.h"
#include "framework/core/TNC.h"
#include "framework/core/TerrainManager.h"
#include "framework/core/pool/PoolManager.h"

namespace VeltraFPSRuntime {

namespace {

using Serialization::Collections::PoolObjectStorage;

// A collider tagged "Terrain" is looked up by the dominant texture under the point, once the terrain
// manager knows any terrain; its physics material is then not consulted.
const PoolObjectStorage* TerrainEntry(const DecalMapping& mapping, const engine::Collider& other,
                                      const engine::Vector3& point, bool& onTerrain) {
    // onTerrain lets the caller tell "not handled as terrain" from "terrain without an entry",
    // since both return null. It stays false when no terrain is known, so a tagged collider then
    // falls back to its physics material.
    onTerrain = false;
    if (!other.GetSceneObject().CompareTag(TNC::Terrain)) {
        return nullptr;
    }
    const TerrainManager* terrains = Decal::TerrainManagerInstance();
    if (terrains == nullptr || terrains->GetTerrainTextureDetectorsCount() == 0) {
        return nullptr;
    }
    onTerrain = true;
    for (const TerrainTextureDetector& detector : terrains->GetTerrainTextureDetectors()) {
        const engine::Terrain* terrain = detector.GetTerrain();
        // A detector belongs to the struck collider when terrain and collider share one transform,
        // so the two addresses are compared. If several detectors match, the first whose texture
        // has an entry wins.
        if (terrain == nullptr || &terrain->GetTransform() != &other.GetTransform()) {
            continue;
        }
        if (const PoolObjectStorage* entry = mapping.FindTextureDecals(detector.GetTextureName(point))) {
            return entry;
        }
    }
    return nullptr;
}

// Tries terrain first and the physics material second. Null means that the surface has no entry;
// an entry that is returned may still hold an empty list.
const PoolObjectStorage* SurfaceEntry(const DecalMapping* mapping, const engine::Collider* other,
                                      const engine::Vector3& point) {
    if (mapping == nullptr || other == nullptr) {
        return nullptr;
    }
    bool onTerrain = false;
    const PoolObjectStorage* terrainEntry = TerrainEntry(*mapping, *other, point, onTerrain);
    // Returned even when null: a known terrain without a matching texture gets no decal, whatever
    // its physics material is.
    if (onTerrain) {
        return terrainEntry;
    }
    engine::PhysicsMaterial* material = other->GetMaterial();
    if (material == nullptr) {
        return nullptr;
    }
    // The mapping's keys are plain Objects, because textures and physics materials share one
    // table, so the material is cast up before the lookup.
    const engine::Ref<engine::Object> key(static_cast<engine::Object*>(material));
    return mapping->ContainsKey(key) ? &mapping->GetValue(key) : nullptr;
}

engine::SceneObject* SpawnAt(const DecalMapping* mapping, const engine::Collider* other,
                             const engine::Vector3& point, const engine::Vector3& normal) {
    PoolObject* decal = nullptr;
    if (other == nullptr || !Decal::TryGetDecal(decal, mapping, other, point)) {
        return nullptr;
    }
    PoolManager* pool = Decal::PoolManagerInstance();
    if (pool == nullptr) {
        return nullptr;
    }
    return pool->CreateOrPop(decal, point, engine::LookRotation(normal), &other->GetTransform());
}

} // namespace

TerrainManager* Decal::TerrainManagerInstance() {
    return TerrainManager::Instance();
}

PoolManager* Decal::PoolManagerInstance() {
    return PoolManager::Instance();
}

bool Decal::TryGetDecal(PoolObject*& decal, const DecalMapping* mapping, const engine::Collider* other,
                        const engine::Vector3& point) {
    // Cleared first, so that every false return leaves the caller with null and not with an old
    // pointer.
    decal = nullptr;
    const auto* entry = SurfaceEntry(mapping, other, point);
    // An empty entry must stop here, since no index into it would be valid.
    if (entry == nullptr || entry->GetData().empty()) {
        return false;
    }
    const auto& choices = entry->GetData();
    // The index relies on the integer Range leaving out its upper bound: with 3 templates the call
    // is Range(0, 3) and the index has to be 0, 1 or 2.
    decal =
        choices[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(choices.size())))].Get();
    // The chosen reference can itself be null; that counts as no decal, and no second draw is
    // made.
    return decal != nullptr;
}

bool Decal::TryGetDecals(std::vector<PoolObject*>& decals, const DecalMapping* mapping,
                         const engine::Collider* other, const engine::Vector3& point) {
    // Earlier contents of the caller's vector are dropped even when the call then fails.
    decals.clear();
    const auto* entry = SurfaceEntry(mapping, other, point);
    if (entry == nullptr) {
        return false;
    }
    for (const engine::Ref<PoolObject>& choice : entry->GetData()) {
        // Null references are copied too, so the result has one element per template in the entry,
        // and callers have to check each for null.
        decals.push_back(choice.Get());
    }
    return true;
}

engine::SceneObject* Decal::Spawn(const DecalMapping* mapping, const engine::RaycastHit& hit) {
    return SpawnAt(mapping, hit.collider.Get(), hit.point, hit.normal);
}

engine::SceneObject* Decal::Spawn(const DecalMapping* mapping, const engine::ContactPoint& contact) {
    return SpawnAt(mapping, contact.otherCollider.Get(), contact.point, contact.normal);
}

} // namespace VeltraFPSRuntime
