/*
 * Makes the two press behaviours available to the reflection system under the texts Trigger and
 * Hold.
 */
#include "framework/character/InputHandleType.h"

#include "engine/data/Reflection.h"

namespace VeltraFPSRuntime {

void RegisterInputHandleType() {
    engine::EnumBuilder<InputHandleType>("InputHandleType")
        .Value("Trigger", InputHandleType::Trigger)
        .Value("Hold", InputHandleType::Hold);
}

} // namespace VeltraFPSRuntime
