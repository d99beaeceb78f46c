/*
 * Fires hit-scan shots: each ball casts one ray from a randomly turned fire point, and a hit
 * leaves a decal, deals damage, pushes the struck body and then notifies listeners. Health results
 * go through a list of killed root ids that keeps one death from being announced repeatedly.
 * Creation also forwards the code callbacks to the designer events, which receive instance ids
 * instead of the objects.
 */
#include "framework/weapons/WeaponRayShootingSystem.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/data/Reflection.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "framework/health/IHealth.h"
#include "framework/weapons/Decal.h"

#include <algorithm>

namespace VeltraFPSRuntime {

engine::Ref<WeaponRayShootingSystem> WeaponRayShootingSystem::instance;

namespace {

// Identifying by root makes hits on different parts of one hierarchy share a single kill mark.
std::uint64_t RootId(engine::Transform& other) {
    return other.Root().GetInstanceId().value;
}

} // namespace

void WeaponRayShootingSystem::OnCreate() {
    WeaponShootingSystem::OnCreate();
    // Each new component replaces the previous one here, so the last created wins.
    instance = this;
    OnFireHitCallback.Add(
        [this](const engine::RaycastHit& hit) { onFireHitEvent.Invoke(engine::Value(hit.transform.Id())); });
    OnHealthHitCallback.Add(
        [this](engine::Transform* other) { onHealthHitEvent.Invoke(engine::Value(other->GetInstanceId())); });
    OnHealthKillCallback.Add([this](engine::Transform* other) {
        onHealthKillEvent.Invoke(engine::Value(other->GetInstanceId()));
    });
    markedHealthObjects.clear();
}

void WeaponRayShootingSystem::FireProcessing() {
    const BulletItem* item = bulletItem.Get();
    engine::Transform* point = GetFirePoint();
    if (item == nullptr || point == nullptr) {
        return;
    }
    for (int ball = 0; ball < item->GetBallsNumber(); ++ball) {
        point->SetLocalEulerAngles(item->GetRandomVarianceDirection(point->GetLocalEulerAngles()));
        engine::RaycastHit hit;
        if (engine::Physics::Raycast(point->GetPosition(), point->Forward(), hit, fireRange, cullingLayer,
                                     engine::QueryTriggerInteraction::Ignore)) {
            Decal::Spawn(item->GetDecalMapping(), hit);
            // Damage and impulse come before the hit callback, so its listeners see health that
            // already reflects this ball.
            SendDamage(hit.transform.Get());
            AddImpulseForce(hit);
            OnFireHitCallback.Raise(hit);
        }
        // Must stay after AddImpulseForce, which reads the fire point's forward while it is still
        // turned for this ball.
        ResetFirePointToOriginalAngle();
    }
}

void WeaponRayShootingSystem::SendDamage(engine::Transform* other) {
    if (other == nullptr) {
        return;
    }
    IHealth* health = other->GetSceneObject().GetComponent<IHealth>();
    if (health == nullptr) {
        return;
    }
    // Damage is dealt before the kill list is consulted, so a target already marked still takes
    // it. The item is used unchecked because FireProcessing has tested it.
    health->TakeDamage(bulletItem->GetDamage());
    const std::uint64_t root = RootId(*other);
    if (health->IsAlive()) {
        // A target that survives the damage loses any old mark, so its next death is announced
        // again.
        std::erase(markedHealthObjects, root);
        OnHealthHitCallback.Raise(other);
        return;
    }
    // If the first of eight balls kills a target, later balls that find it still dead stop here
    // without a second kill callback.
    if (std::find(markedHealthObjects.begin(), markedHealthObjects.end(), root) !=
        markedHealthObjects.end()) {
        return;
    }
    OnHealthKillCallback.Raise(other);
    markedHealthObjects.push_back(root);
}

void WeaponRayShootingSystem::AddImpulseForce(const engine::RaycastHit& hit) {
    engine::Rigidbody* body = hit.rigidbody.Get();
    engine::Transform* point = GetFirePoint();
    if (body == nullptr || point == nullptr) {
        return;
    }
    body->AddForce(point->Forward() * (bulletItem->GetImpulse() + impulseAmplifier),
                   engine::ForceMode::Impulse);
}

// Lets a caller clear the mark without waiting for a hit that finds the target alive; an unmarked
// root or a null transform changes nothing.
void WeaponRayShootingSystem::TryRemoveMarkedHealth(engine::Transform* other) {
    if (other != nullptr) {
        std::erase(markedHealthObjects, RootId(*other));
    }
}

void WeaponRayShootingSystem::shoot() {
    FireProcessing();
}

void WeaponRayShootingSystem::shooting() {
    FireProcessing();
    engine::Log::Error("raywala");
}

void WeaponRayShootingSystem::Register() {
    engine::TypeBuilder<WeaponRayShootingSystem>("WeaponRayShootingSystem")
        .Base<WeaponShootingSystem>()
        .Field("bulletItem", &WeaponRayShootingSystem::bulletItem)
        .Field("fireRange", &WeaponRayShootingSystem::fireRange)
        .Field("impulseAmplifier", &WeaponRayShootingSystem::impulseAmplifier)
        .Field("cullingLayer", &WeaponRayShootingSystem::cullingLayer)
        .Field("onFireHitEvent", &WeaponRayShootingSystem::onFireHitEvent)
        .Field("onHealthHitEvent", &WeaponRayShootingSystem::onHealthHitEvent)
        .Field("onHealthKillEvent", &WeaponRayShootingSystem::onHealthKillEvent)
        .Operation("shoot", &WeaponRayShootingSystem::shoot)
        .Operation("shooting", &WeaponRayShootingSystem::shooting);
}

} // namespace VeltraFPSRuntime
