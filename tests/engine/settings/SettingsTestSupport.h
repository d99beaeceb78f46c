#pragma once

#include "engine/core/Log.h"
#include "engine/settings/SettingsStore.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <initializer_list>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;

namespace engine {

/// Lets test failures show which entry differs.
void PrintTo(const SettingEntry& entry, std::ostream* out);

} // namespace engine

namespace engine::test {

/// A new folder under the system temporary folder, removed with its contents on destruction.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& Path() const { return path; }

private:
    std::filesystem::path path;
};

std::string ReadBytes(const std::filesystem::path& file);
void WriteBytes(const std::filesystem::path& file, std::string_view bytes);
/// Whether `file` holds exactly `expected`; on a mismatch tells the sizes and the first differing offset.
::testing::AssertionResult HoldsBytes(const std::filesystem::path& file, std::string_view expected);
/// Names of the entries directly inside `folder` that start with `prefix`, sorted.
std::vector<std::string> NamesStartingWith(const std::filesystem::path& folder, std::string_view prefix);
/// Captured log lines of `level` that contain every one of `parts`.
std::vector<std::string> LoggedLines(LogLevel level, std::initializer_list<std::string_view> parts);
std::size_t CountLogged(LogLevel level);

/// A connection of its own to a database file, to arrange or examine what the store sees.
class RawDatabase {
public:
    explicit RawDatabase(const std::filesystem::path& file);
    ~RawDatabase();
    RawDatabase(const RawDatabase&) = delete;
    RawDatabase& operator=(const RawDatabase&) = delete;

    /// Runs the statements; failures are reported as test failures.
    void Execute(const std::string& sql);
    /// The first column of the first row as text; empty when there is no row.
    std::string QueryText(const std::string& sql);

private:
    sqlite3* db = nullptr;
};

void SetValue(SettingsStore& store, std::string_view key, const SettingValue& value);
/// Reads `key` with the getter for the type of `defaultValue`.
SettingValue GetValue(const SettingsStore& store, std::string_view key, const SettingValue& defaultValue);

/// A temporary folder and a quiet log capture, cleared for each test.
class SettingsFileTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    std::filesystem::path DatabasePath() const { return folder.Path() / "settings.db"; }

    TempFolder folder;
};

} // namespace engine::test
