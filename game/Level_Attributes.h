#pragma once

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

#include <string>

namespace VeltraFPSRuntime {

/// One campaign level of the "GamePlay" scene, in level-index order.
struct Level_Attributes {
    /// The level's own content, activated when the level is played.
    engine::Ref<engine::SceneObject> LevelObject;
    /// Its position and rotation become the player's when the cut-scene ends.
    engine::Ref<engine::SceneObject> spawnpoints;
    std::string levelinstruction;
    /// Length of the countdown, seconds.
    float time = 0.0f;
    /// Kills that complete the level.
    int TotalEnemy = 0;

    static void Register();
};

} // namespace VeltraFPSRuntime
