#pragma once

#include "engine/core/Layers.h"

#include <span>
#include <string>

namespace engine {
class Animator;
class SceneObject;
class Transform;
} // namespace engine

namespace VeltraFPSRuntime {
class AnimatorState;
}

/// Scene, layer and identifier helpers of the framework.
namespace VeltraFPSRuntime::VeltraExtension {

enum class Axis { X = 0, Y = 1, Z = 2 };

/// `mask` without the bit of `layerToRemove` (taken modulo 32).
engine::LayerMask ExcludeLayer(engine::LayerMask mask, int layerToRemove);
/// Whether the bit of `layer` (taken modulo 32) is set in `mask`.
bool HasLayer(engine::LayerMask mask, int layer);

/// Random lowercase hexadecimal digits: GUID texts are joined up to `length` characters, cut there, and
/// their hyphens removed afterwards, so 32 gives 28 digits and 7 gives 7.
std::string GenerateID(int length);

/// Turns `referenes` towards `target` by a spherical step of the frame's delta time times `smooth`.
void LookAt(engine::Transform& referenes, const engine::Transform& target, float smooth);
/// Sets one local Euler angle (degrees), keeping the other two.
void FreezeRotation(engine::Transform& referenes, Axis axis, float value);
/// Sets one component of the local position.
void FreezePosition(engine::Transform& referenes, Axis axis, float value);

/// Sets the layer of every object of the list; null entries are skipped.
void SetLayer(std::span<engine::SceneObject* const> objects, int layer);
/// Sets the layer of `target` and of all its descendants.
void SetLayerRecursively(engine::SceneObject& target, int layer);

/// The names from the root down to `current`, joined by "/".
std::string GetPath(const engine::Transform& current);

/// Sets the kinematic flag of every rigid body in `transform` and its children, except the first one
/// found (the transform's own body when it has one).
void SetKinematic(engine::Transform& transform, bool value);

/// Asks the animator to cross-fade to the state's hash over its fixed time on its layer.
void CrossFadeInFixedTime(engine::Animator& animator, const AnimatorState& animatorState);

} // namespace VeltraFPSRuntime::VeltraExtension
