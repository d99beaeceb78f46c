#pragma once

#include "engine/settings/SettingsStore.h"

#include <filesystem>

/// The game's one settings store, shared by the whole process.
namespace engine::Settings {

SettingsStore& Store();
/// Opens `<dataDir>/settings.db` as the shared store; false means it runs in memory for this session.
bool OpenDefault(const std::filesystem::path& dataDir);
/// `$XDG_DATA_HOME/veltra` when that variable holds an absolute path, else `~/.local/share/veltra`.
std::filesystem::path DefaultDataDir();

} // namespace engine::Settings
