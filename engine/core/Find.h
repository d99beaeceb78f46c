#pragma once

#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"

#include <string_view>
#include <vector>

namespace engine {

/// Lookups over the live scenes (the active scene, then the persistent scene), in scene order.
template <typename T> std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
    std::vector<T*> result;
    for (Scene* scene : SceneManager::LiveScenes()) {
        scene->ForEachObject([&](SceneObject& object) {
            if (includeInactive || object.ActiveInHierarchy()) {
                for (T* match : object.GetComponents<T>()) {
                    result.push_back(match);
                }
            }
            return true;
        });
    }
    return result;
}

template <typename T> T* FindObjectOfType(bool includeInactive = false) {
    T* found = nullptr;
    for (Scene* scene : SceneManager::LiveScenes()) {
        scene->ForEachObject([&](SceneObject& object) {
            if (includeInactive || object.ActiveInHierarchy()) {
                found = object.GetComponent<T>();
            }
            return found == nullptr;
        });
        if (found != nullptr) {
            return found;
        }
    }
    return nullptr;
}

/// First active object with the tag, or null.
SceneObject* FindWithTag(std::string_view tag);
std::vector<SceneObject*> FindObjectsWithTag(std::string_view tag);
/// Object at a path of names from the root, "Root/Child"; inactive objects included.
SceneObject* FindByPath(std::string_view path);
/// First active object with the name, or null.
SceneObject* FindByName(std::string_view name);

} // namespace engine
