/*
 * Runs a pooled cartridge case: creation caches its components and turns off contact with the
 * player, Throw launches it, and later collisions may sound. Pooling behaviour comes from
 * PoolObject, whose own creation step runs first.
 */
#include "framework/weapons/BulletShell.h"

#include "engine/core/Find.h"
#include "engine/core/SceneObject.h"
#include "engine/data/Reflection.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "framework/core/TNC.h"

namespace VeltraFPSRuntime {

void BulletShell::OnCreate() {
    PoolObject::OnCreate();
    audioSource = GetComponent<engine::AudioSource>();
    rigidbody = GetComponent<engine::Rigidbody>();
    engine::Collider* own = GetComponent<engine::Collider>();
    engine::SceneObject* player = engine::FindWithTag(TNC::Player);
    engine::Collider* playerCollider = player != nullptr ? player->GetComponent<engine::Collider>() : nullptr;
    // Set once at creation, so the player must already be in the scene with a collider; without
    // either collider the step is skipped.
    if (own != nullptr && playerCollider != nullptr) {
        engine::Physics::IgnoreCollision(*own, *playerCollider);
    }
}

void BulletShell::OnCollisionEnter(const engine::Collision& collision) {
    // Collision callbacks reach disabled components too.
    if (!IsEnabled()) {
        return;
    }
    engine::AudioSource* source = audioSource.Get();
    engine::AudioClip* clip = sound.Get();
    const engine::Vector3& velocity = collision.relativeVelocity;
    const float squaredSpeed = velocity.x * velocity.x + velocity.y * velocity.y + velocity.z * velocity.z;
    // The threshold is compared with the squared speed, which saves a square root. At the default
    // 2, a velocity of (1, 1, 0) just reaches it, about 1.41 m/s.
    if (source != nullptr && clip != nullptr && squaredSpeed >= relativeVelocity) {
        source->PlayOneShot(clip);
    }
}

void BulletShell::Throw(const engine::Vector3& direction, float force) {
    if (engine::Rigidbody* body = rigidbody.Get()) {
        const engine::Vector3 push = direction * force;
        body->AddForce(push, engine::ForceMode::Impulse);
        // The same vector serves as torque, so the spin axis lies along the throw direction.
        body->AddTorque(push, engine::ForceMode::Impulse);
    }
}

void BulletShell::Register() {
    engine::TypeBuilder<BulletShell>("BulletShell")
        .Base<PoolObject>()
        .Field("sound", &BulletShell::sound)
        .Field("relativeVelocity", &BulletShell::relativeVelocity);
}

} // namespace VeltraFPSRuntime
