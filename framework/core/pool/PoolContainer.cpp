/*
 * Hands out and takes back copies of one template, keeping the idle ones deactivated on a stack.
 * Pop reuses the top copy and consults the allocator only when the stack is empty, while Push
 * stores a returned copy or destroys it when the stack is full. The capacity limits idle copies,
 * not the copies in use.
 */
#include "framework/core/pool/PoolContainer.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/data/Instantiate.h"
#include "engine/data/Reflection.h"
#include "framework/core/pool/PoolObject.h"

#include <algorithm>

#include <optional>

namespace VeltraFPSRuntime {

PoolContainer::PoolContainer(PoolObject* originalObject)
    : PoolContainer(originalObject, Allocator::Dynamic, 1) {
}

PoolContainer::PoolContainer(PoolObject* originalObject, Allocator allocatorValue, int capacityValue)
    : original(originalObject), allocator(allocatorValue), capacity(capacityValue) {
}

void PoolContainer::Push(engine::SceneObject* value) {
    if (value == nullptr) {
        return;
    }
    const engine::Ref<engine::SceneObject> kept(value);
    // A copy returned twice would later be handed out twice.
    if (objectsStack.Contains(kept)) {
        return;
    }
    if (objectsStack.Count() >= capacity) {
        engine::Destroy(value);
        return;
    }
    value->SetActive(false);
    objectsStack.Push(kept);
}

engine::SceneObject* PoolContainer::Pop() {
    if (std::optional<engine::Ref<engine::SceneObject>> top = objectsStack.Pop()) {
        engine::SceneObject* object = top->Get();
        // A kept copy can be destroyed while it lies idle. Its replacement is made under any
        // allocator, even Fixed, and leaves the capacity unchanged.
        if (object == nullptr || object->IsDestroyMarked()) {
            object = CreateCopy();
        }
        if (object != nullptr) {
            object->SetActive(true);
        }
        return object;
    }
    switch (allocator) {
    case Allocator::Free: {
        engine::SceneObject* copy = CreateCopy();
        if (copy != nullptr) {
            // Makes room for the extra copy to come back: with capacity 1 and an empty stack,
            // three calls in a row raise it to 4. A failed copy adds nothing.
            ++capacity;
        }
        return copy;
    }
    case Allocator::Dynamic:
        return CreateCopy();
    case Allocator::Fixed:
        break;
    }
    return nullptr;
}

bool PoolContainer::TryPeek(engine::SceneObject*& value) const {
    const engine::Ref<engine::SceneObject>* top = objectsStack.Peek();
    // The result can be true with a null value, when the top copy has been destroyed; unlike Pop,
    // this makes no replacement.
    value = top != nullptr ? top->Get() : nullptr;
    return top != nullptr;
}

void PoolContainer::Reallocate(Allocator value, int size) {
    if (size < 0) {
        engine::Log::Warning("PoolContainer: cannot reallocate to a negative size; using 0");
    }
    allocator = value;
    // Set before the filling loop, because Push compares against the capacity and would destroy
    // new copies above the old one.
    capacity = std::max(size, 0);
    while (objectsStack.Count() > capacity) {
        if (std::optional<engine::Ref<engine::SceneObject>> surplus = objectsStack.Pop()) {
            engine::Destroy(surplus->Get());
        }
    }
    while (objectsStack.Count() < capacity) {
        engine::SceneObject* copy = CreateCopy();
        // Without a template the count can never reach the capacity, so going on would loop
        // forever.
        if (copy == nullptr) {
            return;
        }
        // Push deactivates the new copy and raises the count by one, which brings the loop to its
        // end.
        Push(copy);
    }
}

engine::SceneObject* PoolContainer::CreateCopy() const {
    const PoolObject* source = original.Get();
    if (source == nullptr) {
        engine::Log::Warning("PoolContainer: the template of this pool has been destroyed; no copy is made");
        return nullptr;
    }
    // Copies the whole scene object that carries the template component, not the component alone.
    return engine::Instantiate(source->GetSceneObject());
}

void PoolContainer::Register() {
    engine::EnumBuilder<Allocator>("PoolContainerBase.Allocator")
        .Value("Free", Allocator::Free)
        .Value("Fixed", Allocator::Fixed)
        .Value("Dynamic", Allocator::Dynamic);
    engine::TypeBuilder<PoolContainer>("PoolContainer")
        .Field("objectsStack", &PoolContainer::objectsStack)
        .Field("original", &PoolContainer::original)
        .Field("allocator", &PoolContainer::allocator)
        .Field("capacity", &PoolContainer::capacity);
}

} // namespace VeltraFPSRuntime
