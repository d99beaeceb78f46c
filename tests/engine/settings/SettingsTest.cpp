/*
 * Checks how the default data folder is derived from the environment and how the shared settings
 * store is opened inside a given folder. The folder test replaces two environment variables for
 * one table row at a time through a scope object that puts the old values back. The accessor test
 * works on a store shared by the whole process, so its fixture closes that store after the test.
 */
#include "engine/settings/Settings.h"

#include "tests/engine/settings/SettingsTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

namespace engine::test {
namespace {

// Sets or unsets an environment variable for one scope, restoring the old value after.
class EnvironmentOverride {
public:
    // A null value means unset, which differs from setting an empty text. The name is kept as a
    // pointer, so it must outlive this object; string literals do.
    EnvironmentOverride(const char* variable, const char* value) : name(variable) {
        if (const char* old = std::getenv(variable)) {
            // Copied into a string of its own, because the text getenv points to may change once
            // the variable is set again.
            previous = old;
        }
        if (value != nullptr) {
            setenv(variable, value, 1);
        } else {
            unsetenv(variable);
        }
    }

    ~EnvironmentOverride() {
        // Without a previous value the variable did not exist, so it is removed rather than left
        // empty.
        if (previous) {
            setenv(name, previous->c_str(), 1);
        } else {
            unsetenv(name);
        }
    }

    EnvironmentOverride(const EnvironmentOverride&) = delete;
    EnvironmentOverride& operator=(const EnvironmentOverride&) = delete;

private:
    const char* name;
    // Empty when the variable was unset before, which keeps that case apart from one set to an
    // empty text.
    std::optional<std::string> previous;
};

TEST(SettingsDataDirTest, FollowsXdgDataHomeThenHome) {
    struct Case {
        const char* name;
        const char* xdgDataHome;
        const char* home;
        const char* expected;
    };

    // Only an absolute XDG_DATA_HOME counts. Unset, empty or relative, it is passed over and the
    // folder is built from HOME, as "/home/player" plus ".local/share/veltra".
    const Case cases[] = {
        {"XDG_DATA_HOME set", "/data/xdg", "/home/player", "/data/xdg/veltra"},
        {"XDG_DATA_HOME unset", nullptr, "/home/player", "/home/player/.local/share/veltra"},
        {"XDG_DATA_HOME empty", "", "/home/player", "/home/player/.local/share/veltra"},
        {"XDG_DATA_HOME relative", "relative/data", "/home/player", "/home/player/.local/share/veltra"},
    };
    for (const Case& environment : cases) {
        SCOPED_TRACE(environment.name);
        // Both overrides last until the end of this pass, so each row starts from the real
        // environment.
        const EnvironmentOverride xdg("XDG_DATA_HOME", environment.xdgDataHome);
        const EnvironmentOverride home("HOME", environment.home);
        EXPECT_EQ(Settings::DefaultDataDir(), std::filesystem::path(environment.expected));
    }
}

class SettingsAccessorTest : public SettingsFileTest {
protected:
    void TearDown() override {
        // The shared store outlives the fixture, so it has to let go of the database before the
        // temporary folder is deleted, and the next test must find it closed.
        Settings::Store().Close();
        SettingsFileTest::TearDown();
    }
};

TEST_F(SettingsAccessorTest, OpenDefaultOpensSettingsDbInTheDataDir) {
    // This folder does not exist yet, so opening has to create it.
    const std::filesystem::path dataDir = folder.Path() / "data";
    ASSERT_TRUE(Settings::OpenDefault(dataDir));
    EXPECT_EQ(&Settings::Store(), &Settings::Store());
    EXPECT_EQ(Settings::Store().Path(), dataDir / "settings.db");
    EXPECT_TRUE(Settings::Store().IsPersistent());
    Settings::Store().SetInt("graphics.quality", 2);
    // Closed first, so that the independent store below can only learn the value from the file.
    Settings::Store().Close();

    SettingsStore direct;
    ASSERT_TRUE(direct.Open(dataDir / "settings.db"));
    EXPECT_EQ(direct.GetInt("graphics.quality"), 2);
}

} // namespace
} // namespace engine::test
