/*
 * Runs the settings store against real database files and against its in-memory fallback. Tests
 * that need control over opening, closing or reopening build their own stores and use separate
 * scopes to end one store before the next begins. Tests of behaviour that must not depend on the
 * backing run twice on a store opened by their fixture. Rows are arranged or examined behind the
 * store's back through a raw SQLite connection, and warnings are checked through the captured log,
 * which the base fixture clears for each test.
 */
#include "engine/settings/SettingsStore.h"

#include "tests/engine/settings/SettingsTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cfloat>
#include <climits>
#include <cmath>
#include <limits>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace engine::test {
namespace {

using namespace std::string_literals;

struct StoredCase {
    const char* key;
    SettingValue value;
};

// Built afresh on each call, so the writing loop and the reading loop get equal lists. Keys must
// stay distinct, because the reopen test compares the number of stored entries with the length of
// this list. NaN has no place here: it compares unequal to itself and the store refuses it. The s
// suffix matters for the text with an embedded nul, since it keeps all three characters where a
// plain C string would end after the first.
std::vector<StoredCase> ValuesOfEveryType() {
    return {
        {"int.zero", 0},
        {"int.negative", -42},
        {"int.min", INT_MIN},
        {"int.max", INT_MAX},
        {"float.fraction", 0.1f},
        {"float.negative", -1234.5f},
        {"float.whole", 3.0f},
        {"float.denormal", std::numeric_limits<float>::denorm_min()},
        {"float.max", FLT_MAX},
        {"float.infinity", -std::numeric_limits<float>::infinity()},
        {"string.empty", ""s},
        {"string.utf8", "Größe ✓ 射击"s},
        {"string.embedded nul", "a\0b"s},
        {"string.sql", "'); DELETE FROM settings; --"s},
        {"string.long", std::string(100000, 'x')},
    };
}

// A default of the same type as `value` that differs from it, so a missing value shows.
SettingValue OtherDefault(const SettingValue& value) {
    // The second number serves the case where the value equals the first: a stored 0 gets 12345,
    // but a stored 12345 gets 54321.
    if (std::holds_alternative<int>(value)) {
        return std::get<int>(value) == 12345 ? 54321 : 12345;
    }
    if (std::holds_alternative<float>(value)) {
        return std::get<float>(value) == 123.5f ? 321.5f : 123.5f;
    }
    // Not compared with the value, so a string case must not store this very text.
    return "<missing>"s;
}

// Adds nothing to the base fixture except a suite name; each test creates its own stores and so
// decides when they open and close.
class SettingsStoreFileTest : public SettingsFileTest {};

TEST_F(SettingsStoreFileTest, ValuesOfEveryTypeSurviveCloseAndReopen) {
    {
        SettingsStore store;
        ASSERT_TRUE(store.Open(DatabasePath()));
        for (const StoredCase& stored : ValuesOfEveryType()) {
            SetValue(store, stored.key, stored.value);
        }
        // An explicit close, so that the second store can get the values from nowhere but the
        // file.
        store.Close();
        EXPECT_FALSE(store.IsOpen());
    }
    SettingsStore reopened;
    ASSERT_TRUE(reopened.Open(DatabasePath()));
    for (const StoredCase& stored : ValuesOfEveryType()) {
        SCOPED_TRACE(stored.key);
        // The default does two jobs: its type picks the getter, and its differing value makes a
        // lost setting fail the comparison.
        EXPECT_EQ(GetValue(reopened, stored.key, OtherDefault(stored.value)), stored.value);
    }
    // Catches rows that were added, merged or dropped, which reading the known keys one by one
    // would not show.
    EXPECT_EQ(reopened.Entries().size(), ValuesOfEveryType().size());
    EXPECT_EQ(CountLogged(LogLevel::Warning) + CountLogged(LogLevel::Error), 0u);
}

TEST_F(SettingsStoreFileTest, WritesSurviveAProcessThatEndsWithoutClosing) {
    // A real second process is needed, because within one process the store's destructor would run
    // at the end of the scope.
    const pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        // No gtest macros here: the child reports through its exit status only.
        SettingsStore store;
        if (!store.Open(DatabasePath())) {
            // A status of its own tells a failed open apart from the normal end with 0.
            _exit(2);
        }
        store.SetInt("graphics.quality", 3);
        store.SetFloat("audio.volume", 0.75f);
        store.SetString("player.name", "Nadia");
        // Ends the process without running destructors or exit handlers, so the store is abandoned
        // while still open.
        _exit(0);
    }
    int status = 0;
    // Waiting first ensures the child has finished writing before the parent looks at the files.
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // The exit status has a meaning only after a normal exit, so a child killed by a signal must
    // be ruled out first.
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0);
    // The child never closed, so its commits still sit in the write-ahead log.
    std::filesystem::path wal = DatabasePath();
    // Appends to the file name itself, giving "settings.db-wal"; the / operator would have made a
    // folder level instead. The check has to come before the parent opens the database, as SQLite
    // normally removes this log when the last connection closes.
    wal += "-wal";
    EXPECT_TRUE(std::filesystem::exists(wal));

    SettingsStore store;
    ASSERT_TRUE(store.Open(DatabasePath()));
    EXPECT_EQ(store.GetInt("graphics.quality", -1), 3);
    EXPECT_EQ(store.GetFloat("audio.volume", -1), 0.75f);
    EXPECT_EQ(store.GetString("player.name"), "Nadia");
}

