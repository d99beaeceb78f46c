/*
 * Revives the player after a delay. Respawn guards against overlapping waits and starts the
 * routine, which checks the situation again once the wait is over.
 */
#include "game/modes/PlayerRespawn.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/data/Reflection.h"
#include "framework/health/FPHealth.h"
#include "game/modes/TDM.h"

#include <fmt/format.h>

void PlayerRespawn::Respawn() {
    if (waiting) {
        return;
    }
    if (!health) {
        engine::Log::Error(
            fmt::format("{}: PlayerRespawn has no player health to restore", GetSceneObject().GetName()));
        return;
    }
    waiting = true;
    StartRoutine(RespawnProcessing());
}

engine::Routine PlayerRespawn::RespawnProcessing() {
    co_await engine::WaitForSeconds{delay};
    // Cleared before the checks below, so a respawn that is called off does not block later
    // requests.
    waiting = false;
    using VeltraFPSRuntime::AI::TDM;
    VeltraFPSRuntime::FPHealth* player = health.Get();
    // Things may have changed during the wait: the health component may be gone, the player
    // already alive, or the match clock stopped.
    if (player == nullptr || player->IsAlive() || (TDM::instance && TDM::instance->isStop)) {
        co_return;
    }
    // The move comes before the health, so the player wakes at the spawn point; without a point
    // the player revives in place.
    if (engine::Transform* point = spawnPoint.Get()) {
        player->GetTransform().SetPositionAndRotation(point->GetPosition(), point->GetRotation());
    }
    player->SetHealth(player->GetMaxHealth());
}

void PlayerRespawn::Register() {
    engine::TypeBuilder<PlayerRespawn>("PlayerRespawn")
        .Base<engine::Component>()
        .Field("health", &PlayerRespawn::health)
        .Field("spawnPoint", &PlayerRespawn::spawnPoint)
        .Field("delay", &PlayerRespawn::delay)
        .Operation("Respawn", &PlayerRespawn::Respawn);
}
