/*
 * Damages, locks or blocks the settings database in different ways and checks how the store opens
 * afterwards. A file that can't be used as a settings database is moved aside byte for byte and a
 * fresh persistent store takes its place. A file that is merely locked, or a path that can't be
 * opened, is left alone and the store runs in memory, with Open returning false. The recovery
 * tests share one helper that opens the broken file, checks the move and reopens the new store, so
 * the broken bytes must be on disk before it is called.
 */
#include "engine/settings/SettingsStore.h"
#include "tests/engine/settings/SettingsTestSupport.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <iterator>
#include <regex>
#include <sys/wait.h>
#include <unistd.h>

namespace engine::test {
namespace {

// Companion files of a moved database start with this too, so a plain prefix search returns them
// along with the main files.
constexpr const char* kCorruptPrefix = "settings.db.corrupt-";

// A linear congruential generator: the same size and seed give the same bytes on every run, and
// unsigned overflow simply wraps. Seed 1 becomes 1103527590, whose bits 16 to 23 give 0xC6 as the
// first byte, unlike the "S" that starts an SQLite file.
std::string Garbage(std::size_t size, unsigned seed) {
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i) {
        seed = seed * 1103515245u + 12345u;
        bytes[i] = static_cast<char>(seed >> 16);
    }
    return bytes;
}

// The moved-aside database files in `folder`, without their -wal and -shm companions.
std::vector<std::string> MovedDatabases(const std::filesystem::path& folder) {
    std::vector<std::string> databases;
    // The loop variable is a non-const reference into the temporary list, which lets matching
    // names be moved out instead of copied.
    for (std::string& name : NamesStartingWith(folder, kCorruptPrefix)) {
        if (!name.ends_with("-wal") && !name.ends_with("-shm")) {
            databases.push_back(std::move(name));
        }
    }
    return databases;
}

// Appending with += adds no separator, so "settings.db" becomes "settings.db-wal"; the / operator
// would make a child path instead.
std::filesystem::path WithSuffix(std::filesystem::path file, const char* suffix) {
    file += suffix;
    return file;
}

class SettingsRecoveryTest : public SettingsFileTest {
protected:
    // Writes enough rows for the table to span many pages, and closes so they all land in the main file.
    void WriteRealDatabase() {
        SettingsStore store;
        ASSERT_TRUE(store.Open(DatabasePath()));
        // 300 values of 200 bytes make 60000 bytes of text, comfortably above the 40000 the
        // truncation test demands.
        for (int i = 0; i < 300; ++i) {
            store.SetString("key." + std::to_string(i), std::string(200, static_cast<char>('a' + i % 26)));
        }
        store.Close();
        // SQLite folds the log into the main file and deletes it when the last connection closes
        // cleanly. A log still present would mean the main file alone is not the whole database.
        ASSERT_FALSE(std::filesystem::exists(WithSuffix(DatabasePath(), "-wal")));
    }

