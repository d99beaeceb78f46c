#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace engine {
class Transform;
}

namespace VeltraFPSRuntime {
class FPHealth;
}

/// Brings the fallen player back in team deathmatch: bound after the friend tally to the player's death,
/// it waits `delay` seconds of game time, puts the player at `spawnPoint` and restores full health, whose
/// wake-up turns the controller and cameras back on. A match that has ended meanwhile keeps the player down.
class PlayerRespawn final : public engine::Component {
public:
    engine::Ref<VeltraFPSRuntime::FPHealth> health;
    engine::Ref<engine::Transform> spawnPoint;
    float delay = 3.0f;

    /// Starts the wait; a second call while one runs changes nothing.
    void Respawn();

    static void Register();

private:
    engine::Routine RespawnProcessing();

    bool waiting = false;
};
