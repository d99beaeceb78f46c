#pragma once

#include <string>

namespace engine {

class Component;
class Collider;
class SceneObject;
struct Collision;
struct ControllerHit;

/// Calls component hooks through one guard: an exception is caught, logged with the object's path,
/// and that component is disabled, so one faulty component cannot end the frame.
/// Engine modules (physics, animation, interface) deliver their callbacks through these.
class Hooks {
public:
    static void TriggerEnter(Component& component, Collider& other);
    static void TriggerStay(Component& component, Collider& other);
    static void TriggerExit(Component& component, Collider& other);
    static void CollisionEnter(Component& component, const Collision& collision);
    static void CollisionStay(Component& component, const Collision& collision);
    static void CollisionExit(Component& component, const Collision& collision);
    static void ControllerHit(Component& component, const struct ControllerHit& hit);
    static void AnimatorIK(Component& component, int layer);
    static void GUI(Component& component);
    static void AppPause(Component& component, bool paused);

    /// Runs `body` under the guard for `component`; returns false if it threw.
    template <typename Body> static bool Guarded(Component& component, const char* hook, Body&& body);

    /// Logs the failure of `hook` on `component` and disables it.
    static void Fail(Component& component, const char* hook, const std::string& what);

    // Lifecycle hooks, used by the scene graph and the frame loop.
    static void Create(Component& component);
    static void Enable(Component& component);
    static void Disable(Component& component);
    static void Start(Component& component);
    static void Update(Component& component);
    static void LateUpdate(Component& component);
    static void FixedStep(Component& component);
    static void Destroy(Component& component);
};

/// "Root/Child/Grandchild" for a scene object.
std::string ObjectPath(const SceneObject& object);

template <typename Body> bool Hooks::Guarded(Component& component, const char* hook, Body&& body) {
    try {
        body();
        return true;
    } catch (const std::exception& error) {
        Fail(component, hook, error.what());
    } catch (...) {
        Fail(component, hook, "unknown exception");
    }
    return false;
}

} // namespace engine
