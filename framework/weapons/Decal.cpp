#include "framework/weapons/Decal.h"

#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsMaterial.h"
#include "framework/core/pool/PoolManager.h"

namespace VeltraFPSRuntime {

namespace {

const Serialization::Collections::PoolObjectStorage* SurfaceEntry(const DecalMapping* mapping,
                                                                  const engine::Collider* other) {
    if (mapping == nullptr || other == nullptr) {
        return nullptr;
    }
    engine::PhysicsMaterial* material = other->GetMaterial();
    if (material == nullptr) {
        return nullptr;
    }
    const engine::Ref<engine::Object> key(static_cast<engine::Object*>(material));
    return mapping->ContainsKey(key) ? &mapping->GetValue(key) : nullptr;
}

engine::SceneObject* SpawnAt(const DecalMapping* mapping, const engine::Collider* other,
                             const engine::Vector3& point, const engine::Vector3& normal) {
    PoolObject* decal = nullptr;
    if (other == nullptr || !Decal::TryGetDecal(decal, mapping, other, point)) {
        return nullptr;
    }
    PoolManager* pool = PoolManager::Instance();
    if (pool == nullptr) {
        return nullptr;
    }
    return pool->CreateOrPop(decal, point, engine::LookRotation(normal), &other->GetTransform());
}

} // namespace

bool Decal::TryGetDecal(PoolObject*& decal, const DecalMapping* mapping, const engine::Collider* other,
                        const engine::Vector3&) {
    decal = nullptr;
    const auto* entry = SurfaceEntry(mapping, other);
    if (entry == nullptr || entry->GetData().empty()) {
        return false;
    }
    const auto& choices = entry->GetData();
    decal =
        choices[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(choices.size())))].Get();
    return decal != nullptr;
}

bool Decal::TryGetDecals(std::vector<PoolObject*>& decals, const DecalMapping* mapping,
                         const engine::Collider* other, const engine::Vector3&) {
    decals.clear();
    const auto* entry = SurfaceEntry(mapping, other);
    if (entry == nullptr) {
        return false;
    }
    for (const engine::Ref<PoolObject>& choice : entry->GetData()) {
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
