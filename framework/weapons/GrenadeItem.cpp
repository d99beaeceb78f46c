/*
 * Registers the grenade type on top of WeaponItem, adding no fields.
 */
#include "framework/weapons/GrenadeItem.h"

#include "engine/data/Reflection.h"

namespace VeltraFPSRuntime {

void GrenadeItem::Register() {
    engine::TypeBuilder<GrenadeItem>("GrenadeItem").Base<WeaponItem>();
}

} // namespace VeltraFPSRuntime
