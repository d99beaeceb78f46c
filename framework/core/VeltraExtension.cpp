/*
 * Independent helpers that each act once, at the moment of the call, on layer masks, transforms,
 * object hierarchies or an animator. They keep no state between calls, so a frozen axis stays put
 * only until something else moves it, and LookAt covers only part of the turn per call.
 */
#include "framework/core/VeltraExtension.h"

#include "engine/anim/Animator.h"
#include "engine/core/Hooks.h"
#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "framework/core/AnimatorState.h"

namespace VeltraFPSRuntime::VeltraExtension {

engine::LayerMask ExcludeLayer(engine::LayerMask mask, int layerToRemove) {
    // Masking with 31 keeps the shift in range, since shifting a 32-bit value by a negative amount
    // or by 32 and more is undefined. Layer 33 therefore clears bit 1.
    return mask & ~(1u << (layerToRemove & 31));
}

bool HasLayer(engine::LayerMask mask, int layer) {
    return (mask & (1u << (layer & 31))) != 0;
}

std::string GenerateID(int length) {
    if (length <= 0) {
        return {};
    }
    const auto wanted = static_cast<std::size_t>(length);
    std::string id;
    while (id.size() < wanted) {
        id += engine::NewGuidText();
    }
    // The cut comes before the hyphens go, so longer ids end up shorter than asked: a length of 10
    // keeps 8 digits, a hyphen and 1 digit, which leaves 9.
    id.resize(wanted);
    std::erase(id, '-');
    return id;
}

void LookAt(engine::Transform& referenes, const engine::Transform& target, float smooth) {
    const engine::Quaternion towards = engine::LookRotation(target.GetPosition() - referenes.GetPosition());
    // The weight is a share of the remaining turn, so repeated calls ease towards the target: a
    // delta time of 0.02 with smooth 5 covers a tenth of it.
    referenes.SetRotation(
        engine::Slerp(referenes.GetRotation(), towards, engine::Time::DeltaTime() * smooth));
}

void FreezeRotation(engine::Transform& referenes, Axis axis, float value) {
    engine::Vector3 euler = referenes.GetLocalEulerAngles();
    // The Axis values double as vector indexes, so their numbers must stay 0, 1 and 2.
    euler[static_cast<int>(axis)] = value;
    referenes.SetLocalEulerAngles(euler);
}

void FreezePosition(engine::Transform& referenes, Axis axis, float value) {
    engine::Vector3 position = referenes.GetLocalPosition();
    position[static_cast<int>(axis)] = value;
    referenes.SetLocalPosition(position);
}

void SetLayer(std::span<engine::SceneObject* const> objects, int layer) {
    for (engine::SceneObject* object : objects) {
        if (object != nullptr) {
            object->SetLayer(layer);
        }
    }
}

void SetLayerRecursively(engine::SceneObject& target, int layer) {
    target.VisitHierarchy(true, [layer](engine::SceneObject& object) {
        object.SetLayer(layer);
        return true;
    });
}

std::string GetPath(const engine::Transform& current) {
    return engine::ObjectPath(current.GetSceneObject());
}

void SetKinematic(engine::Transform& transform, bool value) {
    const std::vector<engine::Rigidbody*> bodies =
        transform.GetSceneObject().GetComponentsInChildren<engine::Rigidbody>(true);
    // Starts at 1 to leave the first body found alone; with one body or none, nothing changes.
    for (std::size_t index = 1; index < bodies.size(); ++index) {
        bodies[index]->SetKinematic(value);
    }
}

void CrossFadeInFixedTime(engine::Animator& animator, const AnimatorState& animatorState) {
    animator.CrossFadeInFixedTime(animatorState.GetNameHash(), animatorState.GetFixedTime(),
                                  animatorState.GetLayer());
}

} // namespace VeltraFPSRuntime::VeltraExtension
