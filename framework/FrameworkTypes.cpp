/*
 * Registers the framework's reflected types by calling the registration function of each module in
 * turn; a new module's types are included only once its call is added to this list.
 */
#include "framework/FrameworkTypes.h"

#include "framework/ai/AITypes.h"
#include "framework/character/CharacterTypes.h"
#include "framework/core/CoreTypes.h"
#include "framework/core/pool/PoolTypes.h"
#include "framework/footsteps/FootstepTypes.h"
#include "framework/health/HealthTypes.h"
#include "framework/input/InputTypes.h"
#include "framework/weapons/WeaponsTypes.h"

namespace VeltraFPSRuntime {

void RegisterFrameworkTypes() {
    RegisterCoreTypes();
    RegisterInputTypes();
    RegisterCharacterTypes();
    RegisterPoolTypes();
    RegisterHealthTypes();
    RegisterWeaponsTypes();
    AI::RegisterAITypes();
    RegisterFootstepTypes();
}

} // namespace VeltraFPSRuntime
