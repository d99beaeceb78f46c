#pragma once

#include "engine/data/Value.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace veltra::test {

/// Runs the real runner in this process with the command-line `arguments` (which must write their dump
/// to `dumpFile`) from the repository folder, where the game finds assets/, and reads the dump back.
/// A bad command line, a non-zero exit or an unreadable dump fails the test and gives an empty value.
engine::Value RunAndReadDump(const std::vector<std::string>& arguments,
                             const std::filesystem::path& dumpFile);

/// The object of a dumped snapshot at `path`, or null.
const engine::Value* DumpedObject(const engine::Value& snapshot, std::string_view path);

/// The registered fields of the first component of `type` on the dumped object at `path`, or null.
const engine::Value* DumpedFields(const engine::Value& snapshot, std::string_view path,
                                  std::string_view type);

} // namespace veltra::test
