#pragma once

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

#include <functional>
#include <memory>
#include <string_view>
#include <vector>

namespace engine {

class SceneObject;
class Transform;
class Collider;
struct Collision;
struct ControllerHit;

/// A behaviour attached to a scene object. The engine calls its hooks; see Engine.h for the frame order.
/// Frame, late-frame and physics-step hooks reach enabled components of active objects only; trigger
/// and collision callbacks reach disabled components too (receivers test their own flag).
class Component : public Object {
public:
    Component();
    ~Component() override;

    SceneObject& GetSceneObject() const { return *owner; }

    Transform& GetTransform() const;

    bool IsEnabled() const { return enabled; }

    /// Runs the enable or disable hook when the change makes the component active or inactive.
    void SetEnabled(bool value);

    /// Enabled, and its scene object is active in the hierarchy.
    bool IsActiveAndEnabled() const;

    /// Starts a routine on this component: it runs at once, inside this call, up to its first wait.
    /// Refused (null handle, warning) when the scene object is inactive.
    RoutineHandle StartRoutine(Routine routine);
    /// Stops a routine started on this component and the routine it is waiting on. Safe from inside it.
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();

    /// Calls the registered operation `operation` (no argument) on this component after `delaySeconds`
    /// of scaled time. Calls pending on a destroyed component are dropped.
    void Invoke(std::string_view operation, float delaySeconds);
    void CancelInvoke(std::string_view operation);
    void CancelInvoke();
    bool IsInvoking(std::string_view operation) const;

    /// First component of type T (class, base class or interface) on this component's object.
    template <typename T> T* GetComponent() const {
        for (const auto& component : OwnerComponents()) {
            if (auto* match = dynamic_cast<T*>(component.get())) {
                return match;
            }
        }
        return nullptr;
    }

    template <typename T> std::vector<T*> GetComponents() const {
        std::vector<T*> result;
        for (const auto& component : OwnerComponents()) {
            if (auto* match = dynamic_cast<T*>(component.get())) {
                result.push_back(match);
            }
        }
        return result;
    }

    /// Depth first over the object and its descendants; inactive objects skipped unless asked.
    template <typename T> T* GetComponentInChildren(bool includeInactive = false) const {
        T* found = nullptr;
        VisitComponentsInChildren(includeInactive, [&found](Component& component) {
            found = dynamic_cast<T*>(&component);
            return found == nullptr;
        });
        return found;
    }

    /// The object, then its ancestors.
    template <typename T> T* GetComponentInParent() const {
        T* found = nullptr;
        VisitComponentsInParent([&found](Component& component) {
            found = dynamic_cast<T*>(&component);
            return found == nullptr;
        });
        return found;
    }

    /// Whether the first-frame hook has run.
    bool HasStarted() const { return started; }

    /// Whether the creation hook has run.
    bool HasBeenCreated() const { return created; }

protected:
    /// Creation hook: the first time the scene object is active in the hierarchy.
    virtual void OnCreate() {}

    virtual void OnEnable() {}

    virtual void OnDisable() {}

    /// First-frame hook: once, before the first frame hook.
    virtual void OnStart() {}

    virtual void OnUpdate() {}

    virtual void OnLateUpdate() {}

    virtual void OnFixedStep() {}

    virtual void OnDestroy() {}

    virtual void OnTriggerEnter(Collider& /*other*/) {}

    virtual void OnTriggerStay(Collider& /*other*/) {}

    virtual void OnTriggerExit(Collider& /*other*/) {}

    virtual void OnCollisionEnter(const Collision& /*collision*/) {}

    virtual void OnCollisionStay(const Collision& /*collision*/) {}

    virtual void OnCollisionExit(const Collision& /*collision*/) {}

    /// The character mover on this object touched a collider while moving (called inside Move).
    virtual void OnControllerHit(const ControllerHit& /*hit*/) {}

    /// The animator's IK pass on `layer`.
    virtual void OnAnimatorIK(int /*layer*/) {}

    /// Immediate-mode GUI pass (runs twice per frame: layout, then repaint).
    virtual void OnGUI() {}

    virtual void OnAppPause(bool /*paused*/) {}

private:
    const std::vector<std::unique_ptr<Component>>& OwnerComponents() const;
    /// Calls `visit` on each component of the hierarchy below the owner (or up from it) while it returns
    /// true.
    void VisitComponentsInChildren(bool includeInactive, const std::function<bool(Component&)>& visit) const;
    void VisitComponentsInParent(const std::function<bool(Component&)>& visit) const;

    friend class SceneObject;
    friend class Hooks;
    friend class SceneGraph;
    SceneObject* owner = nullptr;
    bool enabled = true;
    bool created = false;
    bool started = false;
    bool activeState = false; // enable hook has run and disable has not
};

} // namespace engine
