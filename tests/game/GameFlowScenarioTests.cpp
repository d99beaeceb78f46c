/*
 * Plays the game from start to finish without a window and judges it by what it writes out. A JSON
 * script clicks, calls operations and takes named snapshots at fixed frames, then RunGame returns
 * a dump with those snapshots, the log, the settings and the final state. The helpers look up
 * objects and component fields by hierarchy path in either a snapshot or the whole dump. Each test
 * has its own data directory, and the settings database in it carries progress from one run to the
 * next and lets a test prepare or inspect it directly.
 */
#include "engine/settings/SettingsStore.h"
#include "tests/support/DumpedRun.h"
#include "tests/support/TestEngine.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

/// Runs the real game headless in this process against `dataDir` and reads back its dump.
engine::Value RunGame(const std::filesystem::path& dataDir, const std::string& script,
                      const std::vector<std::string>& extra) {
    const auto scriptFile = dataDir / "script.json";
    const auto dumpFile = dataDir / "dump.json";
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // script before the game reads it.
    std::ofstream(scriptFile) << script;
    std::vector<std::string> arguments = {"--headless",      "--data-dir", dataDir.string(),   "--dump",
                                          dumpFile.string(), "--script",   scriptFile.string()};
    // The caller's options follow the fixed ones and set the number of frames and, where needed,
    // the starting scene.
    arguments.insert(arguments.end(), extra.begin(), extra.end());
    return veltra::test::RunAndReadDump(arguments, dumpFile);
}

/// Whether the object at `path` is active in its hierarchy; fails the test when it is missing.
bool Shown(const engine::Value& snapshot, std::string_view path) {
    const engine::Value* object = veltra::test::DumpedObject(snapshot, path);
    // This is an EXPECT because an ASSERT cannot be used in a function that returns a value. A
    // missing object also yields false, so the recorded failure is what keeps a check for a hidden
    // object from passing on a mistyped path.
    EXPECT_NE(object, nullptr) << path;
    return object != nullptr && object->Find("activeInHierarchy")->AsBool();
}

// Finds the dumped fields of one component on one object. When there is none, it records a failure
// and still returns null, so the test does not stop here.
const engine::Value* Fields(const engine::Value& snapshot, std::string_view path, std::string_view type) {
    const engine::Value* fields = veltra::test::DumpedFields(snapshot, path, type);
    EXPECT_NE(fields, nullptr) << "no " << type << " at " << path;
    return fields;
}

// Searches the log of the entire run for a line equal to the text, so it cannot tell at which step
// the line was written.
bool Logged(const engine::Value& dump, std::string_view text) {
    for (const engine::Value& line : dump.Find("log")->AsArray()) {
        if (line.Find("text")->AsString() == text) {
            return true;
        }
    }
    return false;
}

class GameFlowScenario : public ::testing::Test {
protected:
    // A fresh directory means no stored settings, so a run starts as a first launch unless the
    // test writes some beforehand.
    void SetUp() override { dataDir = veltra::test::MakeTempDir("veltra-gameflow"); }

    void TearDown() override { std::filesystem::remove_all(dataDir); }

    std::filesystem::path dataDir;
};

// Splash (8 s) -> main menu -> Campaign (3 s) -> level selection -> mission 1 (3 s) -> its cut-scene
// (3 s) -> five kills -> the completion panel -> Next -> level selection with mission 2 unlocked.
constexpr const char* kCampaignScript = R"({"steps": [
    {"frame": 490, "snapshot": "menu"},
    {"frame": 500, "click": "Canvas/MenuPanel/Campaign"},
    {"frame": 720, "snapshot": "selection"},
    {"frame": 730, "click": "Canvas/Levels/Level1"},
    {"frame": 1150, "snapshot": "playing"},
    {"frame": 1160, "call": {"object": "GameController", "operation": "kill"}},
    {"frame": 1161, "call": {"object": "GameController", "operation": "kill"}},
    {"frame": 1162, "call": {"object": "GameController", "operation": "kill"}},
    {"frame": 1163, "call": {"object": "GameController", "operation": "kill"}},
    {"frame": 1170, "snapshot": "four kills"},
    {"frame": 1171, "call": {"object": "GameController", "operation": "kill"}},
    {"frame": 1180, "snapshot": "completed"},
    {"frame": 1190, "click": "Panels/LevelComplete/Card/Next"}
]})";

