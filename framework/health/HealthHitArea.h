#pragma once

#include "engine/core/Ref.h"
#include "framework/health/HealthComponent.h"

namespace VeltraFPSRuntime {

/// A body part's collider: forwards hits to the character's health. An armour pool (`protection`)
/// absorbs damage until it is used up; after that every hit gets `multiplier` added (a bonus, not a
/// factor). A negative protection passes nothing on.
class HealthHitArea : public HealthComponent {
public:
    /// The character's health; 0 without one.
    int GetHealth() const override;

    void TakeDamage(int amount) override;

    /// The character's; false without one.
    bool IsAlive() const override;

    /// Binds this area to the character's health.
    virtual void Initialize(HealthComponent* root);

    int GetMultiplier() const { return multiplier; }

    void SetMultiplier(int value) { multiplier = value; }

    int GetProtection() const { return protection; }

    void SetProtection(int value) { protection = value; }

    HealthComponent* GetRootHealthComponent() const { return rootHealthComponent.Get(); }

    static void Register();

protected:
    void SetRootHealthComponent(HealthComponent* value) { rootHealthComponent = value; }

private:
    int multiplier = 0;
    int protection = 25;
    engine::Ref<HealthComponent> rootHealthComponent;
};

} // namespace VeltraFPSRuntime
