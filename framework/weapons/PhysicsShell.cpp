/*
 * Holds what the pooled projectiles share: finding their components, dealing damage and impulse,
 * and passing hits on to the reflected event lists. Subclasses decide when a hit happens and own
 * the any-hit callback list; this base reaches that list through the virtual subscribe method.
 */
#include "framework/weapons/PhysicsShell.h"

#include "engine/core/SceneObject.h"
#include "engine/data/Reflection.h"
#include "framework/health/HealthComponent.h"

namespace VeltraFPSRuntime {

void PhysicsShell::OnCreate() {
    PoolObject::OnCreate();
    shellRigidbody = GetComponent<engine::Rigidbody>();
    shellCollider = GetComponent<engine::Collider>();
    audioSource = GetComponent<engine::AudioSource>();
    // A pooled body keeps its state between uses, so the speed of the last flight is cleared
    // before it goes back.
    OnBeforePushCallback().Add([this] {
        if (engine::Rigidbody* body = shellRigidbody.Get()) {
            body->SetVelocity({0.0f, 0.0f, 0.0f});
        }
    });
    // Dispatches to the subclass's list, which already exists because this runs in OnCreate and
    // not in the constructor. A hit without a transform is sent as an empty id.
    SubscribeOnAnyHitCallback([this](engine::Transform* other) {
        onAnyHitEvent.Invoke(engine::Value(other != nullptr ? other->GetInstanceId() : engine::ObjectId{}));
    });
    // No null test here: SendDamage raises this callback after it has ruled out a null transform.
    OnHealthHitCallback.Add(
        [this](engine::Transform* other) { onHealthHitEvent.Invoke(engine::Value(other->GetInstanceId())); });
}

void PhysicsShell::SendDamage(engine::Transform* other, int damage) {
    if (other == nullptr) {
        return;
    }
    if (auto* health = other->GetSceneObject().GetComponent<HealthComponent>()) {
        health->TakeDamage(damage);
        OnHealthHitCallback.Raise(other);
    }
}

void PhysicsShell::SendImpulse(engine::Transform* other, float impulse) {
    if (other == nullptr) {
        return;
    }
    if (auto* body = other->GetSceneObject().GetComponent<engine::Rigidbody>()) {
        // A forward of (0, 0, 1) and an impulse of 5 give (0, 0, 5), whatever the shell's speed.
        body->AddForce(GetTransform().Forward() * impulse, engine::ForceMode::Impulse);
    }
}

void PhysicsShell::Register() {
    engine::TypeBuilder<PhysicsShell>("PhysicsShell")
        .Base<PoolObject>()
        .Field("shellItem", &PhysicsShell::shellItem)
        .Field("onAnyHitEvent", &PhysicsShell::onAnyHitEvent)
        .Field("onHealthHitEvent", &PhysicsShell::onHealthHitEvent);
}

} // namespace VeltraFPSRuntime
