/*
 * Keeps reusable scene objects in a table from pool id to container, so a template and the copies
 * that carry its id meet at the same key. CreateOrPop and Push go through TakeContainer, which
 * adds a missing container, while Pop, TryPeek, ReallocateContainer and RemoveContainer work only
 * on one that exists. A copy travels from its container to the caller and comes back through Push,
 * which PoolObject also calls when its delay runs out. InstantiateContainer must run before the
 * first CreateOrPop or Push of an id, since it refuses an id already in the table.
 */
#include "framework/core/pool/PoolManager.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/data/Instantiate.h"
#include "engine/data/Reflection.h"
#include "framework/core/pool/PoolObject.h"

#include <fmt/format.h>

namespace VeltraFPSRuntime {

// The new container enters the table only once it is filled. Capacity 3 asks for three inactive
// copies under the holder; capacity -2 is raised to 0, which still makes the holder and an empty
// container.
void PoolManager::InstantiateContainer(PoolObject* original, Allocator allocator, int capacity) {
    if (original == nullptr) {
        return;
    }
    const std::string& poolId = original->GetPoolObjectID();
    if (pool.ContainsKey(poolId)) {
        engine::Log::Error(
            fmt::format("PoolManager: pool id '{}' of '{}' already has a container; it is not filled again",
                        poolId, original->GetSceneObject().GetName()));
        return;
    }
    if (capacity < 0) {
        engine::Log::Warning(
            fmt::format("PoolManager: a container of '{}' cannot hold {} copies; it is made empty",
                        original->GetSceneObject().GetName(), capacity));
        capacity = 0;
    }
    engine::SceneObject* holder =
        engine::SceneObject::Create(fmt::format("{0} [Container]", poolId), GetSceneObject().GetScene());
    engine::Transform& holderTransform = holder->GetTransform();
    holderTransform.SetParent(&GetTransform(), false);
    holderTransform.SetLocalPosition(engine::Vectors::Zero);
    holderTransform.SetLocalRotation(engine::IdentityRotation());

    PoolContainer container(original, allocator, capacity);
    for (int index = 0; index < capacity; ++index) {
        engine::SceneObject* copy = engine::Instantiate(original->GetSceneObject(), &holderTransform);
        // A failed copy ends the filling but not the registration: if the third of five fails, the
        // container is added with two idle copies.
        if (copy == nullptr) {
            break;
        }
        copy->GetTransform().SetLocalPosition(engine::Vectors::Zero);
        copy->GetTransform().SetLocalRotation(engine::IdentityRotation());
        // An active copy may be counting down to its automatic return; switching it off before it
        // is stored lets PoolObject::OnDisable stop that countdown.
        copy->SetActive(false);
        container.Push(copy);
    }
    pool.Add(poolId, std::move(container));
}

engine::SceneObject* PoolManager::CreateOrPop(PoolObject* original) {
    if (original == nullptr) {
        return nullptr;
    }
    return TakeContainer(*original).Pop();
}

engine::SceneObject* PoolManager::CreateOrPop(PoolObject* original, const engine::Vector3& position,
                                              const engine::Quaternion& rotation) {
    engine::SceneObject* copy = CreateOrPop(original);
    if (copy != nullptr) {
        copy->GetTransform().SetPositionAndRotation(position, rotation);
    }
    return copy;
}

engine::SceneObject* PoolManager::CreateOrPop(PoolObject* original, const engine::Vector3& position,
                                              const engine::Quaternion& rotation, engine::Transform* parent) {
    engine::SceneObject* copy = CreateOrPop(original, position, rotation);
    // The parent comes after the world pose, so the parent's own transform does not shift the
    // copy.
    if (copy != nullptr && parent != nullptr) {
        copy->GetTransform().SetParent(parent);
    }
    return copy;
}

engine::SceneObject* PoolManager::Pop(const std::string& poolId) {
    PoolContainer* container = pool.Find(poolId);
    return container != nullptr ? container->Pop() : nullptr;
}

engine::SceneObject* PoolManager::Pop(PoolObject* original) {
    return original != nullptr ? Pop(original->GetPoolObjectID()) : nullptr;
}

void PoolManager::Push(PoolObject* value) {
    if (value == nullptr) {
        return;
    }
    // When the id has no container yet, the returned object itself becomes the template of the one
    // made here.
    TakeContainer(*value).Push(&value->GetSceneObject());
    value->GetTransform().SetParent(&GetTransform());
}

bool PoolManager::TryPeek(const std::string& poolId, engine::SceneObject*& value) {
    // Cleared before the lookup, so a caller that ignores the result never reads an old pointer.
    value = nullptr;
    const PoolContainer* container = pool.Find(poolId);
    return container != nullptr && container->TryPeek(value);
}

bool PoolManager::TryPeek(PoolObject* original, engine::SceneObject*& value) {
    if (original == nullptr) {
        value = nullptr;
        return false;
    }
    return TryPeek(original->GetPoolObjectID(), value);
}

void PoolManager::ReallocateContainer(const std::string& poolId, Allocator allocator, int capacity) {
    // An unknown id is skipped without a trace, so settings cannot be stored ahead for a container
    // made later.
    if (PoolContainer* container = pool.Find(poolId)) {
        container->Reallocate(allocator, capacity);
    }
}

void PoolManager::ReallocateContainer(PoolObject* original, Allocator allocator, int capacity) {
    if (original != nullptr) {
        ReallocateContainer(original->GetPoolObjectID(), allocator, capacity);
    }
}

bool PoolManager::RemoveContainer(const std::string& poolId) {
    const PoolContainer* container = pool.Find(poolId);
    if (container == nullptr) {
        return false;
    }
    // Only idle copies are in the container, so those handed out live on. If one is pushed later,
    // TakeContainer makes a new container for the id.
    for (const engine::Ref<engine::SceneObject>& idle : *container) {
        engine::Destroy(idle.Get());
    }
    // Removal comes after the loop because it discards the list of idle copies; `container` must
    // not be used from here on.
    pool.Remove(poolId);
    return true;
}

bool PoolManager::RemoveContainer(PoolObject* original) {
    return original != nullptr && RemoveContainer(original->GetPoolObjectID());
}

bool PoolManager::ContainsContainer(const std::string& poolId) const {
    return pool.ContainsKey(poolId);
}

bool PoolManager::ContainsContainer(PoolObject* original) const {
    return original != nullptr && ContainsContainer(original->GetPoolObjectID());
}

PoolContainer* PoolManager::GetPoolContainer(const std::string& poolId) {
    return pool.Find(poolId);
}

PoolContainer* PoolManager::GetPoolContainer(PoolObject* original) {
    return original != nullptr ? GetPoolContainer(original->GetPoolObjectID()) : nullptr;
}

PoolContainer& PoolManager::TakeContainer(PoolObject& original) {
    const std::string& poolId = original.GetPoolObjectID();
    if (PoolContainer* existing = pool.Find(poolId)) {
        return *existing;
    }
    pool.Add(poolId, PoolContainer(&original, Allocator::Free, 1));
    // The container was handed over to the table, so a second lookup is needed to return the
    // stored one, which callers then change in place.
    return *pool.Find(poolId);
}

void PoolManager::Register() {
    engine::TypeBuilder<PoolManager>("PoolManager")
        .Base<engine::Component>()
        .Field("pool", &PoolManager::pool);
}

} // namespace VeltraFPSRuntime
