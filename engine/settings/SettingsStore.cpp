/*
 * Gives the game thread-safe typed settings, backed by a SQLite file when one can be used and by
 * an in-memory map when not. Each public method takes the one mutex and then works on Impl, whose
 * own methods don't lock. The store is closed, open on a database, or open in memory; a null
 * `database` alone doesn't tell the first from the last, so the `open` flag does. Opening tries
 * the file, moves a broken one aside and tries once more before it settles for memory.
 */
#include "engine/settings/SettingsStore.h"

#include "engine/core/Log.h"
#include "engine/settings/CorruptFile.h"
#include "engine/settings/SettingsDatabase.h"

#include <fmt/format.h>

#include <chrono>
#include <cmath>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <system_error>
#include <utility>

namespace engine {
namespace {

constexpr const char* kMemoryNote = "settings are kept in memory for this session";

// Opens the database at `file`, moving a broken one aside first; null means the store runs in memory.
std::unique_ptr<SettingsDatabase> OpenDatabase(const std::filesystem::path& file) {
    if (file.empty()) {
        // SQLite would quietly open a temporary database that vanishes on close.
        Log::Error(fmt::format("Settings database path is empty; {}", kMemoryNote));
        return nullptr;
    }
    std::string folderProblem;
    const std::filesystem::path folder = file.parent_path();
    // A bare file name has an empty parent path, which create_directories would report as an
    // error.
    if (!folder.empty()) {
        std::error_code error;
        std::filesystem::create_directories(folder, error);
        if (error) {
            // Only remembered for now: the open below decides whether the folder matters, and the
            // text is added to its message if no file could be created.
            folderProblem = fmt::format(" (cannot create folder {}: {})", folder.string(), error.message());
        }
    }

    SettingsDatabase::OpenOutcome first = SettingsDatabase::Open(file);
    if (first.database) {
        Log::Info(fmt::format("Settings database {} opened", file.string()));
        // The move is needed because a member of a local object isn't moved implicitly on return.
        return std::move(first.database);
    }
    if (first.inUse) {
        // A locked file is most likely healthy and in use by another copy of the game: leave it alone.
        Log::Error(fmt::format("Settings database {} is locked by another connection ({}); {}", file.string(),
                               first.problem, kMemoryNote));
        return nullptr;
    }
    std::error_code statusError;
    // Without a regular file there is nothing to move aside: the path may be missing or may name a
    // folder.
    if (!std::filesystem::is_regular_file(file, statusError)) {
        Log::Error(fmt::format("Settings database {} cannot be created: {}{}; {}", file.string(),
                               first.problem, folderProblem, kMemoryNote));
        return nullptr;
    }

    // The failed open has already closed its connection, so the file is no longer held by this
    // store when it is moved.
    const Result<std::filesystem::path> moved = MoveCorruptFileAside(file, std::chrono::system_clock::now());
    if (!moved) {
        Log::Error(
            fmt::format("Settings database {} cannot be used ({}) and could not be moved aside: {}; {}",
                        file.string(), first.problem, moved.Message(), kMemoryNote));
        return nullptr;
    }
    Log::Warning(
        fmt::format("Settings database {} cannot be used ({}); moved it to {} and started a fresh one",
                    file.string(), first.problem, moved.Value().string()));

    // Tried only once: a second failure lies with the place and not with the old content, so the
    // store falls back to memory.
    SettingsDatabase::OpenOutcome fresh = SettingsDatabase::Open(file);
    if (fresh.database) {
        return std::move(fresh.database);
    }
    Log::Error(fmt::format("Fresh settings database {} cannot be opened: {}; {}", file.string(),
                           fresh.problem, kMemoryNote));
    return nullptr;
}

// Types must match exactly and nothing is converted: a stored int 3 read through GetFloat gives
// the fallback. The optional is taken by value so that a string can be moved out of it.
template <typename T> T ValueOr(std::optional<SettingValue> value, T fallback) {
    if (value) {
        if (T* held = std::get_if<T>(&*value)) {
            return std::move(*held);
        }
    }
    return fallback;
}

} // namespace

// These names are stored in the database and ParseType compares against them, so changing one
// makes existing rows of that type malformed.
const char* SettingTypeName(SettingType type) {
    switch (type) {
    case SettingType::Int:
        return "int";
    case SettingType::Float:
        return "float";
    case SettingType::String:
        return "string";
    }
    // Reached only by a value outside the enum.
    return "int";
}

// The methods here expect the caller to hold `mutex`. It isn't recursive, so locking it again in
// them would deadlock.
struct SettingsStore::Impl {
    mutable std::mutex mutex;
    bool open = false;
    std::filesystem::path file;
    // Null while closed or when no database file could be used.
    std::unique_ptr<SettingsDatabase> database;
    // The session-only values used when `database` is null.
    std::map<std::string, SettingValue, std::less<>> memory;

