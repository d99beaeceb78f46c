#pragma once

#include "engine/core/Math.h"
#include "framework/core/Singleton.h"
#include "framework/core/pool/DictionaryStringToPoolContainer.h"
#include "framework/core/pool/PoolContainer.h"

#include <string>

namespace engine {
class SceneObject;
class Transform;
} // namespace engine

namespace VeltraFPSRuntime {

class PoolObject;

/// The process-wide pool: one container per template, keyed by the template's pool id. Reach it through
/// `PoolManager::Instance()`. A `original` argument is the template's PoolObject; null is ignored.
class PoolManager : public Singleton<PoolManager> {
public:
    using Allocator = PoolContainerBase::Allocator;

    /// Registers a container of `capacity` idle copies, parented under a "<pool id> [Container]" object below
    /// the manager. A pool id that already has a container is a configuration error: logged, nothing made.
    void InstantiateContainer(PoolObject* original, Allocator allocator, int capacity);

    /// A copy from the template's container (made with Free and capacity 1 when there is none); null
    /// when the template is null or a Fixed container is empty.
    engine::SceneObject* CreateOrPop(PoolObject* original);

    /// As above, the copy placed at a world position and rotation.
    engine::SceneObject* CreateOrPop(PoolObject* original, const engine::Vector3& position,
                                     const engine::Quaternion& rotation);

    /// As above, then parented to `parent` (keeping its world pose); a null parent leaves it where it is.
    engine::SceneObject* CreateOrPop(PoolObject* original, const engine::Vector3& position,
                                     const engine::Quaternion& rotation, engine::Transform* parent);

    /// Pop of an existing container; null, creating nothing, when there is none.
    engine::SceneObject* Pop(const std::string& poolId);
    engine::SceneObject* Pop(PoolObject* original);

    /// Returns `value`'s object to its container (made with Free and capacity 1 when there is none), then
    /// parents it to the manager.
    void Push(PoolObject* value);

    /// The top idle copy of a container; false and null when there is no container or it is empty.
    bool TryPeek(const std::string& poolId, engine::SceneObject*& value);
    bool TryPeek(PoolObject* original, engine::SceneObject*& value);

    /// Reallocate of the container, when there is one.
    void ReallocateContainer(const std::string& poolId, Allocator allocator, int capacity);
    void ReallocateContainer(PoolObject* original, Allocator allocator, int capacity);

    /// Destroys the idle copies of the container and forgets it; false when there is none.
    bool RemoveContainer(const std::string& poolId);
    bool RemoveContainer(PoolObject* original);

    bool ContainsContainer(const std::string& poolId) const;
    bool ContainsContainer(PoolObject* original) const;

    /// The container, or null; valid until it is removed.
    PoolContainer* GetPoolContainer(const std::string& poolId);
    PoolContainer* GetPoolContainer(PoolObject* original);

    const Serialization::Collections::DictionaryStringToPoolContainer& GetPool() const { return pool; }

    int ContainerCount() const { return pool.Count(); }

    static void Register();

protected:
    void SetPool(Serialization::Collections::DictionaryStringToPoolContainer value) {
        pool = std::move(value);
    }

private:
    /// The container of `original`'s pool id, made with Free and capacity 1 (template `original`) when
    /// missing.
    PoolContainer& TakeContainer(PoolObject& original);

    Serialization::Collections::DictionaryStringToPoolContainer pool;
};

} // namespace VeltraFPSRuntime
