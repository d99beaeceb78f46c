/*
 * Builds scenes and copies out lists of raw object pointers; the scene keeps ownership, so an
 * entry dangles once its object is freed.
 */
#include "engine/core/Scene.h"

#include "engine/core/SceneObject.h"

namespace engine {
namespace {
// Starts at 1, so 0, the member's default, is not the first load's id.
std::uint64_t nextLoadId = 1;
}

Scene::Scene(std::string sceneName, int index, SceneKind sceneKind)
    : name(std::move(sceneName)), buildIndex(index), kind(sceneKind), loadId(nextLoadId++) {
}

Scene::~Scene() = default;

std::vector<SceneObject*> Scene::Objects() const {
    std::vector<SceneObject*> result;
    result.reserve(objects.size());
    for (const auto& object : objects) {
        result.push_back(object.get());
    }
    return result;
}

std::vector<SceneObject*> Scene::RootObjects() const {
    std::vector<SceneObject*> result;
    for (const auto& object : objects) {
        if (object->GetTransform().GetParent() == nullptr) {
            result.push_back(object.get());
        }
    }
    return result;
}

} // namespace engine
