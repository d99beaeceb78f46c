#pragma once

#include "engine/data/Value.h"

#include <filesystem>
#include <map>
#include <string>

namespace veltra {

/// The state of the run: frame, times, scene, log lines, every object of the live scenes with its
/// components' registered fields, and the settings.
engine::Value MakeSnapshot();

/// Writes the dump: a snapshot plus the named snapshots of a scenario.
bool WriteDump(const std::filesystem::path& file, const std::map<std::string, engine::Value>& snapshots);

} // namespace veltra
