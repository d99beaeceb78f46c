#pragma once

namespace VeltraFPSRuntime {

/// A weapon's ammunition counter.
class IWeaponAmmoSystem {
public:
    virtual ~IWeaponAmmoSystem() = default;
    virtual void AddAmmo(int value) = 0;
    /// Takes one away; there is no lower bound, so callers test HasAmmo first.
    virtual void AmmoSubtraction() = 0;
    virtual bool HasAmmo() const = 0;
    virtual int GetAmmoCount() const = 0;
    virtual int GetMaxAmmoCount() const = 0;
};

} // namespace VeltraFPSRuntime
