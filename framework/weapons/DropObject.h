#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

#include <cstddef>

namespace VeltraFPSRuntime {

/// The world pickup thrown when a weapon leaves the inventory.
class DropObject {
public:
    DropObject() = default;

    explicit DropObject(engine::SceneObject* dropTemplate) : dropObject(dropTemplate) {}

    DropObject(engine::SceneObject* dropTemplate, float throwForce, engine::AudioClip* sound,
               float throwDistance, const engine::Vector3& eulerRotation)
        : dropObject(dropTemplate), force(throwForce), soundEffect(sound), distance(throwDistance),
          rotation(eulerRotation) {}

    /// Creates the pickup `distance` metres from `origin` along `direction`, pushes and spins it with
    /// direction x `force` as impulses when it has a rigid body, and plays the sound on its audio source.
    /// Returns the pickup, or null without a template.
    engine::SceneObject* InstantiateAndThrow(const engine::Vector3& origin,
                                             const engine::Vector3& direction) const;

    engine::SceneObject* GetDropObject() const { return dropObject.Get(); }

    void SetDropObject(engine::SceneObject* value) { dropObject = value; }

    float GetForce() const { return force; }

    void SetForce(float value) { force = value; }

    engine::AudioClip* GetSoundEffect() const { return soundEffect.Get(); }

    void SetSoundEffect(engine::AudioClip* value) { soundEffect = value; }

    float GetDistance() const { return distance; }

    void SetDistance(float value) { distance = value; }

    const engine::Vector3& GetRotation() const { return rotation; }

    void SetRotation(const engine::Vector3& value) { rotation = value; }

    /// Combines all five fields.
    std::size_t Hash() const;

    /// Only the templates are compared: a record differs from `none` exactly when it has a template.
    friend bool operator==(const DropObject& a, const DropObject& b) {
        return a.dropObject.Id() == b.dropObject.Id();
    }

    /// The all-default record without a template.
    static const DropObject none;

    static void Register();

private:
    engine::Ref<engine::SceneObject> dropObject;
    float force = 25.0f;
    engine::Ref<engine::AudioClip> soundEffect;
    /// Metres from the throw origin.
    float distance = 2.0f;
    /// Euler degrees.
    engine::Vector3 rotation{0.0f, 0.0f, 0.0f};
};

inline const DropObject DropObject::none{};

} // namespace VeltraFPSRuntime
