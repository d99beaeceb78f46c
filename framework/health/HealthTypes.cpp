/*
 * Gathers the reflection set-up of the health types into one call, which passes control to each
 * type's own static Register in turn.
 */
#include "framework/health/HealthTypes.h"

#include "framework/health/AIHealth.h"
#include "framework/health/CameraSwitcher.h"
#include "framework/health/CharacterHealth.h"
#include "framework/health/FPHealth.h"
#include "framework/health/HealthComponent.h"
#include "framework/health/HealthHitArea.h"
#include "framework/health/HealthSoundEffects.h"
#include "framework/health/ObjectHealth.h"
#include "framework/health/RegenerationProperties.h"
#include "framework/health/StandardCameraSwitcher.h"
#include "framework/health/VelocityDamage.h"

namespace VeltraFPSRuntime {

// CameraSwitcher comes before StandardCameraSwitcher and HealthComponent before ObjectHealth,
// since the later one names the earlier as its base. Keep bases first when adding a type.
void RegisterHealthTypes() {
    VelocityDamage::Register();
    RegenerationProperties::Register();
    HealthSoundEffects::Register();
    CameraSwitcher::Register();
    StandardCameraSwitcher::Register();
    HealthComponent::Register();
    ObjectHealth::Register();
    CharacterHealth::Register();
    HealthHitArea::Register();
    FPHealth::Register();
    AI::AIHealth::Register();
}

} // namespace VeltraFPSRuntime
