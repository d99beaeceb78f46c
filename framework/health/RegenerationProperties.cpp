/*
 * Makes the step interval, the health per step and the initial delay of regeneration available to
 * the engine's reflection by name.
 */
#include "framework/health/RegenerationProperties.h"

#include "engine/data/Reflection.h"

namespace VeltraFPSRuntime {

void RegenerationProperties::Register() {
    engine::TypeBuilder<RegenerationProperties>("RegenerationProperties")
        .Field("rate", &RegenerationProperties::rate)
        .Field("value", &RegenerationProperties::value)
        .Field("delay", &RegenerationProperties::delay);
}

} // namespace VeltraFPSRuntime
