/*
 * Registers TakeDamage once on the base; the virtual call reaches each derived health's own
 * version.
 */
#include "framework/health/HealthComponent.h"

#include "engine/data/Reflection.h"

namespace VeltraFPSRuntime {

void HealthComponent::Register() {
    engine::TypeBuilder<HealthComponent>("HealthComponent")
        .Base<engine::Component>()
        .Operation("TakeDamage", &HealthComponent::TakeDamage);
}

} // namespace VeltraFPSRuntime
