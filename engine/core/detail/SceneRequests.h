#pragma once

namespace engine::detail {

/// Step 1 of the frame: switches to a scene whose load was requested earlier.
void ProcessSceneRequests();
/// Drops every scene and request, and starts an empty live active scene.
void ResetScenes();
/// Unloads every scene (engine shutdown).
void UnloadAllScenes();

} // namespace engine::detail