TEST_F(GameFlowScenario, FinishingTheFirstMissionUnlocksTheSecond) {
    // Taking 60 frames as a second, the splash ends near frame 480, before the snapshot at 490.
    // The click at 500 plus 3 s gives 680, before 720, and the click at 730 plus two waits of 3 s
    // gives 1090, before 1150. Longer waits in the game would need later frames in the script.
    const engine::Value dump = RunGame(dataDir, kCampaignScript, {"--frames", "1260"});
    const engine::Value& snapshots = *dump.Find("snapshots");
    EXPECT_EQ(snapshots.Find("menu")->Find("scene")->AsString(), "MainMenu");
    EXPECT_TRUE(Shown(*snapshots.Find("menu"), "AdManager"))
        << "the ad orchestrator outlives the splash screen";

    const engine::Value& selection = *snapshots.Find("selection");
    ASSERT_EQ(selection.Find("scene")->AsString(), "LevelSelection");
    // With nothing stored, only the first mission is open. A closed mission shows both its lock
    // and its unlock object.
    EXPECT_FALSE(Shown(selection, "Canvas/Levels/Level1/Locked"));
    EXPECT_TRUE(Shown(selection, "Canvas/Levels/Level2/Locked"));
    EXPECT_TRUE(Shown(selection, "Canvas/Levels/Level2/Unlock"));

    const engine::Value& playing = *snapshots.Find("playing");
    ASSERT_EQ(playing.Find("scene")->AsString(), "GamePlay");
    EXPECT_TRUE(Shown(playing, "Level1"));
    EXPECT_FALSE(Shown(playing, "Level2"));
    EXPECT_FALSE(Shown(playing, "Cutscene1")) << "the cut-scene is over";
    EXPECT_TRUE(Shown(playing, "PlayerTouch/Player/FPCamera/Camera")) << "the player took over the view";
    EXPECT_FALSE(Shown(playing, "Cutscene1/Orbit/Camera"));
    const engine::Value* controller = Fields(playing, "GameController", "GameController");
    ASSERT_NE(controller, nullptr);
    EXPECT_FALSE(controller->Find("isStop")->AsBool());

    // This snapshot lies between the fourth kill at frame 1163 and the fifth at 1171, so it shows
    // the state just short of the target.
    const engine::Value& fourKills = *snapshots.Find("four kills");
    EXPECT_FALSE(Shown(fourKills, "Panels/LevelComplete"));
    EXPECT_EQ(Fields(fourKills, "UI/KillsBox/Count", "Text")->Find("text")->AsString(), "4");
    const engine::Value& completed = *snapshots.Find("completed");
    EXPECT_TRUE(Shown(completed, "Panels/LevelComplete"));
    EXPECT_TRUE(Fields(completed, "GameController", "GameController")->Find("isStop")->AsBool());

    EXPECT_TRUE(Logged(dump, "Player"));
    // Outside the snapshots, the dump describes the end of the run, here 70 frames after the click
    // on Next.
    ASSERT_EQ(dump.Find("scene")->AsString(), "LevelSelection");
    const engine::Value* level2 = Fields(dump, "Canvas/Levels/Level2", "Button");
    ASSERT_NE(level2, nullptr);
    EXPECT_TRUE(level2->Find("interactable")->AsBool());
    EXPECT_FALSE(Shown(dump, "Canvas/Levels/Level2/Locked"));
    EXPECT_FALSE(Shown(dump, "Canvas/Levels/Level2/Unlock"));
    EXPECT_TRUE(Shown(dump, "Canvas/Levels/Level3/Locked"));
    EXPECT_TRUE(Shown(dump, "Canvas/Levels/Level3/Unlock"));
    EXPECT_FALSE(Fields(dump, "Canvas/Levels/Level3", "Button")->Find("interactable")->AsBool());

    // The progress is in the settings database itself, not only in the running game.
    engine::SettingsStore store;
    ASSERT_TRUE(store.Open(dataDir / "settings.db"));
    // The fallback of -1 is not a value the game is expected to store, so a missing key cannot
    // pass for a correct one. Two missions are unlocked, and the selected index 1 is the second of
    // them, counted from zero.
    EXPECT_EQ(store.GetInt("UnlockedLevel", -1), 2);
    EXPECT_EQ(store.GetInt("Selectedlevel", -1), 1);
    EXPECT_FLOAT_EQ(store.GetFloat("musicVolume", -1.0f), 1.0f) << "the menu's first run stored the volume";
}

