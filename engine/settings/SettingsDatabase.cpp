/*
 * Stores typed settings as rows of one SQLite table, where each row names its value's type beside
 * the value. Opening a file runs Impl::Setup, which checks the file, then prepares four statements
 * that live as long as the connection. Reads, writes, deletes and listings each bind one of those
 * shared statements, step it and reset it through StatementUse, so two calls must not overlap. On
 * the way out DecodeValue accepts a row only if its type name, its storage class and its range all
 * agree. SQLite result codes are carried up to the public methods, which turn them into log lines
 * or an OpenOutcome.
 */
#include "engine/settings/SettingsDatabase.h"

#include "engine/core/Log.h"

#include <fmt/format.h>
#include <sqlite3.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdint>

namespace engine {
namespace {

// Long enough to ride out a checkpoint by another connection, short enough not to stall a frame for long.
constexpr int kBusyTimeoutMs = 250;
// How many rows of a failed integrity check go into the message.
constexpr int kCheckRowsReported = 3;

// The value column declares no type, so SQLite applies no affinity and keeps the storage class
// that was bound: 1.0 stays a REAL and does not become the integer 1. DecodeValue relies on this.
constexpr const char* kCreateTable = "CREATE TABLE IF NOT EXISTS settings ("
                                     "key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value NOT NULL"
                                     ") WITHOUT ROWID";
constexpr const char* kSelectValue = "SELECT type, value FROM settings WHERE key = ?1";
// One statement replaces type and value together, so a key that changes from int to string never
// shows the new type with the old value.
constexpr const char* kUpsertValue =
    "INSERT INTO settings (key, type, value) VALUES (?1, ?2, ?3) "
    "ON CONFLICT (key) DO UPDATE SET type = excluded.type, value = excluded.value";
constexpr const char* kDeleteKey = "DELETE FROM settings WHERE key = ?1";
// Text keys compare byte by byte by default, which gives the same order as the in-memory map of
// SettingsStore.
constexpr const char* kSelectAll = "SELECT key, type, value FROM settings ORDER BY key";

// Extended codes keep the primary code in their low byte, so the mask covers every variant:
// SQLITE_BUSY_SNAPSHOT is 517, and 517 & 0xff is 5, SQLITE_BUSY.
bool IsLockError(int resultCode) {
    const int primary = resultCode & 0xff;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

// SQLITE_STATIC means SQLite keeps the pointer and makes no copy, so the text must outlive the
// step. Callers meet this by binding their own arguments and letting StatementUse clear the
// bindings before they return.
int BindText(sqlite3_stmt* statement, int index, std::string_view text) {
    if (text.size() > static_cast<std::size_t>(INT_MAX)) {
        return SQLITE_TOOBIG;
    }
    // A null pointer would bind SQL NULL; an empty view may carry one.
    const char* bytes = text.data() != nullptr ? text.data() : "";
    // The length is passed explicitly because a string_view need not end in a null byte.
    return sqlite3_bind_text(statement, index, bytes, static_cast<int>(text.size()), SQLITE_STATIC);
}

std::string ColumnString(sqlite3_stmt* statement, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    if (text == nullptr) {
        return {};
    }
    // The byte count is asked for after the text, since fetching the text may convert the value
    // and change its length. Using the count also keeps null bytes inside the string.
    return std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(statement, column)));
}

// The reverse of SettingTypeName. The match is exact, so "Int" or an empty name gives nullopt and
// the row counts as malformed.
std::optional<SettingType> ParseType(std::string_view name) {
    for (SettingType type : {SettingType::Int, SettingType::Float, SettingType::String}) {
        if (name == SettingTypeName(type)) {
            return type;
        }
    }
    return std::nullopt;
}

// Rows edited by hand (or written by another program) may hold anything; only well-formed ones count.
std::optional<SettingValue> DecodeValue(sqlite3_stmt* statement, int typeColumn, int valueColumn) {
    const std::optional<SettingType> type = ParseType(ColumnString(statement, typeColumn));
    if (!type) {
        return std::nullopt;
    }
    // Read before any value is fetched: the column functions convert on demand, and the reported
    // storage class is no longer defined after a conversion.
    const int storage = sqlite3_column_type(statement, valueColumn);
    switch (*type) {
    case SettingType::Int: {
        const std::int64_t value = sqlite3_column_int64(statement, valueColumn);
        // The 64-bit read makes the range test possible: a stored 3000000000 is refused here,
        // where a 32-bit read would have cut it down to some other number.
        if (storage != SQLITE_INTEGER || value < INT_MIN || value > INT_MAX) {
            return std::nullopt;
        }
        return SettingValue(std::in_place_type<int>, static_cast<int>(value));
    }
    case SettingType::Float: {
        const double value = sqlite3_column_double(statement, valueColumn);
        // A finite double beyond the float range, such as 1e39, is refused because casting it to
        // float is undefined. Infinity skips that test and survives the cast. An integer stored
        // under the type "float" is refused too.
        if (storage != SQLITE_FLOAT || std::isnan(value) ||
            (std::isfinite(value) && std::fabs(value) > FLT_MAX)) {
            return std::nullopt;
        }
        return SettingValue(std::in_place_type<float>, static_cast<float>(value));
    }
    case SettingType::String:
        if (storage != SQLITE_TEXT) {
            return std::nullopt;
        }
        return SettingValue(std::in_place_type<std::string>, ColumnString(statement, valueColumn));
    }
    return std::nullopt;
}

// Resets a reused statement when a call is done with it, however it leaves.
class StatementUse {
public:
    explicit StatementUse(sqlite3_stmt* used) : statement(used) {}

