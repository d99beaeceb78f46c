/*
 * Checks how a damaged file is renamed out of the way: the new name is built from a UTC time
 * passed in by the caller, so the tests can expect exact names. Each test lays out small files in
 * its own folder, makes the move and then compares both names and contents. The -wal and -shm
 * companions count as part of the file, for moving as well as for deciding whether a name is free.
 */
#include "engine/settings/CorruptFile.h"

#include "tests/engine/settings/SettingsTestSupport.h"

#include <gtest/gtest.h>

namespace engine::test {
namespace {

using std::chrono::system_clock;

// 2024-02-29 23:59:59 UTC.
const system_clock::time_point kLeapDay = system_clock::from_time_t(1709251199);

class CorruptFileTest : public SettingsFileTest {
protected:
    // Only builds the path; nothing is created, so it serves for expected names too.
    std::filesystem::path File(const char* name) const { return folder.Path() / name; }
};

TEST_F(CorruptFileTest, NameCarriesTheUtcTime) {
    struct Case {
        const char* name;
        system_clock::time_point when;
        const char* expected;
    };

    // The epoch checks zero padding of each field. The leap day is one second before midnight, so
    // formatting it in a zone ahead of UTC would give 1 March.
    const Case cases[] = {
        {"epoch", system_clock::from_time_t(0), "settings.db.corrupt-19700101T000000Z"},
        {"leap day", kLeapDay, "settings.db.corrupt-20240229T235959Z"},
    };
    for (const Case& time : cases) {
        SCOPED_TRACE(time.name);
        // The previous pass moved the file away, so each pass writes a new one. Its text is the
        // case name, which shows below that the right file arrived.
        WriteBytes(File("settings.db"), time.name);
        const Result<std::filesystem::path> moved = MoveCorruptFileAside(File("settings.db"), time.when);
        ASSERT_TRUE(moved.Ok()) << moved.Message();
        EXPECT_EQ(moved.Value(), File(time.expected));
        EXPECT_EQ(ReadBytes(moved.Value()), time.name);
        EXPECT_FALSE(std::filesystem::exists(File("settings.db")));
    }
}

TEST_F(CorruptFileTest, TakenNamesAreNeverOverwritten) {
    WriteBytes(File("settings.db.corrupt-20240229T235959Z"), "earlier");
    // A leftover side file alone also reserves its name.
    WriteBytes(File("settings.db.corrupt-20240229T235959Z-2-wal"), "earlier log");
    WriteBytes(File("settings.db"), "now");

    const Result<std::filesystem::path> moved = MoveCorruptFileAside(File("settings.db"), kLeapDay);
    ASSERT_TRUE(moved.Ok()) << moved.Message();
    // The plain name is taken by a main file and -2 by a lone -wal, so the first free number is 3.
    EXPECT_EQ(moved.Value(), File("settings.db.corrupt-20240229T235959Z-3"));
    EXPECT_EQ(ReadBytes(moved.Value()), "now");
    EXPECT_EQ(ReadBytes(File("settings.db.corrupt-20240229T235959Z")), "earlier");
    EXPECT_EQ(ReadBytes(File("settings.db.corrupt-20240229T235959Z-2-wal")), "earlier log");
}

TEST_F(CorruptFileTest, SideFilesMoveAlongUnderTheNewName) {
    WriteBytes(File("settings.db"), "main");
    WriteBytes(File("settings.db-wal"), "log");
    WriteBytes(File("settings.db-shm"), "index");
    // Shares the -wal ending but not the database name, so it has to stay where it is.
    WriteBytes(File("other.db-wal"), "unrelated");

    const Result<std::filesystem::path> moved = MoveCorruptFileAside(File("settings.db"), kLeapDay);
    ASSERT_TRUE(moved.Ok()) << moved.Message();
    const std::vector<std::string> expected = {
        "other.db-wal",
        "settings.db.corrupt-20240229T235959Z",
        "settings.db.corrupt-20240229T235959Z-shm",
        "settings.db.corrupt-20240229T235959Z-wal",
    };
    // An empty prefix lists the whole folder, so a leftover or an extra file fails the comparison
    // too.
    EXPECT_EQ(NamesStartingWith(folder.Path(), ""), expected);
    EXPECT_EQ(ReadBytes(File("settings.db.corrupt-20240229T235959Z-wal")), "log");
    EXPECT_EQ(ReadBytes(File("settings.db.corrupt-20240229T235959Z-shm")), "index");
}

TEST_F(CorruptFileTest, FailureLeavesEveryFileInPlace) {
    // The side files move first; the main file is missing, so its rename fails and they must come back.
    WriteBytes(File("settings.db-wal"), "log");
    WriteBytes(File("settings.db-shm"), "index");

    const Result<std::filesystem::path> moved = MoveCorruptFileAside(File("settings.db"), kLeapDay);
    EXPECT_FALSE(moved.Ok());
    EXPECT_NE(moved.Message().find(File("settings.db").string()), std::string::npos) << moved.Message();
    const std::vector<std::string> expected = {"settings.db-shm", "settings.db-wal"};
    // No name with the corrupt suffix may remain, which shows that side files already moved were
    // renamed back.
    EXPECT_EQ(NamesStartingWith(folder.Path(), ""), expected);
    EXPECT_EQ(ReadBytes(File("settings.db-wal")), "log");
}

} // namespace
} // namespace engine::test
