/*
 * Creates a weapon's pickup in the world and throws it: the template is instantiated ahead of the
 * origin, then pushed, spun and given its sound where it has the components for that. Hashing and
 * reflection of the same five fields follow.
 */
#include "framework/weapons/DropObject.h"

#include "engine/audio/AudioSource.h"
#include "engine/data/Instantiate.h"
#include "engine/data/Reflection.h"
#include "engine/physics/Rigidbody.h"

#include <functional>

namespace VeltraFPSRuntime {

namespace {

void Combine(std::size_t& seed, std::size_t value) {
    // The shifted seed is mixed in as well, so the order of the calls matters: swapping rotation.x
    // and rotation.y normally changes the hash.
    seed ^= value + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2);
}

} // namespace

engine::SceneObject* DropObject::InstantiateAndThrow(const engine::Vector3& origin,
                                                     const engine::Vector3& direction) const {
    engine::SceneObject* original = dropObject.Get();
    if (original == nullptr) {
        return nullptr;
    }
    engine::SceneObject* instance =
        engine::Instantiate(*original, origin + direction * distance, engine::EulerToRotation(rotation));
    if (instance == nullptr) {
        return nullptr;
    }
    // The body is optional: without one the pickup simply stays where it was created and is still
    // returned.
    if (auto* body = instance->GetComponent<engine::Rigidbody>()) {
        const engine::Vector3 push = direction * force;
        body->AddForce(push, engine::ForceMode::Impulse);
        body->AddTorque(push, engine::ForceMode::Impulse);
    }
    engine::AudioClip* sound = soundEffect.Get();
    if (auto* source = instance->GetComponent<engine::AudioSource>(); source != nullptr && sound != nullptr) {
        source->PlayOneShot(sound);
    }
    return instance;
}

std::size_t DropObject::Hash() const {
    std::size_t seed = std::hash<std::uint64_t>{}(dropObject.Id().value);
    Combine(seed, std::hash<float>{}(force));
    Combine(seed, std::hash<std::uint64_t>{}(soundEffect.Id().value));
    Combine(seed, std::hash<float>{}(distance));
    Combine(seed, std::hash<float>{}(rotation.x));
    Combine(seed, std::hash<float>{}(rotation.y));
    Combine(seed, std::hash<float>{}(rotation.z));
    return seed;
}

void DropObject::Register() {
    engine::TypeBuilder<DropObject>("DropObject")
        .Field("dropObject", &DropObject::dropObject)
        .Field("force", &DropObject::force)
        .Field("soundEffect", &DropObject::soundEffect)
        .Field("distance", &DropObject::distance)
        .Field("rotation", &DropObject::rotation);
}

} // namespace VeltraFPSRuntime
