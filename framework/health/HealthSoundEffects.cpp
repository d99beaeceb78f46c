/*
 * Exposes the six values of the health sound record to the engine's reflection under their own
 * member names.
 */
#include "framework/health/HealthSoundEffects.h"

#include "engine/data/Reflection.h"

namespace VeltraFPSRuntime {

void HealthSoundEffects::Register() {
    // The strings are the names the reflection knows the fields by, so renaming a member leaves
    // them unchanged unless edited too.
    engine::TypeBuilder<HealthSoundEffects>("HealthSoundEffects")
        .Field("takeDamageSound", &HealthSoundEffects::takeDamageSound)
        .Field("velocityDamageSound", &HealthSoundEffects::velocityDamageSound)
        .Field("heartbeatSound", &HealthSoundEffects::heartbeatSound)
        .Field("heartbeatRate", &HealthSoundEffects::heartbeatRate)
        .Field("heartbeatStartFrom", &HealthSoundEffects::heartbeatStartFrom)
        .Field("deathSound", &HealthSoundEffects::deathSound);
}

} // namespace VeltraFPSRuntime
