/*
 * Holds the helpers behind the settings tests: a self-deleting folder, byte-level file access,
 * searches in the captured log and a direct SQLite connection. Problems are reported as test
 * failures at the point where they occur, and most helpers then return an ordinary value so that
 * the calling test goes on. SetValue and GetValue turn a value of varying type into a call of the
 * matching typed method on the store, which lets tests loop over tables of mixed types. The
 * fixture methods mute the log's echo during a test and empty its capture before and after.
 */
#include "tests/engine/settings/SettingsTestSupport.h"

#include <algorithm>
#include <sqlite3.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <system_error>
#include <variant>

namespace engine {

// Lives in the namespace of SettingEntry because the test library finds it by argument-dependent
// lookup. The output is the quoted key, the type name in brackets, then the value.
void PrintTo(const SettingEntry& entry, std::ostream* out) {
    *out << '"' << entry.key << "\" (" << SettingTypeName(entry.Type()) << ") ";
    std::visit([&](const auto& value) { *out << value; }, entry.value);
}

} // namespace engine

namespace engine::test {

TempFolder::TempFolder() {
    // mkdtemp overwrites the six X characters in place, so it needs a writable string, and the
    // real folder name is known only after the call.
    std::string pattern = (std::filesystem::temp_directory_path() / "veltra-settings-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        // A constructor cannot use the ASSERT macros, since they return from the function on
        // failure.
        ADD_FAILURE() << "cannot create a temporary folder from " << pattern;
    }
    path = pattern;
}

TempFolder::~TempFolder() {
    std::error_code error;
    // The overload with an error code does not report failures by throwing, which matters in a
    // destructor.
    std::filesystem::remove_all(path, error);
}

std::string ReadBytes(const std::filesystem::path& file) {
    std::ifstream stream(file, std::ios::binary);
    // An unreadable file is reported here and then yields an empty string.
    EXPECT_TRUE(stream.good()) << "cannot read " << file;
    return std::string(std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>());
}

// Replaces the whole content. A failed ASSERT leaves only this function, so the caller carries on.
void WriteBytes(const std::filesystem::path& file, std::string_view bytes) {
    std::ofstream stream(file, std::ios::binary | std::ios::trunc);
    stream.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    ASSERT_TRUE(stream.good()) << "cannot write " << file;
}

::testing::AssertionResult HoldsBytes(const std::filesystem::path& file, std::string_view expected) {
    const std::string actual = ReadBytes(file);
    if (actual == expected) {
        return ::testing::AssertionSuccess();
    }
    // Taking both ends makes the comparison stop at the shorter text: "abc" against "abcd" gives
    // offset 3, the length of the shorter one.
    const auto difference = std::mismatch(actual.begin(), actual.end(), expected.begin(), expected.end());
    return ::testing::AssertionFailure()
           << file << " holds " << actual.size() << " bytes, expected " << expected.size()
           << "; first difference at offset " << (difference.first - actual.begin());
}

std::vector<std::string> NamesStartingWith(const std::filesystem::path& folder, std::string_view prefix) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        std::string name = entry.path().filename().string();
        if (name.starts_with(prefix)) {
            names.push_back(std::move(name));
        }
    }
    // A directory iterator promises no order, so sorting is what makes the result comparable with
    // a fixed list.
    std::sort(names.begin(), names.end());
    return names;
}

std::vector<std::string> LoggedLines(LogLevel level, std::initializer_list<std::string_view> parts) {
    std::vector<std::string> lines;
    for (const LogLine& line : Log::Captured()) {
        const bool matches =
            line.level == level && std::all_of(parts.begin(), parts.end(), [&](std::string_view part) {
                // The parts may occur in any order and may overlap. With no parts at all, each
                // line of the level matches.
                return line.text.find(part) != std::string::npos;
            });
        if (matches) {
            lines.push_back(line.text);
        }
    }
    return lines;
}

std::size_t CountLogged(LogLevel level) {
    const auto& lines = Log::Captured();
    // The algorithm returns a signed count; the cast lets tests compare it with unsigned numbers.
    return static_cast<std::size_t>(
        std::count_if(lines.begin(), lines.end(), [&](const LogLine& line) { return line.level == level; }));
}

RawDatabase::RawDatabase(const std::filesystem::path& file) {
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
        SQLITE_OK) {
        // SQLite normally supplies a handle even when opening fails, and that handle carries the
        // error text.
        ADD_FAILURE() << "cannot open " << file << ": " << sqlite3_errmsg(db);
    }
}

RawDatabase::~RawDatabase() {
    // Needed after a failed open as well, and harmless on a null handle.
    sqlite3_close_v2(db);
}

void RawDatabase::Execute(const std::string& sql) {
    char* message = nullptr;
    // Runs several statements separated by semicolons and stops at the first that fails; those
    // before it stay in effect.
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
        ADD_FAILURE() << sql << ": " << (message != nullptr ? message : "failed");
    }
    // The message is allocated by SQLite and must be released by it; a null pointer is accepted.
    sqlite3_free(message);
}

std::string RawDatabase::QueryText(const std::string& sql) {
    sqlite3_stmt* statement = nullptr;
    std::string text;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK) {
        ADD_FAILURE() << sql << ": " << sqlite3_errmsg(db);
    } else if (sqlite3_step(statement) == SQLITE_ROW) {
        // The pointer belongs to the statement and dies with it, so the text is copied before the
        // statement is finalized.
        const auto* column = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
        // An SQL NULL gives a null pointer, which a string cannot be built from; it becomes empty
        // text.
        text = column != nullptr ? column : "";
    }
    sqlite3_finalize(statement);
    return text;
}

// The type held by the value decides which setter runs, and with it the type the store records.
void SetValue(SettingsStore& store, std::string_view key, const SettingValue& value) {
    if (const int* number = std::get_if<int>(&value)) {
        store.SetInt(key, *number);
    } else if (const float* real = std::get_if<float>(&value)) {
        store.SetFloat(key, *real);
    } else {
        store.SetString(key, std::get<std::string>(value));
    }
}

SettingValue GetValue(const SettingsStore& store, std::string_view key, const SettingValue& defaultValue) {
    // The type comes from the default, not from what is stored, so a test can deliberately read an
    // int with the float getter.
    if (const int* number = std::get_if<int>(&defaultValue)) {
        return store.GetInt(key, *number);
    }
    if (const float* real = std::get_if<float>(&defaultValue)) {
        return store.GetFloat(key, *real);
    }
    return store.GetString(key, std::get<std::string>(defaultValue));
}

void SettingsFileTest::SetUp() {
    // Many tests provoke warnings on purpose, so they are captured without being echoed.
    Log::SetEcho(false);
    Log::ClearCapture();
}

void SettingsFileTest::TearDown() {
    Log::ClearCapture();
    Log::SetEcho(true);
}

} // namespace engine::test
