/*
 * Fires physical projectiles taken from a pool. For each ball, the fire point is turned to a
 * random variance, a copy of the bullet template is placed there and pushed forward, and listeners
 * are told of it. The bullet's shell item supplies the ball count, variance and impulse, so a
 * template without one fires nothing.
 */
#include "framework/weapons/WeaponPhysicsShootingSystem.h"

#include "engine/core/SceneObject.h"
#include "engine/data/Reflection.h"

namespace VeltraFPSRuntime {

void WeaponPhysicsShootingSystem::OnCreate() {
    WeaponShootingSystem::OnCreate();
    poolManager = PoolManager::Instance();
}

void WeaponPhysicsShootingSystem::FireProcessing() {
    PhysicsBullet* original = bullet.Get();
    const BulletItem* item = original != nullptr ? original->GetShellItem() : nullptr;
    engine::Transform* point = GetFirePoint();
    PoolManager* pool = poolManager.Get();
    if (item == nullptr || point == nullptr || pool == nullptr) {
        return;
    }
    for (int ball = 0; ball < item->GetBallsNumber(); ++ball) {
        point->SetLocalEulerAngles(item->GetRandomVarianceDirection(point->GetLocalEulerAngles()));
        const engine::Vector3 forward = point->Forward();
        engine::SceneObject* copy =
            pool->CreateOrPop(original, point->GetPosition(), engine::LookRotation(forward));
        if (copy != nullptr) {
            if (auto* body = copy->GetComponent<engine::Rigidbody>()) {
                // With the default amplifier of 0.5, an item impulse of 10 pushes with 10.5.
                body->AddForce(forward * (item->GetImpulse() + impulseAmplifier), engine::ForceMode::Impulse);
            }
            if (auto* launched = copy->GetComponent<PhysicsBullet>()) {
                OnFireBulletCallback.Raise(launched);
            }
        }
        // Runs even when the pool gave no copy, so one ball's variance does not carry over into
        // the next.
        ResetFirePointToOriginalAngle();
    }
}

void WeaponPhysicsShootingSystem::Register() {
    engine::TypeBuilder<WeaponPhysicsShootingSystem>("WeaponPhysicsShootingSystem")
        .Base<WeaponShootingSystem>()
        .Field("bullet", &WeaponPhysicsShootingSystem::bullet)
        .Field("impulseAmplifier", &WeaponPhysicsShootingSystem::impulseAmplifier);
}

} // namespace VeltraFPSRuntime