    // Leaves the same state as a new Impl, so calling it on a closed store does no harm.
    void Close() {
        database.reset();
        memory.clear();
        file.clear();
        open = false;
    }

    // Needs no check of `open`: a closed store has no database and an empty map, so every key is
    // missing and the getters return their defaults.
    std::optional<SettingValue> Lookup(std::string_view key) const {
        if (database) {
            return database->Read(key);
        }
        const auto found = memory.find(key);
        if (found == memory.end()) {
            return std::nullopt;
        }
        return found->second;
    }

    void Store(std::string_view key, SettingValue value) {
        // Must come before the database test, or a closed store would collect values in the map as
        // if it ran in memory.
        if (!open) {
            Log::Warning(fmt::format("Settings store is closed; \"{}\" was not saved", key));
            return;
        }
        if (database) {
            // The result can be ignored because Write logs its own failures.
            database->Write(key, value);
            return;
        }
        memory.insert_or_assign(std::string(key), std::move(value));
    }
};

SettingsStore::SettingsStore() : impl(std::make_unique<Impl>()) {
}

SettingsStore::~SettingsStore() = default;

// The lock is held throughout, so other threads wait and never see a half-opened store. The old
// database is closed first, so reopening the same file doesn't compete with the store's own
// connection.
bool SettingsStore::Open(const std::filesystem::path& file) {
    const std::lock_guard lock(impl->mutex);
    impl->Close();
    impl->database = OpenDatabase(file);
    impl->file = file;
    // Set even without a database, which is what turns on the in-memory mode.
    impl->open = true;
    return impl->database != nullptr;
}

void SettingsStore::Close() {
    const std::lock_guard lock(impl->mutex);
    impl->Close();
}

bool SettingsStore::IsOpen() const {
    const std::lock_guard lock(impl->mutex);
    return impl->open;
}

bool SettingsStore::IsPersistent() const {
    const std::lock_guard lock(impl->mutex);
    return impl->database != nullptr;
}

std::filesystem::path SettingsStore::Path() const {
    const std::lock_guard lock(impl->mutex);
    return impl->file;
}

int SettingsStore::GetInt(std::string_view key, int defaultValue) const {
    const std::lock_guard lock(impl->mutex);
    return ValueOr(impl->Lookup(key), defaultValue);
}

float SettingsStore::GetFloat(std::string_view key, float defaultValue) const {
    const std::lock_guard lock(impl->mutex);
    return ValueOr(impl->Lookup(key), defaultValue);
}

std::string SettingsStore::GetString(std::string_view key, std::string_view defaultValue) const {
    const std::lock_guard lock(impl->mutex);
    // The default is copied to a std::string so that both arguments of ValueOr have the type
    // looked for in the variant.
    return ValueOr(impl->Lookup(key), std::string(defaultValue));
}

void SettingsStore::SetInt(std::string_view key, int value) {
    const std::lock_guard lock(impl->mutex);
    impl->Store(key, SettingValue(std::in_place_type<int>, value));
}

void SettingsStore::SetFloat(std::string_view key, float value) {
    // SQLite turns a bound NaN into NULL, which the NOT NULL column would reject. Testing here
    // makes both modes behave alike.
    if (std::isnan(value)) {
        Log::Warning(fmt::format("Setting \"{}\" was given NaN; it keeps its previous value", key));
        return;
    }
    const std::lock_guard lock(impl->mutex);
    impl->Store(key, SettingValue(std::in_place_type<float>, value));
}

void SettingsStore::SetString(std::string_view key, std::string_view value) {
    const std::lock_guard lock(impl->mutex);
    impl->Store(key, SettingValue(std::in_place_type<std::string>, value));
}

bool SettingsStore::HasKey(std::string_view key) const {
    const std::lock_guard lock(impl->mutex);
    // Goes through the same decoding as the getters, so a malformed row counts as missing.
    return impl->Lookup(key).has_value();
}

void SettingsStore::DeleteKey(std::string_view key) {
    const std::lock_guard lock(impl->mutex);
    if (!impl->open) {
        Log::Warning(fmt::format("Settings store is closed; \"{}\" was not deleted", key));
        return;
    }
    if (impl->database) {
        impl->database->Delete(key);
        return;
    }
    const auto found = impl->memory.find(key);
    if (found != impl->memory.end()) {
        impl->memory.erase(found);
    }
}

std::vector<SettingEntry> SettingsStore::Entries() const {
    const std::lock_guard lock(impl->mutex);
    if (impl->database) {
        return impl->database->ReadAll();
    }
    std::vector<SettingEntry> entries;
    entries.reserve(impl->memory.size());
    // The map is sorted by key, so the order matches what ReadAll returns. A closed store has an
    // empty map and gives an empty list.
    for (const auto& [key, value] : impl->memory) {
        entries.push_back(SettingEntry{key, value});
    }
    return entries;
}

} // namespace engine
