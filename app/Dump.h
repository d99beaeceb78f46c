#pragma once

#include "engine/data/Value.h"

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace veltra {

/// The state of the run: frame, times, scene, log lines, every object of the live scenes with its
/// components' registered fields, and the settings. With paths in `only`, the objects are those at
/// the paths and below them (a missing path adds nothing).
engine::Value MakeSnapshot(const std::vector<std::string>& only = {});

/// Writes the dump: a snapshot plus the named snapshots of a scenario.
bool WriteDump(const std::filesystem::path& file, const std::map<std::string, engine::Value>& snapshots);

} // namespace veltra
