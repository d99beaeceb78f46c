/*
 * Wraps each component hook in Guarded, so that an exception ends in Fail, which logs it and
 * disables the component. The lifecycle hooks also maintain the created, started and activeState
 * flags, and set them before the user code runs so that they hold even if it throws or calls back
 * into the engine. Apart from Enable and Disable, the wrappers test no flags, so the caller
 * chooses which components to reach.
 */
#include "engine/core/Hooks.h"

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/detail/SceneGraph.h"

#include <fmt/format.h>

namespace engine {

// Walks up the parents and prepends each name: "Grandchild", then "Child/Grandchild", then
// "Root/Child/Grandchild".
std::string ObjectPath(const SceneObject& object) {
    std::string path = object.GetName();
    for (const Transform* parent = object.GetTransform().GetParent(); parent != nullptr;
         parent = parent->GetParent()) {
        path = parent->GetSceneObject().GetName() + "/" + path;
    }
    return path;
}

void Hooks::Fail(Component& component, const char* hook, const std::string& what) {
    // A component without an owner has no path, so its own name is logged instead.
    const std::string path = component.owner != nullptr ? ObjectPath(*component.owner) : component.GetName();
    const auto* type = component.TypeName().data();
    Log::Error(fmt::format("{} ({}): {} failed: {}; the component is disabled", path, type, hook, what));
    // Comes after the logging because disabling can run the disable hook, which may fail and log
    // in turn; the original error then appears first.
    component.SetEnabled(false);
}

void Hooks::Create(Component& component) {
    component.created = true;
    Guarded(component, "creation hook", [&] { component.OnCreate(); });
}

// Repeated calls do nothing until Disable has run, so enable and disable hooks stay paired.
void Hooks::Enable(Component& component) {
    if (component.activeState) {
        return;
    }
    // Set before OnEnable, so a disable triggered from inside that hook, or by its failure, finds
    // the component active and runs the disable hook.
    component.activeState = true;
    // Only a component whose first-frame hook has not run is queued; enabling it again later does
    // not repeat OnStart.
    if (!component.started) {
        SceneGraph::QueueStart(component);
    }
    Guarded(component, "enable hook", [&] { component.OnEnable(); });
}

void Hooks::Disable(Component& component) {
    if (!component.activeState) {
        return;
    }
    // Cleared before OnDisable, so if that hook throws, a further disable returns at the check
    // above instead of running it again.
    component.activeState = false;
    Guarded(component, "disable hook", [&] { component.OnDisable(); });
}

void Hooks::Start(Component& component) {
    // Set even if OnStart throws, so the hook is not retried when the component is enabled again.
    component.started = true;
    Guarded(component, "first-frame hook", [&] { component.OnStart(); });
}

void Hooks::Update(Component& component) {
    Guarded(component, "frame hook", [&] { component.OnUpdate(); });
}

void Hooks::LateUpdate(Component& component) {
    Guarded(component, "late-frame hook", [&] { component.OnLateUpdate(); });
}

void Hooks::FixedStep(Component& component) {
    Guarded(component, "physics-step hook", [&] { component.OnFixedStep(); });
}

void Hooks::Destroy(Component& component) {
    Guarded(component, "destroy hook", [&] { component.OnDestroy(); });
}

void Hooks::TriggerEnter(Component& component, Collider& other) {
    Guarded(component, "trigger enter", [&] { component.OnTriggerEnter(other); });
}

void Hooks::TriggerStay(Component& component, Collider& other) {
    Guarded(component, "trigger stay", [&] { component.OnTriggerStay(other); });
}

void Hooks::TriggerExit(Component& component, Collider& other) {
    Guarded(component, "trigger exit", [&] { component.OnTriggerExit(other); });
}

void Hooks::CollisionEnter(Component& component, const Collision& collision) {
    Guarded(component, "collision enter", [&] { component.OnCollisionEnter(collision); });
}

void Hooks::CollisionStay(Component& component, const Collision& collision) {
    Guarded(component, "collision stay", [&] { component.OnCollisionStay(collision); });
}

void Hooks::CollisionExit(Component& component, const Collision& collision) {
    Guarded(component, "collision exit", [&] { component.OnCollisionExit(collision); });
}

void Hooks::ControllerHit(Component& component, const struct ControllerHit& hit) {
    Guarded(component, "mover hit", [&] { component.OnControllerHit(hit); });
}

void Hooks::AnimatorIK(Component& component, int layer) {
    Guarded(component, "IK pass", [&] { component.OnAnimatorIK(layer); });
}

void Hooks::GUI(Component& component) {
    Guarded(component, "GUI pass", [&] { component.OnGUI(); });
}

void Hooks::AppPause(Component& component, bool paused) {
    Guarded(component, "app pause", [&] { component.OnAppPause(paused); });
}

} // namespace engine
