#pragma once

#include "engine/settings/SettingsStore.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// The settings table in one SQLite database file, with its statements prepared once.
/// Not synchronised: SettingsStore serialises the calls. Run-time failures are logged here,
/// naming the file and the key.
class SettingsDatabase {
public:
    struct OpenOutcome {
        std::unique_ptr<SettingsDatabase> database;
        /// Why the file could not be used, with SQLite's message; empty on success.
        std::string problem;
        /// The file is locked by another connection: it may be perfectly valid, so it must not be moved.
        bool inUse = false;
    };

    /// Opens or creates the database, switches it to WAL, checks it and creates the table.
    static OpenOutcome Open(const std::filesystem::path& file);

    ~SettingsDatabase();
    SettingsDatabase(const SettingsDatabase&) = delete;
    SettingsDatabase& operator=(const SettingsDatabase&) = delete;

    /// The stored value; nullopt when missing, malformed or unreadable.
    std::optional<SettingValue> Read(std::string_view key);
    /// Returns whether the value was committed.
    bool Write(std::string_view key, const SettingValue& value);
    void Delete(std::string_view key);
    std::vector<SettingEntry> ReadAll();

private:
    struct Impl;
    explicit SettingsDatabase(std::unique_ptr<Impl> impl);

    std::unique_ptr<Impl> impl;
};

} // namespace engine
