#pragma once

#include "engine/core/Layers.h"
#include "engine/core/Ref.h"
#include "engine/render/ParticleSystem.h"
#include "framework/weapons/PhysicsBullet.h"

namespace VeltraFPSRuntime {

/// A projectile that explodes: it hurts and pushes every collider within `damageRadius` of what it hit,
/// then stays there, frozen and showing its explosion, until its pool lifetime returns it.
class PhysicsRocket : public PhysicsBullet {
public:
    /// Metres.
    float GetDamageRadius() const { return damageRadius; }

    void SetDamageRadius(float value) { damageRadius = value; }

    int GetOverlapDamage() const { return overlapDamage; }

    void SetOverlapDamage(int value) { overlapDamage = value; }

    float GetOverlapImpulse() const { return overlapImpulse; }

    void SetOverlapImpulse(float value) { overlapImpulse = value; }

    engine::ParticleSystem* GetExplosionEffect() const { return explosionEffect.Get(); }

    void SetExplosionEffect(engine::ParticleSystem* value) { explosionEffect = value; }

    engine::LayerMask GetCullingLayer() const { return cullingLayer; }

    void SetCullingLayer(engine::LayerMask value) { cullingLayer = value; }

    static void Register();

protected:
    void OnCreate() override;
    void OnCollisionEnter(const engine::Collision& collision) override;

private:
    float damageRadius = 5.0f;
    int overlapDamage = 5;
    float overlapImpulse = 5.0f;
    engine::Ref<engine::ParticleSystem> explosionEffect;
    engine::LayerMask cullingLayer = engine::kAllLayers;
};

} // namespace VeltraFPSRuntime
