/*
 * Registers the types that the data tests name in their files, and provides the temporary assets
 * folder and the text of captured errors. Registration ties the names used in JSON and in event
 * lists to C++ members, so it must run before a file using them is loaded. AssetFolder redirects
 * Resources to its own directory for as long as it lives.
 */
#include "tests/engine/data/DataTestTypes.h"

#include "engine/core/Hooks.h"
#include "engine/core/Log.h"
#include "engine/data/Reflection.h"
#include "engine/data/Resources.h"
#include "tests/support/TestEngine.h"

#include <fstream>

namespace veltra::test {

void Linker::Receive(int value) {
    received.push_back(value);
    Record("receive " + std::to_string(value));
}

void Linker::OnCreate() {
    // The base hook goes first so that the "create" line comes before the "target=" line, the
    // order the tests expect.
    Probe::OnCreate();
    if (recordHooks && target) {
        Record("target=" + engine::ObjectPath(*target));
    }
}

void RegisterDataTestTypes() {
    // Base types are registered ahead of the types that name them in Base<>().
    RegisterProbe();
    engine::TypeBuilder<Waypoint>("DataTestWaypoint")
        .Field("position", &Waypoint::position)
        .Field("wait", &Waypoint::wait)
        .Field("marker", &Waypoint::marker);
    engine::TypeBuilder<Rule>("DataTestRule").Field("priority", &Rule::priority);
    engine::TypeBuilder<DelayRule>("DataTestDelayRule").Base<Rule>().Field("delay", &DelayRule::delay);
    engine::TypeBuilder<CountRule>("DataTestCountRule").Base<Rule>().Field("count", &CountRule::count);
    // "magazine" is a second key for rounds: a file with "magazine": 12 sets rounds to 12.
    engine::TypeBuilder<Loadout>("DataTestLoadout")
        .Field("damage", &Loadout::damage)
        .Field("rounds", &Loadout::rounds, {"magazine"})
        .Field("title", &Loadout::title);
    engine::TypeBuilder<Linker>("DataTestLinker")
        .Base<Probe>()
        .Field("speed", &Linker::speed)
        .Field("count", &Linker::count)
        .Field("armed", &Linker::armed)
        .Field("title", &Linker::title)
        .Field("offset", &Linker::offset)
        .Field("target", &Linker::target)
        .Field("anchor", &Linker::anchor)
        .Field("peer", &Linker::peer)
        .Field("outside", &Linker::outside)
        .Field("loadout", &Linker::loadout)
        .Field("waypoints", &Linker::waypoints)
        .Field("rule", &Linker::rule)
        .Field("rules", &Linker::rules)
        .Field("onFire", &Linker::onFire)
        .Operation("Receive", &Linker::Receive)
        .Operation("Aim", &Linker::Aim);
}

AssetFolder::AssetFolder() : root(MakeTempDir("veltra-assets")) {
    engine::Resources::SetAssetsRoot(root);
}

AssetFolder::~AssetFolder() {
    // Loaded assets are dropped before their files go.
    engine::Resources::Clear();
    // The overload with an error code doesn't throw on file system errors; an exception leaving a
    // destructor would end the test program.
    std::error_code error;
    std::filesystem::remove_all(root, error);
}

void AssetFolder::Write(const std::string& relativePath, std::string_view text) const {
    const std::filesystem::path file = root / relativePath;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream stream(file, std::ios::binary | std::ios::trunc);
    stream << text;
}

std::string LoggedErrors() {
    std::string text;
    for (const engine::LogLine& line : engine::Log::Captured()) {
        // Lines of other levels are skipped, so an empty result means no errors, not an empty log.
        if (line.level == engine::LogLevel::Error) {
            text += line.text;
            text += '\n';
        }
    }
    return text;
}

} // namespace veltra::test
