/*
 * Searches the live scenes in order by tag, name or path, with a linear scan on each call and no
 * cached index. The tag and name searches skip objects inactive in the hierarchy, while the path
 * search does not test activity. Single lookups return the first match as a borrowed pointer, or
 * null.
 */
#include "engine/core/Find.h"

namespace engine {

SceneObject* FindWithTag(std::string_view tag) {
    for (Scene* scene : SceneManager::LiveScenes()) {
        for (SceneObject* object : scene->Objects()) {
            if (object->CompareTag(tag) && object->ActiveInHierarchy()) {
                return object;
            }
        }
    }
    return nullptr;
}

std::vector<SceneObject*> FindObjectsWithTag(std::string_view tag) {
    std::vector<SceneObject*> result;
    for (Scene* scene : SceneManager::LiveScenes()) {
        for (SceneObject* object : scene->Objects()) {
            if (object->CompareTag(tag) && object->ActiveInHierarchy()) {
                result.push_back(object);
            }
        }
    }
    return result;
}

SceneObject* FindByPath(std::string_view path) {
    // "Root/Arm/Hand" splits into the root name "Root" and the rest "Arm/Hand", which is looked up
    // from that root's transform. Without a slash the whole path is the root name.
    const auto slash = path.find('/');
    const std::string_view rootName = path.substr(0, slash);
    for (Scene* scene : SceneManager::LiveScenes()) {
        for (SceneObject* root : scene->RootObjects()) {
            if (root->GetName() != rootName) {
                continue;
            }
            if (slash == std::string_view::npos) {
                return root;
            }
            // A miss here does not end the search: roots may share a name, so the next one is
            // tried.
            if (Transform* found = root->GetTransform().Find(path.substr(slash + 1))) {
                return &found->GetSceneObject();
            }
        }
    }
    return nullptr;
}

SceneObject* FindByName(std::string_view name) {
    for (Scene* scene : SceneManager::LiveScenes()) {
        for (SceneObject* object : scene->Objects()) {
            if (object->GetName() == name && object->ActiveInHierarchy()) {
                return object;
            }
        }
    }
    return nullptr;
}

} // namespace engine