    // Reset comes first: a SELECT stopped at its row would otherwise keep its read transaction
    // open, and binding to a statement still in progress fails. Clearing the bindings then drops
    // the pointers to the caller's text.
    ~StatementUse() {
        sqlite3_reset(statement);
        sqlite3_clear_bindings(statement);
    }

    StatementUse(const StatementUse&) = delete;
    StatementUse& operator=(const StatementUse&) = delete;

private:
    // Borrowed from Impl, which finalizes it.
    sqlite3_stmt* statement;
};

} // namespace

// Owns the connection and its statements. Every handle starts null, so the destructor works
// wherever Setup stopped.
struct SettingsDatabase::Impl {
    std::filesystem::path file;
    sqlite3* db = nullptr;
    sqlite3_stmt* selectValue = nullptr;
    sqlite3_stmt* upsertValue = nullptr;
    sqlite3_stmt* deleteKey = nullptr;
    sqlite3_stmt* selectAll = nullptr;

    Impl() = default;
    Impl(const Impl&) = delete;
    Impl& operator=(const Impl&) = delete;

    // Finalizing or closing a null handle does nothing. The statements go first, because
    // sqlite3_close_v2 puts off the real close while any statement is left.
    ~Impl() {
        for (sqlite3_stmt* statement : {selectValue, upsertValue, deleteKey, selectAll}) {
            sqlite3_finalize(statement);
        }
        sqlite3_close_v2(db);
    }

    // SQLite's message for the failure `resultCode`; bind errors leave no message on the connection.
    std::string Describe(int resultCode) const {
        if (db != nullptr && sqlite3_extended_errcode(db) == resultCode) {
            return sqlite3_errmsg(db);
        }
        // Also covers codes that never came from the connection, such as the SQLITE_TOOBIG that
        // BindText returns by itself.
        return sqlite3_errstr(resultCode);
    }

    int Execute(const char* sql) const { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }

    // Runs a statement returning one text column; keeps up to `maxRows` rows in `rows`.
    int Query(const char* sql, std::vector<std::string>& rows, int maxRows) const {
        sqlite3_stmt* statement = nullptr;
        int resultCode = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
        while (resultCode == SQLITE_OK || resultCode == SQLITE_ROW) {
            resultCode = sqlite3_step(statement);
            if (resultCode == SQLITE_ROW && static_cast<int>(rows.size()) < maxRows) {
                rows.push_back(ColumnString(statement, 0));
            }
        }
        sqlite3_finalize(statement);
        return resultCode == SQLITE_DONE ? SQLITE_OK : resultCode;
    }