// Steps from the pistol to the next weapon and buys it. The few frames between the inputs let the
// shop update its buttons before the next click.
constexpr const char* kBuyScript = R"({"steps": [
    {"frame": 5, "snapshot": "pistol"},
    {"frame": 10, "click": "Canvas/Next"},
    {"frame": 14, "click": "Canvas/Actions/Buy"},
    {"frame": 20, "snapshot": "bought"}
]})";

// Records the shop as it opens, before a click can change it, then moves two weapons on so that
// the final dump shows the third entry.
constexpr const char* kRevisitScript = R"({"steps": [
    {"frame": 5, "snapshot": "opened"},
    {"frame": 10, "click": "Canvas/Next"},
    {"frame": 14, "click": "Canvas/Next"}
]})";

TEST_F(GameFlowScenario, AWeaponBoughtInTheShopStaysBoughtAfterARestart) {
    {
        // The inner block closes this store before the game opens the same database.
        engine::SettingsStore store;
        ASSERT_TRUE(store.Open(dataDir / "settings.db"));
        store.SetInt("TotalEarning", 1000);
    }
    const engine::Value first = RunGame(dataDir, kBuyScript, {"--scene", "Shop", "--frames", "30"});
    const engine::Value& pistol = *first.Find("snapshots")->Find("pistol");
    EXPECT_TRUE(Shown(pistol, "Canvas/Actions/Play"));
    EXPECT_FALSE(Shown(pistol, "Canvas/Previous"));
    EXPECT_EQ(Fields(pistol, "Canvas/Coins/Balance", "Text")->Find("text")->AsString(), "1000");
    const engine::Value& bought = *first.Find("snapshots")->Find("bought");
    EXPECT_EQ(Fields(bought, "Canvas/Info/GunName", "Text")->Find("text")->AsString(), "VECTOR");
    // The purchase takes 800 of the 1000 coins. The same 200 must appear on screen and in the
    // settings.
    EXPECT_EQ(Fields(bought, "Canvas/Coins/Balance", "Text")->Find("text")->AsString(), "200");
    EXPECT_TRUE(Shown(bought, "Canvas/Actions/Play"));
    EXPECT_FALSE(Shown(bought, "Canvas/Actions/Buy"));
    EXPECT_FALSE(Shown(bought, "Canvas/NoCoin"));
    EXPECT_EQ(first.Find("settings")->Find("Vector")->AsInt(), 1);
    EXPECT_EQ(first.Find("settings")->Find("TotalEarning")->AsInt(), 200);

    // The second run uses the same directory. Its script and dump replace the first ones, but the
    // settings database stays, and that is the only link between the two runs.
    const engine::Value second = RunGame(dataDir, kRevisitScript, {"--scene", "Shop", "--frames", "30"});
    const engine::Value& opened = *second.Find("snapshots")->Find("opened");
    EXPECT_EQ(Fields(opened, "Canvas/Coins/Balance", "Text")->Find("text")->AsString(), "200");
    const engine::Value* shop = Fields(opened, "Shop", "GunSelection");
    ASSERT_NE(shop, nullptr);
    const auto& entries = shop->Find("playerattributes")->AsArray();
    // The size is asserted first because the checks below index into the list.
    ASSERT_EQ(entries.size(), 8u);
    EXPECT_FALSE(entries[1].Find("Locked")->AsBool()) << "the Vector is owned from the first frame";
    EXPECT_TRUE(entries[2].Find("Locked")->AsBool());
    // Two steps on, the AK47 (1500 coins) is still for sale and out of reach.
    EXPECT_EQ(Fields(second, "Canvas/Info/GunName", "Text")->Find("text")->AsString(), "AK47");
    EXPECT_TRUE(Shown(second, "Canvas/Actions/Buy"));
    EXPECT_EQ(second.Find("settings")->Find("TotalEarning")->AsInt(), 200);
}

} // namespace
