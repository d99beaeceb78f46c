/*
 * Registers the weapon item with reflection, adding "group" to its SceneItem base.
 */
#include "framework/weapons/WeaponItem.h"

#include "engine/data/Reflection.h"

namespace VeltraFPSRuntime {

void WeaponItem::Register() {
    engine::TypeBuilder<WeaponItem>("WeaponItem").Base<SceneItem>().Field("group", &WeaponItem::group);
}

} // namespace VeltraFPSRuntime
