#pragma once

#include "engine/core/ObjectId.h"

#include <string>
#include <unordered_map>
#include <vector>

namespace engine {
class Object;
class Scene;
class SceneObject;
} // namespace engine

namespace engine::detail {

/// Copies `original`'s hierarchy into `scene`, root inactive so no hook runs yet; descendants take
/// their originals' active flags. `mapping` receives original id -> copy for objects, transforms and
/// components.
SceneObject* CopyHierarchy(const SceneObject& original, Scene& scene,
                           std::unordered_map<ObjectId, Object*>& mapping,
                           std::vector<std::string>& problems);

} // namespace engine::detail
