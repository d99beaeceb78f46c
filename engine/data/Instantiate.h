#pragma once

#include "engine/core/Math.h"

namespace engine {

class SceneObject;
class Transform;
class Scene;

/// Copies a whole hierarchy through reflection: every registered field of every component. References
/// inside the copied hierarchy are remapped to the copy, references outside it are kept. The copy takes
/// the template's active state and, when active, its creation and enable hooks run before this returns.
/// The copy goes into `parent`'s scene, else the active scene.
SceneObject* Instantiate(const SceneObject& original, Transform* parent = nullptr);
SceneObject* Instantiate(const SceneObject& original, const Vector3& position, const Quaternion& rotation,
                         Transform* parent = nullptr);

} // namespace engine
