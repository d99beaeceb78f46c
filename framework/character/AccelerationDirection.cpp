/*
 * Ties the text of each flag to its enum value; since values are saved as names, renaming a string
 * here breaks existing data.
 */
#include "framework/character/AccelerationDirection.h"

namespace VeltraFPSRuntime {

void RegisterAccelerationDirection() {
    engine::EnumBuilder<AccelerationDirection>("AccelerationDirection")
        .Value("Disabled", AccelerationDirection::Disabled)
        .Value("Forward", AccelerationDirection::Forward)
        .Value("Side", AccelerationDirection::Side)
        .Value("Backword", AccelerationDirection::Backword)
        .Value("All", AccelerationDirection::All);
}

} // namespace VeltraFPSRuntime
