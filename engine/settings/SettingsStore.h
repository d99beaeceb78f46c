#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine {

/// The kind of value a setting holds; the order matches the alternatives of SettingValue.
enum class SettingType { Int, Float, String };

using SettingValue = std::variant<int, float, std::string>;

/// Lower-case name of the type ("int", "float", "string"), as written in the database and the dump.
const char* SettingTypeName(SettingType type);

struct SettingEntry {
    std::string key;
    SettingValue value;

    SettingType Type() const { return static_cast<SettingType>(value.index()); }

    bool operator==(const SettingEntry&) const = default;
};

/// Persistent key-value settings kept in a SQLite database file. Each key holds one value of one type;
/// every write is committed before the call returns. Failures are logged, never thrown.
/// Safe to call from any thread.
class SettingsStore {
public:
    SettingsStore();
    ~SettingsStore();
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    /// Opens (creating it and its folders as needed) the database at `file`, closing any open one.
    /// A broken database is moved aside to `<file>.corrupt-<UTC time>` and a fresh one started.
    /// Returns false when no database file could be used: the store then keeps values in memory
    /// for this session only.
    bool Open(const std::filesystem::path& file);
    /// Closes the database; afterwards reads return defaults and writes are dropped with a warning.
    void Close();
    /// True from Open until Close, also while the store runs in memory.
    bool IsOpen() const;
    /// Whether values are saved to the database file (false when open in memory or closed).
    bool IsPersistent() const;
    /// The file given to Open, or empty when closed.
    std::filesystem::path Path() const;

    /// The stored value, or `defaultValue` when the key is missing or holds another type.
    int GetInt(std::string_view key, int defaultValue = 0) const;
    float GetFloat(std::string_view key, float defaultValue = 0) const;
    std::string GetString(std::string_view key, std::string_view defaultValue = "") const;

    /// Stores the value, replacing whatever the key held before, whatever its type.
    void SetInt(std::string_view key, int value);
    /// NaN is refused with a warning and the key keeps its previous value.
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);

    bool HasKey(std::string_view key) const;
    /// Removes the key; a missing key is not an error.
    void DeleteKey(std::string_view key);

    /// Every stored setting in key order (byte order of the UTF-8 keys).
    std::vector<SettingEntry> Entries() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl;
};

} // namespace engine
