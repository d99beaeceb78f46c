#pragma once

#include "engine/core/Component.h"
#include "framework/weapons/IWeaponAmmoSystem.h"

namespace VeltraFPSRuntime {

/// A bounded counter of ammunition: `ammoCount` of at most `maxAmmoCount`.
class WeaponAmmoSystem : public engine::Component, public IWeaponAmmoSystem {
public:
    /// Adds up to the maximum.
    void AddAmmo(int value) override;
    void AmmoSubtraction() override;
    bool HasAmmo() const override;
    virtual bool IsFull() const;

    int GetAmmoCount() const override { return ammoCount; }

    int GetMaxAmmoCount() const override { return maxAmmoCount; }

    void SetMaxAmmoCount(int value) { maxAmmoCount = value; }

    static void Register();

protected:
    virtual void SetAmmoCount(int value) { ammoCount = value; }

    int ammoCount = 0;
    int maxAmmoCount = 0;
};

} // namespace VeltraFPSRuntime
