#pragma once

#include "engine/core/Result.h"
#include "engine/data/Value.h"

#include <string_view>

namespace engine {

class Scene;

/// The newest file format the loader reads; files carry it as "format".
inline constexpr int kDataFormatVersion = 1;

/// Fills `scene` from assets/scenes/<name>.json without running hooks. Every problem in the file is
/// reported ("assets/scenes/X.json: object 12, field 'walkSpeed': expected a number").
Result<bool> LoadSceneFile(std::string_view sceneName, Scene& scene);

/// Reads assets/build.json (the scene list) into the scene manager.
Result<bool> LoadBuildList();

/// Registers the data loaders (prefabs and data assets as .json), installs the scene source, and
/// clears the asset cache. Call after Engine::Initialize.
void InstallDataModule();

/// Registers the engine's own reflected types (Transform).
void RegisterDataTypes();

} // namespace engine
