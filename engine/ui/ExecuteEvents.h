#pragma once

#include "engine/core/Hooks.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"

namespace engine::ExecuteEvents {

/// Whether `object` has an enabled component implementing `Handler` (and is active).
template <typename Handler> bool CanHandle(const SceneObject& object) {
    if (!object.ActiveInHierarchy()) {
        return false;
    }
    for (const auto& component : object.Components()) {
        if (component->IsEnabled() && dynamic_cast<Handler*>(component.get()) != nullptr) {
            return true;
        }
    }
    return false;
}

/// `start` or its nearest ancestor that can handle `Handler`, or null.
template <typename Handler> SceneObject* GetEventHandler(SceneObject* start) {
    for (SceneObject* object = start; object != nullptr;) {
        if (CanHandle<Handler>(*object)) {
            return object;
        }
        Transform* parent = object->GetTransform().GetParent();
        object = parent != nullptr ? &parent->GetSceneObject() : nullptr;
    }
    return nullptr;
}

/// Calls `call(handler)` on every enabled `Handler` component of `target`, each under the hook guard
/// (`hookName` is logged with a failure). Returns whether any was called.
template <typename Handler, typename Call>
bool Execute(SceneObject* target, const char* hookName, Call&& call) {
    if (target == nullptr || !target->ActiveInHierarchy()) {
        return false;
    }
    bool called = false;
    const std::size_t count = target->Components().size();
    for (std::size_t index = 0; index < count && index < target->Components().size(); ++index) {
        Component& component = *target->Components()[index];
        auto* handler = dynamic_cast<Handler*>(&component);
        if (handler == nullptr || !component.IsEnabled() || !target->ActiveInHierarchy()) {
            continue;
        }
        Hooks::Guarded(component, hookName, [&] { call(*handler); });
        called = true;
    }
    return called;
}

/// Sends to the first object from `start` upwards that handles `Handler`; returns it, or null.
template <typename Handler, typename Call>
SceneObject* ExecuteHierarchy(SceneObject* start, const char* hookName, Call&& call) {
    SceneObject* target = GetEventHandler<Handler>(start);
    if (target != nullptr) {
        Execute<Handler>(target, hookName, call);
    }
    return target;
}

} // namespace engine::ExecuteEvents
