#pragma once

#include "engine/core/Result.h"

#include <chrono>
#include <filesystem>

namespace engine {

/// Renames a database file that cannot be used, with its `-wal` and `-shm` files, to
/// `<file>.corrupt-<UTC time as YYYYMMDDTHHMMSSZ>` (with `-2`, `-3`... when that name is taken), so a fresh
/// database can start at `file`. Never overwrites or deletes anything; on failure every file is where it was.
/// Returns the new path of the main file.
Result<std::filesystem::path> MoveCorruptFileAside(const std::filesystem::path& file,
                                                   std::chrono::system_clock::time_point now);

} // namespace engine
