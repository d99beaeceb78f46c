/*
 * Adds area damage to the bullet's direct hit and keeps the rocket in the scene after the impact.
 * A collision first hurts and pushes the neighbours of the struck object, then goes to the
 * bullet's handler for the direct hit. The any-hit callbacks set up on creation freeze the body
 * and start the explosion, and the before-push callbacks undo both for the next use.
 */
#include "framework/weapons/PhysicsRocket.h"

#include "engine/core/SceneObject.h"
#include "engine/data/Reflection.h"
#include "engine/physics/Physics.h"

namespace VeltraFPSRuntime {

void PhysicsRocket::OnCreate() {
    // Must run first: it adds the push subscription that is removed next.
    PhysicsBullet::OnCreate();
    // A rocket stays where it hit until its lifetime ends.
    OnAnyHitCallback.Remove(GetPushSubscription());
    OnAnyHitCallback.Add([this](engine::Transform*) {
        if (engine::Rigidbody* body = GetShellRigidbody()) {
            body->SetKinematic(true);
        }
    });
    OnAnyHitCallback.Add([this](engine::Transform*) {
        if (engine::Rigidbody* body = GetShellRigidbody()) {
            body->SetVelocity({0.0f, 0.0f, 0.0f});
        }
    });
    OnAnyHitCallback.Add([this](engine::Transform*) {
        if (engine::ParticleSystem* effect = explosionEffect.Get()) {
            effect->GetSceneObject().SetActive(true);
            effect->Play();
        }
    });
    // The same object is used again after its return to the pool, so what a hit changed is reset
    // here. Without this a reused rocket would fly with its explosion showing and a kinematic
    // body, which forces do not move.
    OnBeforePushCallback().Add([this] {
        if (engine::ParticleSystem* effect = explosionEffect.Get()) {
            effect->GetSceneObject().SetActive(false);
        }
    });
    OnBeforePushCallback().Add([this] {
        if (engine::Rigidbody* body = GetShellRigidbody()) {
            body->SetKinematic(false);
        }
    });
}

void PhysicsRocket::OnCollisionEnter(const engine::Collision& collision) {
    // The base handler makes the same test, but too late for the area damage, which is dealt
    // before it is called.
    if (!IsActiveAndEnabled()) {
        return;
    }
    if (engine::Rigidbody* body = GetShellRigidbody()) {
        body->SetVelocity({0.0f, 0.0f, 0.0f});
    }
    engine::Transform* struck = collision.transform.Get();
    if (struck != nullptr) {
        const std::vector<engine::Collider*> inRange = engine::Physics::OverlapSphere(
            struck->GetPosition(), damageRadius, cullingLayer, engine::QueryTriggerInteraction::Ignore);
        for (engine::Collider* collider : inRange) {
            engine::Transform* other = &collider->GetTransform();
            // The struck object is left to the base handler. With an item damage of 40 and the
            // default overlapDamage of 5 it loses 40, not 45, while a neighbour loses 5.
            if (other == struck || collider == GetShellCollider()) {
                continue;
            }
            SendDamage(other, overlapDamage);
            // Neighbours are pushed along the rocket's forward direction, not outward from the
            // centre of the sphere.
            SendImpulse(other, overlapImpulse);
        }
    }
    PhysicsBullet::OnCollisionEnter(collision);
}

void PhysicsRocket::Register() {
    engine::TypeBuilder<PhysicsRocket>("PhysicsRocket")
        .Base<PhysicsBullet>()
        .Field("damageRadius", &PhysicsRocket::damageRadius)
        .Field("overlapDamage", &PhysicsRocket::overlapDamage)
        .Field("overlapImpulse", &PhysicsRocket::overlapImpulse)
        .Field("explosionEffect", &PhysicsRocket::explosionEffect)
        .Field("cullingLayer", &PhysicsRocket::cullingLayer);
}

} // namespace VeltraFPSRuntime