    // Brings the connection to a usable state; on failure `problem` says which step failed and why.
    // Nothing is written to the file until it has passed every check, so a file that fails is moved
    // aside exactly as it was found.
    int Setup(std::string& problem) {
        // SQLite doesn't read the file's content yet, so a file that is no database usually opens
        // without complaint and fails at the integrity check below. The handle can be set even on
        // failure; the destructor closes it.
        int resultCode =
            sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        if (resultCode != SQLITE_OK) {
            problem = fmt::format("cannot open the file: {}", Describe(resultCode));
            return resultCode;
        }
        sqlite3_extended_result_codes(db, 1);
        // Set before the first read, so the checks below also wait for a lock held elsewhere
        // instead of failing at once.
        sqlite3_busy_timeout(db, kBusyTimeoutMs);
        // Closing after a failed check must neither fold the -wal file into the broken database nor delete
        // it.
        sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

        std::vector<std::string> check;
        resultCode = Query("PRAGMA quick_check", check, kCheckRowsReported);
        if (resultCode != SQLITE_OK) {
            problem = fmt::format("integrity check failed: {}", Describe(resultCode));
            return resultCode;
        }
        // A sound database gives exactly one row, "ok"; otherwise each row describes a problem. A
        // newly created, empty file passes as well.
        if (check.size() != 1 || check.front() != "ok") {
            problem = "integrity check failed:";
            for (const std::string& row : check) {
                problem += ' ';
                problem += row;
            }
            // The query itself succeeded, so a failure code has to be chosen here. It is not a
            // lock error, so Open leaves `inUse` false.
            return SQLITE_CORRUPT;
        }
        std::vector<std::string> tables;
        resultCode =
            Query("SELECT name FROM sqlite_schema WHERE type = 'table' AND name = 'settings'", tables, 1);
        if (resultCode != SQLITE_OK) {
            problem = fmt::format("cannot read the schema: {}", Describe(resultCode));
            return resultCode;
        }
        // Decides when the statements are prepared: at once for an existing table, which also
        // tests its columns before anything is written, or after the table is created for a new
        // file.
        const bool tableExists = !tables.empty();
        // A table of that name left by something else fails here, when its columns don't fit.
        if (tableExists && (resultCode = PrepareStatements(problem)) != SQLITE_OK) {
            return resultCode;
        }
        // SQLite falls back to read-only access when it can't get write access and still reports a
        // successful open, so this has to be asked for.
        if (sqlite3_db_readonly(db, "main") == 1) {
            problem = "the file is read-only";
            return SQLITE_READONLY;
        }

        std::vector<std::string> mode;
        resultCode = Query("PRAGMA journal_mode=WAL", mode, 1);
        if (resultCode != SQLITE_OK) {
            problem = fmt::format("cannot switch to WAL journal mode: {}", Describe(resultCode));
            return resultCode;
        }
        if (mode.empty() || mode.front() != "wal") {
            // Some file systems lack the shared memory WAL needs; the default journal still keeps data safe.
            Log::Warning(
                fmt::format("Settings database {} keeps the {} journal mode: WAL is not available here",
                            file.string(), mode.empty() ? "default" : mode.front()));
        }
        // In WAL mode this syncs at checkpoints and not at each commit: a power cut may lose the
        // latest commits but doesn't corrupt the file. The setting belongs to the connection, so
        // it is made at every open.
        resultCode = Execute("PRAGMA synchronous=NORMAL");
        if (resultCode != SQLITE_OK) {
            problem = fmt::format("cannot set synchronous mode: {}", Describe(resultCode));
            return resultCode;
        }
        if (!tableExists) {
            // IF NOT EXISTS covers another connection creating the table after the lookup above.
            resultCode = Execute(kCreateTable);
            if (resultCode != SQLITE_OK) {
                problem = fmt::format("cannot create the settings table: {}", Describe(resultCode));
                return resultCode;
            }
            if ((resultCode = PrepareStatements(problem)) != SQLITE_OK) {
                return resultCode;
            }
        }
        // A healthy database is checkpointed on close as usual, which also removes its -wal file.
        sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
        return SQLITE_OK;
    }

    // Preparing doubles as a schema test: SQLite resolves the table and column names now, and ON
    // CONFLICT (key) also needs a unique key. If one statement fails, those already prepared stay
    // in their members for the destructor to finalize.
    int PrepareStatements(std::string& problem) {
        const std::pair<const char*, sqlite3_stmt**> statements[] = {{kSelectValue, &selectValue},
                                                                     {kUpsertValue, &upsertValue},
                                                                     {kDeleteKey, &deleteKey},
                                                                     {kSelectAll, &selectAll}};
        for (const auto& [sql, statement] : statements) {
            const int resultCode =
                sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, statement, nullptr);
            if (resultCode != SQLITE_OK) {
                problem = fmt::format("the settings table does not fit: {}", Describe(resultCode));
                return resultCode;
            }
        }
        return SQLITE_OK;
    }

    // `action` is a bare verb that completes "could not ...", such as "read" or "save".
    void LogFailure(std::string_view action, std::string_view key, int resultCode) const {
        Log::Error(fmt::format("Settings database {}: could not {} \"{}\": {}", file.string(), action, key,
                               Describe(resultCode)));
    }
};

SettingsDatabase::SettingsDatabase(std::unique_ptr<Impl> opened) : impl(std::move(opened)) {
}

// Defined here because destroying the unique_ptr needs the complete Impl.
SettingsDatabase::~SettingsDatabase() = default;

