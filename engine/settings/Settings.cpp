/*
 * Gives the program one shared settings store and works out the folder for its data.
 * DefaultDataDir tries XDG_DATA_HOME, then the home folder, then a path relative to the working
 * directory; OpenDefault takes the folder as an argument and does not call it.
 */
#include "engine/settings/Settings.h"

#include "engine/core/Log.h"

#include <fmt/format.h>

#include <cstdlib>
#include <pwd.h>
#include <unistd.h>

namespace engine::Settings {
namespace {

constexpr const char* kGameFolder = "veltra";

std::filesystem::path HomeDir() {
    const char* home = std::getenv("HOME");
    if (home != nullptr && *home != '\0') {
        return home;
    }
    // The user database answers when HOME is unset or empty; if it fails too, the empty path tells
    // DefaultDataDir so.
    if (const passwd* user = getpwuid(getuid()); user != nullptr && user->pw_dir != nullptr) {
        return user->pw_dir;
    }
    return {};
}

} // namespace

SettingsStore& Store() {
    // Built on the first call, which C++ guarantees happens once even with several threads.
    static SettingsStore store;
    return store;
}

bool OpenDefault(const std::filesystem::path& dataDir) {
    return Store().Open(dataDir / "settings.db");
}

std::filesystem::path DefaultDataDir() {
    // A relative XDG_DATA_HOME is invalid and is to be ignored.
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    if (dataHome != nullptr && std::filesystem::path(dataHome).is_absolute()) {
        return std::filesystem::path(dataHome) / kGameFolder;
    }
    const std::filesystem::path home = HomeDir();
    if (!home.empty()) {
        return home / ".local" / "share" / kGameFolder;
    }
    Log::Warning(
        fmt::format("Neither XDG_DATA_HOME nor a home folder is known; game data goes to ./{}", kGameFolder));
    return kGameFolder;
}

} // namespace engine::Settings
