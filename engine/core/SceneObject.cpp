#include "engine/core/SceneObject.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/detail/SceneGraph.h"

#include <fmt/format.h>

namespace engine {
namespace {
std::uint64_t nextSequence = 1;
}

SceneObject* SceneObject::Create(std::string name, Scene* scene) {
    return SceneGraph::CreateObject(std::move(name), scene != nullptr ? *scene : SceneManager::ActiveScene());
}

SceneObject::SceneObject(std::string objectName, Scene* owningScene)
    : scene(owningScene), sequence(nextSequence++) {
    SetName(std::move(objectName));
}

SceneObject::~SceneObject() = default;

void SceneObject::SetLayer(int value) {
    if (value < 0 || value > 31) {
        Log::Error(fmt::format("{}: layer {} is outside 0-31", GetName(), value));
        return;
    }
    layer = value;
}

bool SceneObject::ActiveInHierarchy() const {
    // Remembered until any active flag, parent or scene liveness changes: the frame's passes ask this of
    // every object, and walking up each one's parents made that cost grow with the depth.
    const std::uint64_t version = SceneGraph::HierarchyVersion();
    if (activeVersion == version) {
        return activeInHierarchy;
    }
    bool active = activeSelf && scene != nullptr && SceneGraph::IsLive(*scene);
    if (active) {
        if (const Transform* parent = transform->GetParent()) {
            active = parent->GetSceneObject().ActiveInHierarchy();
        }
    }
    activeInHierarchy = active;
    activeVersion = version;
    return active;
}

void SceneObject::SetActive(bool value) {
    SceneGraph::SetActive(*this, value);
}

Component* SceneObject::AddComponent(std::unique_ptr<Component> component) {
    return SceneGraph::AddComponent(*this, std::move(component));
}

} // namespace engine
