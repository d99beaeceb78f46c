#pragma once

#include "engine/core/Layers.h"
#include "engine/core/Ref.h"
#include "engine/data/EventList.h"
#include "engine/physics/RaycastHit.h"
#include "framework/core/CallbackList.h"
#include "framework/weapons/BulletItem.h"
#include "framework/weapons/WeaponShootingSystem.h"

#include <vector>

namespace VeltraFPSRuntime {

/// Hit-scan firing: one ray per ball of the bullet item, with damage through the struck object's health,
/// an impulse on its rigid body, and hit and kill notifications (a kill is reported once per root object
/// until that object is seen alive again).
class WeaponRayShootingSystem : public WeaponShootingSystem {
public:
    /// Designer events; the hit event passes the struck transform.
    using OnFireHitEvent = engine::EventList;
    using OnHealthHitEvent = engine::EventList;
    using OnHealthKillEvent = engine::EventList;

    /// The most recently created hit-scan component.
    static engine::Ref<WeaponRayShootingSystem> instance;

    /// Rays only: no cartridge, no fire rate, no fire callbacks.
    void shoot();
    /// Rays only, then an error line "raywala" in the log.
    void shooting();
    /// Forgets that `other`'s root object was reported as killed.
    void TryRemoveMarkedHealth(engine::Transform* other);

    BulletItem* GetBulletItem() const { return bulletItem.Get(); }

    void SetBulletItem(BulletItem* value) { bulletItem = value; }

    /// Metres.
    float GetFireRange() const { return fireRange; }

    void SetFireRange(float value) { fireRange = value; }

    float GetImpulseAmplifier() const { return impulseAmplifier; }

    void SetImpulseAmplifier(float value) { impulseAmplifier = value; }

    engine::LayerMask GetCullingLayer() const { return cullingLayer; }

    void SetCullingLayer(engine::LayerMask value) { cullingLayer = value; }

    CallbackList<const engine::RaycastHit&> OnFireHitCallback;
    CallbackList<engine::Transform*> OnHealthHitCallback;
    CallbackList<engine::Transform*> OnHealthKillCallback;

    static void Register();

protected:
    void OnCreate() override;

    /// Hit-scan weapons do not change fire mode by button.
    void OnUpdate() override {}

    void FireProcessing() override;

    const OnFireHitEvent& GetOnFireHitEvent() const { return onFireHitEvent; }

    void SetOnFireHitEvent(OnFireHitEvent value) { onFireHitEvent = std::move(value); }

    const OnHealthHitEvent& GetOnHealthHitEvent() const { return onHealthHitEvent; }

    void SetOnHealthHitEvent(OnHealthHitEvent value) { onHealthHitEvent = std::move(value); }

    const OnHealthKillEvent& GetOnHealthKillEvent() const { return onHealthKillEvent; }

    void SetOnHealthKillEvent(OnHealthKillEvent value) { onHealthKillEvent = std::move(value); }

private:
    void SendDamage(engine::Transform* other);
    void AddImpulseForce(const engine::RaycastHit& hit);

    engine::Ref<BulletItem> bulletItem;
    float fireRange = 500.0f;
    float impulseAmplifier = 0.5f;
    engine::LayerMask cullingLayer = engine::kAllLayers;
    OnFireHitEvent onFireHitEvent;
    OnHealthHitEvent onHealthHitEvent;
    OnHealthKillEvent onHealthKillEvent;
    /// Instance ids of root objects already reported as killed.
    std::vector<std::uint64_t> markedHealthObjects;
};

} // namespace VeltraFPSRuntime
