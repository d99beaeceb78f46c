/*
 * Registers the mode components with the reflection system in one call; Level_Attributess is not
 * listed because TDM::Register takes care of it.
 */
#include "game/modes/ModeTypes.h"

#include "game/modes/FreeController.h"
#include "game/modes/PlayerRespawn.h"
#include "game/modes/Spawner.h"
#include "game/modes/TDM.h"
#include "game/modes/WaveSpawner.h"
#include "game/modes/spawn.h"

void RegisterModeTypes() {
    VeltraFPSRuntime::AI::FreeController::Register();
    VeltraFPSRuntime::AI::TDM::Register();
    WaveSpawner::Register();
    spawn::Register();
    Spawner::Register();
    PlayerRespawn::Register();
}
