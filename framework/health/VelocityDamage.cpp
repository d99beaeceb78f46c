/*
 * Registers a damage band's three numbers with the engine's reflection, so they can be reached by
 * name.
 */
#include "framework/health/VelocityDamage.h"

#include "engine/data/Reflection.h"

namespace VeltraFPSRuntime {

void VelocityDamage::Register() {
    engine::TypeBuilder<VelocityDamage>("VelocityDamage")
        .Field("damage", &VelocityDamage::damage)
        .Field("minVelocity", &VelocityDamage::minVelocity)
        .Field("maxVelocity", &VelocityDamage::maxVelocity);
}

} // namespace VeltraFPSRuntime