    // Opens the broken file and checks it was moved aside untouched, a fresh store started and the
    // warning named both files. Returns the moved file's name.
    std::string ExpectMovedAsideAndFreshStore(const std::string& originalBytes) {
        // Taken before the open, so that the new file can be told from those moved aside by
        // earlier recoveries in the same test.
        const std::vector<std::string> movedBefore = MovedDatabases(folder.Path());
        Log::ClearCapture();
        std::string movedName;
        {
            SettingsStore store;
            // The checks here are EXPECT because gtest's ASSERT macros need a function returning
            // void, and this one returns a string.
            EXPECT_TRUE(store.Open(DatabasePath()));
            EXPECT_TRUE(store.IsPersistent());

            const std::vector<std::string> mainFiles = MovedDatabases(folder.Path());
            std::vector<std::string> added;
            // set_difference needs both lists sorted; what remains is the one name this open
            // added.
            std::set_difference(mainFiles.begin(), mainFiles.end(), movedBefore.begin(), movedBefore.end(),
                                std::back_inserter(added));
            EXPECT_EQ(added.size(), 1u);
            EXPECT_EQ(mainFiles.size(), movedBefore.size() + 1);
            // Without a new file there is no front element to read. The empty name tells the
            // caller that the move did not happen.
            if (added.empty()) {
                return {};
            }
            movedName = added.front();
            const std::filesystem::path movedPath = folder.Path() / movedName;
            // The optional number at the end covers two recoveries within the same second, which
            // share a timestamp.
            EXPECT_TRUE(
                std::regex_match(movedName, std::regex(R"(settings\.db\.corrupt-\d{8}T\d{6}Z(-\d+)?)")))
                << movedName;
            EXPECT_TRUE(HoldsBytes(movedPath, originalBytes));
            // The moved file's path begins with the database path, so the space after the first
            // fragment makes sure the original is named on its own.
            EXPECT_EQ(
                LoggedLines(LogLevel::Warning, {DatabasePath().string() + " ", movedPath.string()}).size(),
                1u);
            EXPECT_EQ(CountLogged(LogLevel::Error), 0u);

            EXPECT_TRUE(store.Entries().empty());
            // Written so that the reopen below can prove the fresh store reached the disk. The
            // scope then ends and closes this store first.
            store.SetInt("after.recovery", 11);
        }
        Log::ClearCapture();
        SettingsStore reopened;
        EXPECT_TRUE(reopened.Open(DatabasePath()));
        EXPECT_EQ(reopened.GetInt("after.recovery"), 11);
        // The second open must be quiet: a warning here would mean the fresh file was itself taken
        // for broken.
        EXPECT_EQ(CountLogged(LogLevel::Warning) + CountLogged(LogLevel::Error), 0u);
        EXPECT_TRUE(HoldsBytes(folder.Path() / movedName, originalBytes));
        return movedName;
    }
};

TEST_F(SettingsRecoveryTest, GarbageFileIsMovedAsideAndAFreshStoreStarts) {
    const std::string garbage = Garbage(5000, 1);
    WriteBytes(DatabasePath(), garbage);
    ExpectMovedAsideAndFreshStore(garbage);
}

TEST_F(SettingsRecoveryTest, TruncatedDatabaseIsMovedAside) {
    struct Case {
        const char* name;
        double keptFraction;
    };

    // The fraction is applied to the file size and rounded down. A 50000-byte file at 0.001 keeps
    // 50 bytes, less than SQLite's 100-byte header.
    const Case cases[] = {
        {"cut inside the header", 0.001},
        {"cut after a few pages", 0.1},
        {"cut in half", 0.5},
        {"cut near the end", 0.9},
    };
    for (const Case& truncation : cases) {
        SCOPED_TRACE(truncation.name);
        // The previous pass left its fresh store here. Removing it makes each case start from a
        // database with just the 300 rows, while files moved aside earlier stay in the folder.
        std::filesystem::remove(DatabasePath());
        WriteRealDatabase();
        const std::string full = ReadBytes(DatabasePath());
        ASSERT_GT(full.size(), 40000u);
        const std::string truncated =
            full.substr(0, static_cast<std::size_t>(full.size() * truncation.keptFraction));
        WriteBytes(DatabasePath(), truncated);
        ExpectMovedAsideAndFreshStore(truncated);
    }
}

TEST_F(SettingsRecoveryTest, WalAndShmFilesMoveWithTheBrokenDatabase) {
    {
        // The scope closes this store before the fork, since an SQLite connection must not be
        // carried into a child process.
        SettingsStore store;
        ASSERT_TRUE(store.Open(DatabasePath()));
        store.SetString("from.old.database", "stale");
    }
    // A child that ends without closing leaves its commit in the -wal file. Rewriting a value of the same
    // size touches only the table's page, so the header page in the main file stays the only copy.
    const pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        SettingsStore store;
        if (!store.Open(DatabasePath())) {
            // _exit skips destructors and exit handlers, so the store is never closed and the
            // child doesn't run on into the rest of the test program. Code 2 makes the parent's
            // status check fail.
            _exit(2);
        }
        store.SetString("from.old.database", "stalf");
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    const std::filesystem::path wal = WithSuffix(DatabasePath(), "-wal");
    const std::filesystem::path shm = WithSuffix(DatabasePath(), "-shm");
    ASSERT_TRUE(std::filesystem::exists(wal));
    ASSERT_TRUE(std::filesystem::exists(shm));
    // Kept from before the recovery, to compare with the log found beside the moved file.
    const std::string walBytes = ReadBytes(wal);

    std::string broken = ReadBytes(DatabasePath());
    const std::string garbage = Garbage(100, 2);
    // Overwrites exactly the 100 bytes of SQLite's file header and keeps the length, so the pages
    // behind it are unchanged.
    broken.replace(0, garbage.size(), garbage);
    WriteBytes(DatabasePath(), broken);

    const std::string movedName = ExpectMovedAsideAndFreshStore(broken);
    ASSERT_FALSE(movedName.empty());
    const std::filesystem::path moved = folder.Path() / movedName;
    EXPECT_TRUE(HoldsBytes(WithSuffix(moved, "-wal"), walBytes));
    EXPECT_TRUE(std::filesystem::exists(WithSuffix(moved, "-shm")));

    // Had the old log stayed beside the fresh file, its rows would have been replayed into it.
    SettingsStore store;
    ASSERT_TRUE(store.Open(DatabasePath()));
    // "stale" was in the main file and "stalf" in the log, so finding the key at all would mean
    // old data had leaked into the new store.
    EXPECT_FALSE(store.HasKey("from.old.database"));
}

TEST_F(SettingsRecoveryTest, RepeatedRecoveryKeepsEveryBrokenFile) {
    const std::string first = Garbage(3000, 3);
    WriteBytes(DatabasePath(), first);
    const std::string firstName = ExpectMovedAsideAndFreshStore(first);

    // Another seed gives different bytes, so the final checks would notice if the second recovery
    // had replaced the first file. This write also overwrites the fresh store left by the first
    // recovery.
    const std::string second = Garbage(3000, 4);
    WriteBytes(DatabasePath(), second);
    const std::string secondName = ExpectMovedAsideAndFreshStore(second);

    EXPECT_NE(firstName, secondName);
    EXPECT_TRUE(HoldsBytes(folder.Path() / firstName, first));
    EXPECT_TRUE(HoldsBytes(folder.Path() / secondName, second));
}

TEST_F(SettingsRecoveryTest, ForeignTableNamedSettingsIsMovedAsideIntact) {
    {
        // This is a healthy SQLite file whose settings table has other columns, so the mismatch
        // shows in the schema and not in damaged bytes. The scope closes the connection before the
        // bytes are read.
        RawDatabase raw(DatabasePath());
        raw.Execute("CREATE TABLE settings (id INTEGER PRIMARY KEY, name TEXT);"
                    "INSERT INTO settings (name) VALUES ('belongs to another program');");
    }
    const std::string original = ReadBytes(DatabasePath());
    const std::string movedName = ExpectMovedAsideAndFreshStore(original);
    ASSERT_FALSE(movedName.empty());
    RawDatabase moved(folder.Path() / movedName);
    EXPECT_EQ(moved.QueryText("SELECT name FROM settings"), "belongs to another program");
}

TEST_F(SettingsRecoveryTest, LockedDatabaseIsLeftAloneAndTheStoreRunsInMemory) {
    {
        // Leaves a valid database with one saved value, which has to survive the locked open
        // below.
        SettingsStore store;
        ASSERT_TRUE(store.Open(DatabasePath()));
        store.SetInt("saved", 1);
    }
    {
        RawDatabase holder(DatabasePath());
        // In rollback mode an exclusive lock keeps every other connection out, readers included.
        holder.Execute("PRAGMA journal_mode=DELETE; BEGIN EXCLUSIVE;");
        Log::ClearCapture();
        SettingsStore store;
        EXPECT_FALSE(store.Open(DatabasePath()));
        EXPECT_FALSE(store.IsPersistent());
        EXPECT_EQ(LoggedLines(LogLevel::Error, {DatabasePath().string(), "locked"}).size(), 1u);
        // A lock says nothing about damage, so the file must not be renamed while another
        // connection is using it.
        EXPECT_TRUE(NamesStartingWith(folder.Path(), kCorruptPrefix).empty());
        store.SetInt("session", 2);
        EXPECT_EQ(store.GetInt("session"), 2);
        // Ends the exclusive lock; the open that follows depends on it.
        holder.Execute("COMMIT;");
    }
    SettingsStore store;
    ASSERT_TRUE(store.Open(DatabasePath()));
    EXPECT_EQ(store.GetInt("saved"), 1);
    // What was set while running in memory is not written back once the file becomes available.
    EXPECT_FALSE(store.HasKey("session"));
}

TEST_F(SettingsRecoveryTest, FailedWriteIsLoggedWithFileAndKeyAndNeverThrows) {
    SettingsStore store;
    ASSERT_TRUE(store.Open(DatabasePath()));
    // Stored before the lock is taken, so there is a known value for the failed writes to leave
    // behind.
    store.SetInt("audio.volume", 3);
    {
        RawDatabase writer(DatabasePath());
        // Takes the write lock at once without changing anything, so both the save and the delete
        // below run into it.
        writer.Execute("BEGIN IMMEDIATE;");
        Log::ClearCapture();
        EXPECT_NO_THROW(store.SetInt("audio.volume", 4));
        EXPECT_NO_THROW(store.DeleteKey("audio.volume"));
        EXPECT_EQ(
            LoggedLines(LogLevel::Error, {DatabasePath().string(), "\"audio.volume\"", "save", "locked"})
                .size(),
            1u);
        EXPECT_EQ(
            LoggedLines(LogLevel::Error, {DatabasePath().string(), "\"audio.volume\"", "delete"}).size(), 1u);
        // Readers are not blocked by a writer in WAL mode.
        EXPECT_EQ(store.GetInt("audio.volume"), 3);
        writer.Execute("COMMIT;");
    }
    // The failures must not leave the store stuck: with the lock released, the same connection
    // writes again.
    store.SetInt("audio.volume", 5);
    EXPECT_EQ(store.GetInt("audio.volume"), 5);
}

TEST_F(SettingsRecoveryTest, UnwritableLocationFallsBackToMemory) {
    const std::filesystem::path blocker = folder.Path() / "blocker";
    // A regular file in the middle of the path makes creating the folders fail whatever rights the
    // test runs with, which removing permissions would not do for root.
    WriteBytes(blocker, "a regular file, not a folder");
    const std::filesystem::path file = blocker / "sub" / "settings.db";

    SettingsStore store;
    EXPECT_FALSE(store.Open(file));
    // Open returned false, yet the store counts as open: false means "not persistent", and reads
    // and writes still work.
    EXPECT_TRUE(store.IsOpen());
    EXPECT_FALSE(store.IsPersistent());
    EXPECT_EQ(store.Path(), file);
    EXPECT_EQ(LoggedLines(LogLevel::Error, {file.string(), sqlite3_errstr(SQLITE_CANTOPEN)}).size(), 1u);

    // The key is not set yet, so the caller's default comes back; after the write the same call
    // returns 3.
    EXPECT_EQ(store.GetInt("graphics.quality", 2), 2);
    store.SetInt("graphics.quality", 3);
    store.SetString("player.name", "Nadia");
    EXPECT_EQ(store.GetInt("graphics.quality", 2), 3);
    const std::vector<SettingEntry> expected = {{"graphics.quality", 3},
                                                {"player.name", std::string("Nadia")}};
    EXPECT_EQ(store.Entries(), expected);

    EXPECT_EQ(ReadBytes(blocker), "a regular file, not a folder");
    // The failed open must leave neither folders nor database files behind.
    EXPECT_EQ(NamesStartingWith(folder.Path(), ""), std::vector<std::string>{"blocker"});

    // Memory only: nothing carries over to the next open.
    store.Close();
    EXPECT_FALSE(store.Open(file));
    EXPECT_FALSE(store.HasKey("graphics.quality"));
}

TEST_F(SettingsRecoveryTest, EmptyPathFallsBackToMemory) {
    SettingsStore store;
    EXPECT_FALSE(store.Open(""));
    EXPECT_FALSE(store.IsPersistent());
    // An empty path gets its own message, as there is no file name to report.
    EXPECT_EQ(LoggedLines(LogLevel::Error, {"empty"}).size(), 1u);
    store.SetString("player.name", "Nadia");
    EXPECT_EQ(store.GetString("player.name"), "Nadia");
}

} // namespace
} // namespace engine::test
