#pragma once

#include "engine/core/Result.h"
#include "engine/data/Value.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

/// Parses JSON text; a syntax error names `sourceName`, the line and the column.
Result<Value> ParseJson(std::string_view text, std::string_view sourceName);
/// Reads and parses a file; a missing or unreadable file is a problem naming it.
Result<Value> ReadJsonFile(const std::filesystem::path& file, std::string_view sourceName);
/// JSON text of a value; references are written as their numeric id.
std::string ToJsonText(const Value& value, bool pretty = true);
/// Writes JSON text to a file; false (with an error logged) when it cannot be written.
bool WriteJsonFile(const std::filesystem::path& file, const Value& value);

} // namespace engine
