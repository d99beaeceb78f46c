#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace engine {

class Scene;
class Transform;

/// An entity of the scene graph: name, tag, layer (0-31), active flag, a transform (always the first
/// component) and further components. Owned by its scene.
class SceneObject final : public Object {
public:
    /// Creates an active object in `scene`, or in the active scene when null.
    static SceneObject* Create(std::string name, Scene* scene = nullptr);

    ~SceneObject() override;

    Transform& GetTransform() const { return *transform; }

    Scene* GetScene() const { return scene; }

    const std::string& GetTag() const { return tag; }

    void SetTag(std::string value) { tag = std::move(value); }

    bool CompareTag(std::string_view value) const { return tag == value; }

    int GetLayer() const { return layer; }

    /// Layers outside 0-31 are refused with an error.
    void SetLayer(int value);

    bool ActiveSelf() const { return activeSelf; }

    /// Own flag and every ancestor's; always false for templates (objects of no loaded scene).
    bool ActiveInHierarchy() const;

    /// Runs creation, enable and disable hooks of the hierarchy as its active state changes;
    /// deactivation stops the routines of every component below.
    void SetActive(bool value);

    /// Adds a component; on an active object its creation and enable hooks run inside this call.
    template <typename T> T* AddComponent() {
        static_assert(std::is_base_of_v<Component, T>);
        return static_cast<T*>(AddComponent(std::make_unique<T>()));
    }

    Component* AddComponent(std::unique_ptr<Component> component);

    /// First component of type T (class, base class or interface) on this object.
    template <typename T> T* GetComponent() const {
        for (const auto& component : components) {
            if (auto* match = dynamic_cast<T*>(component.get())) {
                return match;
            }
        }
        return nullptr;
    }

    template <typename T> std::vector<T*> GetComponents() const {
        std::vector<T*> result;
        for (const auto& component : components) {
            if (auto* match = dynamic_cast<T*>(component.get())) {
                result.push_back(match);
            }
        }
        return result;
    }

    /// Depth-first over this object and its descendants; inactive objects skipped unless asked.
    template <typename T> T* GetComponentInChildren(bool includeInactive = false) const {
        T* found = nullptr;
        VisitHierarchy(includeInactive, [&found](SceneObject& object) {
            found = object.GetComponent<T>();
            return found == nullptr;
        });
        return found;
    }

    template <typename T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> result;
        VisitHierarchy(includeInactive, [&result](SceneObject& object) {
            for (const auto& component : object.components) {
                if (auto* match = dynamic_cast<T*>(component.get())) {
                    result.push_back(match);
                }
            }
            return true;
        });
        return result;
    }

    /// This object, then its ancestors.
    template <typename T> T* GetComponentInParent() const;

    const std::vector<std::unique_ptr<Component>>& Components() const { return components; }

    /// Creation order within the process; scene order sorts by it.
    std::uint64_t Sequence() const { return sequence; }

    /// Calls `visit` on this object and each descendant, depth first, while it returns true.
    template <typename Visit> bool VisitHierarchy(bool includeInactive, Visit&& visit) const;

private:
    friend class Scene;
    friend class SceneGraph;
    friend class Transform;
    SceneObject(std::string name, Scene* owningScene);

    Transform* transform = nullptr;
    Scene* scene = nullptr;
    std::string tag = "Untagged";
    int layer = 0;
    bool activeSelf = true;
    /// ActiveInHierarchy as of the hierarchy version in `activeVersion` (0: not computed yet).
    mutable bool activeInHierarchy = false;
    mutable std::uint64_t activeVersion = 0;
    std::uint64_t sequence = 0;
    std::vector<std::unique_ptr<Component>> components;
};

} // namespace engine

#include "engine/core/Transform.h"

namespace engine {

template <typename Visit> bool SceneObject::VisitHierarchy(bool includeInactive, Visit&& visit) const {
    if (!includeInactive && !ActiveInHierarchy()) {
        return true;
    }
    auto& self = const_cast<SceneObject&>(*this);
    if (!visit(self)) {
        return false;
    }
    for (Transform* child : transform->Children()) {
        if (!child->GetSceneObject().VisitHierarchy(includeInactive, visit)) {
            return false;
        }
    }
    return true;
}

template <typename T> T* SceneObject::GetComponentInParent() const {
    for (Transform* current = transform; current != nullptr; current = current->GetParent()) {
        if (T* match = current->GetSceneObject().GetComponent<T>()) {
            return match;
        }
    }
    return nullptr;
}

} // namespace engine
