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
        for (SceneObject* object : scene->Objects()) {
            if (!includeInactive && !object->ActiveInHierarchy()) {
                continue;
            }
            for (T* match : object->GetComponents<T>()) {
                result.push_back(match);
            }
        }
    }
    return result;
}

template <typename T> T* FindObjectOfType(bool includeInactive = false) {
    for (Scene* scene : SceneManager::LiveScenes()) {
        for (SceneObject* object : scene->Objects()) {
            if (!includeInactive && !object->ActiveInHierarchy()) {
                continue;
            }
            if (T* match = object->GetComponent<T>()) {
                return match;
            }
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