// When Setup fails, the local Impl is destroyed on return, so the connection is closed before the
// caller sees the outcome and can move the file.
SettingsDatabase::OpenOutcome SettingsDatabase::Open(const std::filesystem::path& file) {
    auto impl = std::make_unique<Impl>();
    impl->file = file;
    OpenOutcome outcome;
    const int resultCode = impl->Setup(outcome.problem);
    if (resultCode != SQLITE_OK) {
        outcome.inUse = IsLockError(resultCode);
        return outcome;
    }
    // The constructor is private, so std::make_unique can't call it.
    outcome.database.reset(new SettingsDatabase(std::move(impl)));
    return outcome;
}

std::optional<SettingValue> SettingsDatabase::Read(std::string_view key) {
    sqlite3_stmt* statement = impl->selectValue;
    const StatementUse use(statement);
    int resultCode = BindText(statement, 1, key);
    if (resultCode == SQLITE_OK) {
        resultCode = sqlite3_step(statement);
    }
    // The key is the primary key, so there is at most one row: SQLITE_DONE means the key is
    // missing, which is normal and not logged.
    if (resultCode == SQLITE_DONE) {
        return std::nullopt;
    }
    if (resultCode != SQLITE_ROW) {
        impl->LogFailure("read", key, resultCode);
        return std::nullopt;
    }
    // The result owns its data, so it stays valid after `use` resets the statement.
    std::optional<SettingValue> value = DecodeValue(statement, 0, 1);
    if (!value) {
        Log::Warning(fmt::format("Settings database {}: \"{}\" holds a malformed value; using the default",
                                 impl->file.string(), key));
    }
    return value;
}

bool SettingsDatabase::Write(std::string_view key, const SettingValue& value) {
    sqlite3_stmt* statement = impl->upsertValue;
    const StatementUse use(statement);
    int resultCode = BindText(statement, 1, key);
    if (resultCode == SQLITE_OK) {
        // The variant index serves as the enum value: a float has index 1, which is
        // SettingType::Float and is stored as "float". The name is a string literal, so it
        // outlives the binding.
        const char* typeName = SettingTypeName(static_cast<SettingType>(value.index()));
        resultCode = sqlite3_bind_text(statement, 2, typeName, -1, SQLITE_STATIC);
    }
    if (resultCode == SQLITE_OK) {
        if (const int* number = std::get_if<int>(&value)) {
            resultCode = sqlite3_bind_int(statement, 3, *number);
        } else if (const float* real = std::get_if<float>(&value)) {
            // Every float fits a double exactly, so DecodeValue gets the same float back when it
            // narrows the value.
            resultCode = sqlite3_bind_double(statement, 3, static_cast<double>(*real));
        } else {
            resultCode = BindText(statement, 3, std::get<std::string>(value));
        }
    }
    if (resultCode == SQLITE_OK) {
        resultCode = sqlite3_step(statement);
    }
    // No transaction is opened here, so the statement commits by itself, and SQLITE_DONE means the
    // commit went through. A failed bind also ends up here, with its own code.
    if (resultCode != SQLITE_DONE) {
        impl->LogFailure("save", key, resultCode);
        return false;
    }
    return true;
}

void SettingsDatabase::Delete(std::string_view key) {
    sqlite3_stmt* statement = impl->deleteKey;
    const StatementUse use(statement);
    int resultCode = BindText(statement, 1, key);
    if (resultCode == SQLITE_OK) {
        resultCode = sqlite3_step(statement);
    }
    // Deleting a key that isn't there also ends in SQLITE_DONE, so it is no failure.
    if (resultCode != SQLITE_DONE) {
        impl->LogFailure("delete", key, resultCode);
    }
}

// A malformed row is skipped without ending the list. If stepping fails midway, the rows read so
// far are still returned, so a caller can't tell a partial list from a full one except by the log.
std::vector<SettingEntry> SettingsDatabase::ReadAll() {
    sqlite3_stmt* statement = impl->selectAll;
    const StatementUse use(statement);
    std::vector<SettingEntry> entries;
    int resultCode = SQLITE_OK;
    while ((resultCode = sqlite3_step(statement)) == SQLITE_ROW) {
        std::string key = ColumnString(statement, 0);
        std::optional<SettingValue> value = DecodeValue(statement, 1, 2);
        if (!value) {
            Log::Warning(
                fmt::format("Settings database {}: \"{}\" holds a malformed value; left out of the list",
                            impl->file.string(), key));
            continue;
        }
        entries.push_back(SettingEntry{std::move(key), std::move(*value)});
    }
    if (resultCode != SQLITE_DONE) {
        Log::Error(fmt::format("Settings database {}: could not list the settings: {}", impl->file.string(),
                               impl->Describe(resultCode)));
    }
    return entries;
}

} // namespace engine