TEST_F(SettingsStoreFileTest, OpenCreatesMissingFoldersAndAWalDatabase) {
    // None of the three folders exists yet, so opening has to create the whole chain.
    const std::filesystem::path file = folder.Path() / "a" / "b" / "c" / "settings.db";
    SettingsStore store;
    ASSERT_TRUE(store.Open(file));
    EXPECT_TRUE(store.IsOpen());
    EXPECT_TRUE(store.IsPersistent());
    EXPECT_EQ(store.Path(), file);
    store.SetInt("k", 1);
    // Must come before the raw connection, which is allowed to create a missing file and would
    // hide a store that wrote none.
    ASSERT_TRUE(std::filesystem::is_regular_file(file));

    RawDatabase raw(file);
    // Write-ahead mode is recorded in the database file, so a separate connection can see what the
    // store chose.
    EXPECT_EQ(raw.QueryText("PRAGMA journal_mode"), "wal");
    // SQLite keeps the text of the CREATE TABLE statement, which lets the table option be checked
    // directly.
    const std::string schema = raw.QueryText("SELECT sql FROM sqlite_schema WHERE name = 'settings'");
    EXPECT_NE(schema.find("WITHOUT ROWID"), std::string::npos) << schema;
    EXPECT_EQ(raw.QueryText("SELECT type FROM settings WHERE key = 'k'"), "int");
}

TEST_F(SettingsStoreFileTest, OpeningAnotherFileSwitchesTheStore) {
    SettingsStore store;
    ASSERT_TRUE(store.Open(folder.Path() / "first.db"));
    store.SetInt("k", 1);
    // There is no Close in between: opening a second file has to let go of the first by itself.
    ASSERT_TRUE(store.Open(folder.Path() / "second.db"));
    EXPECT_EQ(store.Path(), folder.Path() / "second.db");
    // Shows that the first file's values are not carried over into the second.
    EXPECT_FALSE(store.HasKey("k"));
    store.SetInt("k", 2);
    ASSERT_TRUE(store.Open(folder.Path() / "first.db"));
    // Still 1, so the later write of 2 went to the second file alone.
    EXPECT_EQ(store.GetInt("k"), 1);
}

