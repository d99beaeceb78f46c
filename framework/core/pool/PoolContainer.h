#pragma once

#include "engine/core/Ref.h"
#include "framework/core/StackSceneObject.h"
#include "framework/core/pool/PoolContainerBase.h"

namespace engine {
class SceneObject;
}

namespace VeltraFPSRuntime {

class PoolObject;

/// The idle copies of one template, last returned on top, and the policy for an empty stack.
class PoolContainer : public PoolContainerBase {
public:
    using const_iterator = Serialization::Collections::StackSceneObject::const_iterator;

    PoolContainer() = default;

    /// Allocator Dynamic, capacity 1.
    explicit PoolContainer(PoolObject* originalObject);

    PoolContainer(PoolObject* originalObject, Allocator allocatorValue, int capacityValue);

    /// Keeps `value` for reuse, deactivated; destroys it when the stack already holds `capacity` copies.
    /// None, and an object already in the stack, are ignored.
    virtual void Push(engine::SceneObject* value);

    /// The top copy, activated (a fresh copy when the one kept was destroyed meanwhile); on an empty stack
    /// what the allocator says: a new copy (Free, Dynamic) or none (Fixed).
    virtual engine::SceneObject* Pop();

    /// The top copy without removing it; false and none when the stack is empty.
    virtual bool TryPeek(engine::SceneObject*& value) const;

    /// Sets the policy and the capacity, then destroys the surplus from the top of the stack or fills it
    /// with new idle copies up to `size`. A negative size counts as 0.
    virtual void Reallocate(Allocator value, int size);

    int GetLength() const override { return objectsStack.Count(); }

    /// The most copies the stack keeps.
    int GetSize() const { return capacity; }

    Allocator GetAllocator() const { return allocator; }

    /// The template; null once it has been destroyed.
    PoolObject* GetOriginal() const { return original.Get(); }

    const Serialization::Collections::StackSceneObject& GetObjectsStack() const { return objectsStack; }

    /// The copies in the stack, top first.
    const_iterator begin() const { return objectsStack.begin(); }

    const_iterator end() const { return objectsStack.end(); }

    static void Register();

private:
    /// A copy of the template in its own active state, or null (logged) when the template is gone.
    engine::SceneObject* CreateCopy() const;

    Serialization::Collections::StackSceneObject objectsStack;
    engine::Ref<PoolObject> original;
    Allocator allocator = Allocator::Dynamic;
    int capacity = 1;
};

} // namespace VeltraFPSRuntime
