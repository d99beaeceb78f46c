/*
 * Keeps a weapon's ammunition count and caps what is added at the maximum.
 */
#include "framework/weapons/WeaponAmmoSystem.h"

#include "engine/data/Reflection.h"

#include <algorithm>

namespace VeltraFPSRuntime {

// The surplus is dropped: with 25 of 30, adding 10 gives 30. The cap is applied here and not when
// the maximum is changed.
void WeaponAmmoSystem::AddAmmo(int value) {
    ammoCount = std::min(ammoCount + value, maxAmmoCount);
}

void WeaponAmmoSystem::AmmoSubtraction() {
    --ammoCount;
}

bool WeaponAmmoSystem::HasAmmo() const {
    return ammoCount > 0;
}

bool WeaponAmmoSystem::IsFull() const {
    return ammoCount == maxAmmoCount;
}

void WeaponAmmoSystem::Register() {
    engine::TypeBuilder<WeaponAmmoSystem>("WeaponAmmoSystem")
        .Base<engine::Component>()
        .Field("ammoCount", &WeaponAmmoSystem::ammoCount)
        .Field("maxAmmoCount", &WeaponAmmoSystem::maxAmmoCount);
}

} // namespace VeltraFPSRuntime