TEST_F(SettingsStoreFileTest, ClosedStoreReturnsDefaultsAndDropsWrites) {
    SettingsStore store;
    EXPECT_FALSE(store.IsOpen());
    EXPECT_FALSE(store.IsPersistent());
    // A write to a store that was never opened must neither crash nor be kept for a later open.
    store.SetInt("k", 5);
    EXPECT_FALSE(store.HasKey("k"));
    EXPECT_EQ(store.GetInt("k", 9), 9);
    // Exactly one line for the write and the two reads before it: the dropped write is reported,
    // and the reads add no such warning.
    EXPECT_EQ(LoggedLines(LogLevel::Warning, {"closed", "\"k\""}).size(), 1u);

    ASSERT_TRUE(store.Open(DatabasePath()));
    store.SetInt("k", 5);
    store.Close();
    EXPECT_TRUE(store.Path().empty());
    // The value 5 was stored a moment ago, so getting 9 shows that closing also forgets what was
    // held in memory.
    EXPECT_EQ(store.GetInt("k", 9), 9);
    EXPECT_TRUE(store.Entries().empty());
}

TEST_F(SettingsStoreFileTest, DeletedKeysStayDeletedAfterReopen) {
    {
        SettingsStore store;
        ASSERT_TRUE(store.Open(DatabasePath()));
        store.SetInt("kept", 1);
        store.SetInt("removed", 2);
        // Deleted in the same session that wrote it, then the store goes out of scope without an
        // explicit Close, so the deletion must already be on its way to the file.
        store.DeleteKey("removed");
    }
    SettingsStore store;
    ASSERT_TRUE(store.Open(DatabasePath()));
    EXPECT_TRUE(store.HasKey("kept"));
    EXPECT_FALSE(store.HasKey("removed"));
}

// Rows the store did not write itself: another tool or a hand edit put them there.
TEST_F(SettingsStoreFileTest, MalformedRowsReadAsDefaultsAndAreLeftOutOfEntries) {
    {
        // Opening the store first creates the settings table that the raw inserts below need, and
        // leaves one good row to compare with.
        SettingsStore store;
        ASSERT_TRUE(store.Open(DatabasePath()));
        store.SetInt("good", 5);
    }
    {
        RawDatabase raw(DatabasePath());
        // Each row breaks the match between the type column and the stored value. 4294967296 is 2
        // to the 32nd, so cutting it to 32 bits would give 0 rather than the default -1. 1e300 is
        // far above the largest float, about 3.4e38. The others hold a value of the wrong SQLite
        // storage class or a type name the store does not know.
        raw.Execute("INSERT INTO settings VALUES ('int too big', 'int', 4294967296);"
                    "INSERT INTO settings VALUES ('int as text', 'int', '12');"
                    "INSERT INTO settings VALUES ('float too big', 'float', 1e300);"
                    "INSERT INTO settings VALUES ('float as integer', 'float', 3);"
                    "INSERT INTO settings VALUES ('string as blob', 'string', X'41');"
                    "INSERT INTO settings VALUES ('unknown type', 'bool', 1);");
    }

    // The default's type selects the getter, so it has to match the type the row claims; the
    // unknown type is read as an int.
    struct Case {
        const char* key;
        SettingValue defaultValue;
    };

    const Case cases[] = {
        {"int too big", -1},         {"int as text", -1},         {"float too big", -1.5f},
        {"float as integer", -1.5f}, {"string as blob", "dflt"s}, {"unknown type", -1},
    };
    SettingsStore store;
    ASSERT_TRUE(store.Open(DatabasePath()));
    for (const Case& malformed : cases) {
        SCOPED_TRACE(malformed.key);
        EXPECT_EQ(GetValue(store, malformed.key, malformed.defaultValue), malformed.defaultValue);
        // The warning has to name both the key and the file, so that a bad row can be found.
        EXPECT_FALSE(LoggedLines(LogLevel::Warning, {malformed.key, DatabasePath().string()}).empty());
    }
    // Of the seven rows in the table only the well-formed one may be listed.
    const std::vector<SettingEntry> expected = {{"good", 5}};
    EXPECT_EQ(store.Entries(), expected);
}

