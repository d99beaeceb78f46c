/*
 * Registers the weapon marker with reflection, exposing its item reference under the name "item".
 */
#include "framework/weapons/WeaponIdentifier.h"

#include "engine/data/Reflection.h"

namespace VeltraFPSRuntime {

void WeaponIdentifier::Register() {
    engine::TypeBuilder<WeaponIdentifier>("WeaponIdentifier")
        .Base<engine::Component>()
        .Field("item", &WeaponIdentifier::item);
}

} // namespace VeltraFPSRuntime
