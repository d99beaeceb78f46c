#pragma once

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace VeltraFPSRuntime::AI {

/// One team-deathmatch level, picked by the stored "TDM" index.
struct Level_Attributess {
    /// The level's content, activated when the match starts.
    engine::Ref<engine::SceneObject> LevelObject;
    /// Length of the match, seconds.
    float time = 0.0f;

    static void Register();
};

} // namespace VeltraFPSRuntime::AI