TEST_F(SettingsStoreFileTest, NanIsRefusedAndTheOldValueKept) {
    SettingsStore store;
    ASSERT_TRUE(store.Open(DatabasePath()));
    store.SetFloat("sensitivity", 1.25f);
    // Refusing must leave the stored row alone, not delete it or replace it with zero.
    store.SetFloat("sensitivity", std::nanf(""));
    // 1.25 has an exact binary form, so comparing for equality is sound after the round trip.
    EXPECT_EQ(store.GetFloat("sensitivity"), 1.25f);
    EXPECT_EQ(LoggedLines(LogLevel::Warning, {"sensitivity", "NaN"}).size(), 1u);
}

TEST_F(SettingsStoreFileTest, CallsFromSeveralThreadsAllLand) {
    constexpr int kThreads = 4;
    constexpr int kKeysPerThread = 50;
    SettingsStore store;
    ASSERT_TRUE(store.Open(DatabasePath()));
    std::vector<std::thread> threads;
    // The workers only count mismatches; the check itself runs on the main thread once they are
    // done.
    std::atomic<int> misreads = 0;
    for (int thread = 0; thread < kThreads; ++thread) {
        // The thread number is captured by value because the loop goes on changing its variable
        // while the worker runs. The store is shared by reference on purpose.
        threads.emplace_back([&store, &misreads, thread] {
            for (int i = 0; i < kKeysPerThread; ++i) {
                const std::string key = "thread" + std::to_string(thread) + "." + std::to_string(i);
                // Values are unique across threads while a thread writes fewer than 1000 keys:
                // thread 2 at step 7 stores 2007. A value that landed under another thread's key
                // would therefore show.
                store.SetInt(key, thread * 1000 + i);
                // Each key has a single writer, so the value just written must come back whatever
                // the other threads do.
                if (store.GetInt(key, -1) != thread * 1000 + i) {
                    ++misreads;
                }
            }
        });
    }
    // All workers must end before the store is examined, and destroying a thread that was not
    // joined would terminate the program.
    for (std::thread& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(misreads, 0);
    // 4 threads with 50 keys each leave 200 entries, so a write lost without an error would show
    // here.
    EXPECT_EQ(store.Entries().size(), static_cast<std::size_t>(kThreads * kKeysPerThread));
    EXPECT_EQ(CountLogged(LogLevel::Error), 0u);
}

// The same behaviour whether the store is backed by a file or fell back to memory.
enum class Backing { File, Memory };

// Opens the store before each test in the way the parameter asks, so the test bodies need not know
// which backing they run on.
class SettingsStoreBehaviourTest : public SettingsFileTest, public ::testing::WithParamInterface<Backing> {
protected:
    void SetUp() override {
        SettingsFileTest::SetUp();
        if (GetParam() == Backing::File) {
            ASSERT_TRUE(store.Open(DatabasePath()));
            return;
        }
        // A regular file where a folder should be makes the database impossible to create.
        WriteBytes(folder.Path() / "blocker", "not a folder");
        // Open returns false because nothing will persist, yet the store must stay usable; the two
        // checks below pin down that state.
        EXPECT_FALSE(store.Open(folder.Path() / "blocker" / "settings.db"));
        ASSERT_FALSE(store.IsPersistent());
        ASSERT_TRUE(store.IsOpen());
        // Discards whatever the failed open logged, since some tests expect no warnings at all.
        Log::ClearCapture();
    }

    // Declared in the derived fixture, so it is destroyed before the temporary folder in the base,
    // and the database is no longer in use when its files are removed.
    SettingsStore store;
};

INSTANTIATE_TEST_SUITE_P(Backings, SettingsStoreBehaviourTest,
                         ::testing::Values(Backing::File, Backing::Memory), [](const auto& backing) {
                             // Puts File or Memory in the test names instead of an index, so a
                             // failure tells which backing broke.
                             return backing.param == Backing::File ? "File" : "Memory";
                         });

TEST_P(SettingsStoreBehaviourTest, MissingKeysAndOtherTypesReadAsTheDefault) {
    store.SetInt("int", 7);
    store.SetFloat("float", 2.5f);
    store.SetString("string", "text");
    // Text that looks like a number must stay text: reading it as an int gives the default, not
    // 12.
    store.SetString("numeric string", "12");
    store.SetString("float string", "2.5");

    // The default's type chooses the getter; the expected value equals the default wherever the
    // key is missing or holds another type.
    struct Case {
        const char* name;
        const char* key;
        SettingValue defaultValue;
        SettingValue expected;
    };

    const Case cases[] = {
        {"int as int", "int", -1, 7},
        {"float as float", "float", -1.0f, 2.5f},
        {"string as string", "string", "dflt"s, "text"s},
        {"missing as int", "missing", -1, -1},
        {"missing as float", "missing", -1.5f, -1.5f},
        {"missing as string", "missing", "dflt"s, "dflt"s},
        {"int as float", "int", -1.5f, -1.5f},
        {"int as string", "int", "dflt"s, "dflt"s},
        {"float as int", "float", -1, -1},
        {"float as string", "float", "dflt"s, "dflt"s},
        {"string as int", "string", -1, -1},
        {"string as float", "string", -1.5f, -1.5f},
        {"numeric string as int", "numeric string", -1, -1},
        {"numeric string as float", "float string", -1.5f, -1.5f},
        {"key differing in case", "INT", -1, -1},
    };
    for (const Case& read : cases) {
        SCOPED_TRACE(read.name);
        EXPECT_EQ(GetValue(store, read.key, read.defaultValue), read.expected);
    }
    // Without a default argument the getters fall back to zero or to empty text.
    EXPECT_EQ(store.GetInt("missing"), 0);
    EXPECT_EQ(store.GetFloat("missing"), 0.0f);
    EXPECT_EQ(store.GetString("missing"), "");
}

TEST_P(SettingsStoreBehaviourTest, SettingAnotherTypeReplacesTheValue) {
    store.SetInt("k", 1);
    store.SetString("k", "one");
    // The int is gone rather than hidden behind the string: a key holds one value of one type.
    EXPECT_EQ(store.GetInt("k", -1), -1);
    EXPECT_EQ(store.GetString("k"), "one");
    store.SetFloat("k", 1.5f);
    EXPECT_EQ(store.GetString("k", "dflt"), "dflt");
    EXPECT_EQ(store.GetFloat("k"), 1.5f);
    // One entry after three writes, holding the last type written.
    const std::vector<SettingEntry> expected = {{"k", 1.5f}};
    EXPECT_EQ(store.Entries(), expected);
}

TEST_P(SettingsStoreBehaviourTest, HasKeyAndDeleteKey) {
    EXPECT_FALSE(store.HasKey("volume"));
    store.SetFloat("volume", 0.5f);
    store.SetString("empty", "");
    EXPECT_TRUE(store.HasKey("volume"));
    // An empty string is a stored value, so presence must not be judged by the content.
    EXPECT_TRUE(store.HasKey("empty"));
    EXPECT_FALSE(store.HasKey("Volume"));

    store.DeleteKey("volume");
    EXPECT_FALSE(store.HasKey("volume"));
    EXPECT_EQ(store.GetFloat("volume", 9.0f), 9.0f);
    EXPECT_TRUE(store.HasKey("empty"));
    // Deleting a key that does not exist is allowed and must stay silent, as the log check below
    // confirms.
    store.DeleteKey("never stored");
    EXPECT_EQ(CountLogged(LogLevel::Warning) + CountLogged(LogLevel::Error), 0u);
}

TEST_P(SettingsStoreBehaviourTest, EntriesListEverySettingInKeyOrder) {
    EXPECT_TRUE(store.Entries().empty());
    store.SetString("é", "accent");
    store.SetInt("b", 2);
    store.SetFloat("audio.volume", 0.5f);
    store.SetInt("a", 1);
    store.SetString("A", "upper");
    store.SetInt("a.b", 3);
    // Written a second time, so the key must appear once, with 4 and not 2.
    store.SetInt("b", 4);
    // The order follows the bytes of the key, not a language's alphabet. "A" comes before "a" in
    // ASCII, "a.b" before "audio.volume" because a full stop sorts before u, and "é" last because
    // its UTF-8 form begins with a byte above the ASCII range.
    const std::vector<SettingEntry> expected = {
        {"A", "upper"s}, {"a", 1}, {"a.b", 3}, {"audio.volume", 0.5f}, {"b", 4}, {"é", "accent"s},
    };
    const std::vector<SettingEntry> entries = store.Entries();
    EXPECT_EQ(entries, expected);
    // Stops the test before the indexed reads below could go past the end of a short list.
    ASSERT_EQ(entries.size(), expected.size());
    EXPECT_EQ(entries[0].Type(), SettingType::String);
    EXPECT_EQ(entries[1].Type(), SettingType::Int);
    EXPECT_EQ(entries[3].Type(), SettingType::Float);
}

TEST_P(SettingsStoreBehaviourTest, KeysWithSqlTextArePlainKeys) {
    // Chosen because both "%" and "a_c" would find it if keys were compared as patterns.
    store.SetInt("abc", 100);
    // Wildcards and placeholders must match only themselves.
    EXPECT_FALSE(store.HasKey("%"));
    EXPECT_FALSE(store.HasKey("a_c"));
    EXPECT_FALSE(store.HasKey("?1"));

    // The keys must be distinct, as each one stores its own index as its value.
    const std::vector<std::string> keys = {
        "'; DROP TABLE settings; --",
        "a'b",
        "''",
        "\"double quoted\"",
        "semi;colon",
        "x' OR '1'='1",
        "%",
        "a_c",
        "?1",
        ":key",
        "key\nwith newline",
        "",
    };
    for (std::size_t i = 0; i < keys.size(); ++i) {
        store.SetInt(keys[i], static_cast<int>(i));
    }
    // A separate loop, so that a later write which disturbed an earlier key is noticed.
    for (std::size_t i = 0; i < keys.size(); ++i) {
        SCOPED_TRACE(keys[i]);
        EXPECT_EQ(store.GetInt(keys[i], -1), static_cast<int>(i));
    }
    EXPECT_EQ(store.GetInt("abc"), 100);
    // The 12 keys of the list plus "abc" make 13 entries.
    EXPECT_EQ(store.Entries().size(), keys.size() + 1);
    // If the key were pasted into the statement, its condition would hold for each row and empty
    // the table; just one of the 13 entries may go.
    store.DeleteKey("x' OR '1'='1");
    EXPECT_EQ(store.Entries().size(), keys.size());
    EXPECT_EQ(store.GetInt("abc"), 100);
}

// Repeats the check across a reopen, with SQL text in the value as well as in the key.
TEST_F(SettingsStoreFileTest, KeysWithSqlTextSurviveReopen) {
    const std::string key = "'; DROP TABLE settings; --";
    {
        SettingsStore store;
        ASSERT_TRUE(store.Open(DatabasePath()));
        store.SetString(key, "'); DELETE FROM settings; --");
        store.SetInt("other", 1);
    }
    SettingsStore store;
    ASSERT_TRUE(store.Open(DatabasePath()));
    EXPECT_EQ(store.GetString(key), "'); DELETE FROM settings; --");
    EXPECT_EQ(store.GetInt("other"), 1);
    // Two entries show that neither text ran as a statement, either when written or when read
    // back.
    EXPECT_EQ(store.Entries().size(), 2u);
}

} // namespace
} // namespace engine::test
