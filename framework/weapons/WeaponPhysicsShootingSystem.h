#pragma once

#include "engine/core/Ref.h"
#include "framework/core/CallbackList.h"
#include "framework/core/pool/PoolManager.h"
#include "framework/weapons/PhysicsBullet.h"
#include "framework/weapons/WeaponShootingSystem.h"

namespace VeltraFPSRuntime {

/// Projectile firing: one pooled copy of the bullet template per ball, pushed out of the fire point.
class WeaponPhysicsShootingSystem : public WeaponShootingSystem {
public:
    /// The template carrying the projectile.
    PhysicsBullet* GetBullet() const { return bullet.Get(); }

    void SetBullet(PhysicsBullet* value) { bullet = value; }

    float GetImpulseAmplifier() const { return impulseAmplifier; }

    void SetImpulseAmplifier(float value) { impulseAmplifier = value; }

    PoolManager* GetPoolManager() const { return poolManager.Get(); }

    void SetPoolManager(PoolManager* value) { poolManager = value; }

    /// Argument: each launched copy.
    CallbackList<PhysicsBullet*> OnFireBulletCallback;

    static void Register();

protected:
    void OnCreate() override;
    void FireProcessing() override;

private:
    engine::Ref<PhysicsBullet> bullet;
    float impulseAmplifier = 0.5f;
    engine::Ref<PoolManager> poolManager;
};

} // namespace VeltraFPSRuntime
