/*
 * Connects the health and walking-agent classes to whichever game mode is live. Install hands them
 * handlers that look up the mode instances at the moment of each call, so no handler holds on to a
 * particular component. The mode components call Install on creation and ReleaseUnlessUsed on
 * destruction, and the last one to leave clears the hooks.
 */
#include "game/modes/ModeHooks.h"

#include "framework/ai/AIWalkingBehaviour.h"
#include "framework/ai/DestinationMap.h"
#include "framework/health/AIHealth.h"
#include "framework/health/FPHealth.h"
#include "game/modes/FreeController.h"
#include "game/modes/TDM.h"
#include "game/modes/WaveSpawner.h"

namespace ModeHooks {

namespace {

using VeltraFPSRuntime::AI::FreeController;
using VeltraFPSRuntime::AI::TDM;

void FriendDeath() {
    if (TDM* match = TDM::instance.Get()) {
        match->FriendDeath();
    }
}

/// The team-deathmatch route wins over the free-mode one when both controllers are live.
VeltraFPSRuntime::AI::DestinationMap* ModeMap() {
    VeltraFPSRuntime::AI::DestinationMap* route = nullptr;
    if (const FreeController* free = FreeController::instance.Get()) {
        route = free->map.Get();
    }
    // A match without an `enemymap` leaves the free-mode route in place; with neither, the result
    // is null.
    if (const TDM* match = TDM::instance.Get(); match != nullptr && match->enemymap) {
        route = match->enemymap.Get();
    }
    return route;
}

// The component being destroyed may still be found through its static reference, so it is compared
// by address and not counted as a user.
bool IsOtherLive(const engine::Component* live, const engine::Component& leaving) {
    return live != nullptr && live != &leaving;
}

} // namespace

// Safe to repeat: each mode component calls this, and a later call just sets the same handlers
// again.
void Install() {
    VeltraFPSRuntime::AI::AIHealth::SetEnemyDeadHook([] { WaveSpawner::EnemyDown(); });
    VeltraFPSRuntime::AI::AIHealth::SetEnemyDeadTDmHook([] {
        if (TDM* match = TDM::instance.Get()) {
            match->EnemyDeath();
        }
    });
    // Agent and player deaths share one handler, so both raise the same `friend_kill` tally.
    VeltraFPSRuntime::AI::AIHealth::SetFriendlyKillHook(FriendDeath);
    VeltraFPSRuntime::FPHealth::SetFriendlyKillHook(FriendDeath);
    VeltraFPSRuntime::AI::AIWalkingBehaviour::SetModeDestinationMapProvider(ModeMap);
}

void ReleaseUnlessUsed(const engine::Component& leaving) {
    if (IsOtherLive(FreeController::instance.Get(), leaving) || IsOtherLive(TDM::instance.Get(), leaving) ||
        IsOtherLive(WaveSpawner::instance.Get(), leaving)) {
        return;
    }
    VeltraFPSRuntime::AI::AIHealth::SetEnemyDeadHook({});
    VeltraFPSRuntime::AI::AIHealth::SetEnemyDeadTDmHook({});
    VeltraFPSRuntime::AI::AIHealth::SetFriendlyKillHook({});
    VeltraFPSRuntime::FPHealth::SetFriendlyKillHook({});
    VeltraFPSRuntime::AI::AIWalkingBehaviour::SetModeDestinationMapProvider({});
}

} // namespace ModeHooks
