#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Component;
class Object;
class Scene;
class SceneObject;
class Transform;

/// The scene graph's bookkeeping: activation and its hooks, deferred destroy, scene lifetime.
class SceneGraph {
public:
    /// A new object; created inactive, it gets no hooks until activated (loading and copying use this).
    static SceneObject* CreateObject(std::string name, Scene& scene, bool active = true);
    /// Sets the own active flag without running hooks (for objects still being built).
    static void SetActiveFlag(SceneObject& object, bool value);
    static Component* AddComponent(SceneObject& object, std::unique_ptr<Component> component);
    static void SetActive(SceneObject& object, bool value);
    /// Runs creation and enable hooks for everything active below `root` (after a load or a copy).
    static void ActivateHierarchy(SceneObject& root);
    /// Stops the routines of `root`'s hierarchy and runs its disable hooks, before it becomes inactive.
    static void DeactivateHierarchy(SceneObject& root);
    static bool IsLive(const Scene& scene);

    /// Raised whenever an active flag, a parent or a scene's liveness changes; never 0.
    static std::uint64_t HierarchyVersion() { return hierarchyVersion; }

    /// Called by every change of an active flag, a parent or a scene's liveness.
    static void HierarchyChanged() { ++hierarchyVersion; }

    static void SetLive(Scene& scene, bool live);
    /// Moves a root hierarchy into another scene.
    static void MoveToScene(SceneObject& root, Scene& scene);

    static void MarkDestroyed(Object& object);
    static void MarkDestroyed(Object& object, float delaySeconds);
    /// Frees what was marked (step 10 of the frame); timed destroys that came due are marked first.
    static void FlushDestroyed();
    /// Disable and destroy hooks for every object of the scene, then frees them.
    static void UnloadScene(Scene& scene);
    /// First-frame hooks of components enabled since the last call, in scene order.
    static void RunPendingStarts();
    static void ResetPending();
    static void QueueStart(Component& component);

    /// Objects of the live scenes in scene order, for a hook pass.
    static std::vector<SceneObject*> LiveObjects();
    /// The same into `objects` (cleared first), so that a caller can keep one buffer across frames.
    static void LiveObjects(std::vector<SceneObject*>& objects);
    /// Frees destroyed objects that are neither scene objects nor components (assets).
    static void SetForeignDestroyer(std::function<void(Object&)> destroyer);
    /// Detaches `root` and frees the objects of its hierarchy.
    static void Free(SceneObject& root, const std::vector<SceneObject*>& hierarchy);
    static void FreeComponent(Component& component);
    /// Frees a hierarchy that never received hooks (a half-built copy or a broken file's objects).
    static void Discard(SceneObject& root);

private:
    static inline std::uint64_t hierarchyVersion = 1;
};

} // namespace engine
