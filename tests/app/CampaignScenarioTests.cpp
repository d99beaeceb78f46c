/*
 * Plays the first level headless from a generated script and compares the dumped state with what
 * each weapon should have done; a second test checks the script loader alone. The table of turns
 * drives both halves of the first test: it is turned into timed JSON steps, and after the run it
 * is walked again to judge the snapshot saved under each weapon's name. Times are counted in
 * frames, 60 to the second, and each step is placed relative to the one before, so a longer wait
 * moves everything after it.
 */
#include "app/Scenario.h"
#include "engine/settings/SettingsStore.h"
#include "tests/support/DumpedRun.h"
#include "tests/support/TestEngine.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr const char* kWeapons = "PlayerTouch/Player/FPCamera/Camera/WeaponCamera/Weapons/";
constexpr const char* kOwnershipKeys[] = {"Pistoli", "Vector",     "AK47",     "AR",
                                          "MP4",     "MachineGun", "Shotgunn", "Snaper"};
constexpr const char* kFireButton = "PlayerTouch/TouchControls/Fire";
constexpr const char* kReloadButton = "PlayerTouch/TouchControls/Reload";
constexpr int kLevelSoldiers = 5;

/// How a weapon is fired at its soldier: `taps` presses `gap` frames apart, or one press held for
/// `hold` frames.
struct Fire {
    // Read only when `hold` is 0; a turn with a hold makes one long press.
    int taps = 0;
    // Counted from press to press, so it must be longer than the 4 frames a tap lasts. {3, 15, 0}
    // presses at 0, 15 and 30, and the script goes on at 45.
    int gap = 0;
    int hold = 0;
};

/// One weapon's turn: drawn from the weapon bar, aimed at a soldier of level 1, fired, reloaded.
struct Turn {
    const char* slot;   ///< its button on the weapon bar
    const char* weapon; ///< its object under the player's weapon camera
    int soldier;        ///< "Enemy <n>" of level 1
    Fire fire;
    // Sets how long the script waits after the reload click, so it must not be shorter than the
    // real reload.
    float reloadSeconds;
    // Selects which reload component the test reads the ammunition from.
    bool sequentialReload = false;
};

// Every soldier of level 1 falls to one or two weapons; the fifth kill is left to the last weapon.
constexpr Turn kTurns[] = {
    {"Pistol", "Pistol", 1, {3, 15, 0}, 1.1f},
    {"Vector", "Vector", 1, {0, 0, 50}, 1.5f},
    {"AK47", "AK47", 2, {0, 0, 60}, 1.8f},
    {"AR", "AR", 3, {1, 30, 0}, 1.7f},
    {"MP4", "MP4", 3, {0, 0, 60}, 1.5f},
    {"Shotgun", "Shotgun", 4, {1, 60, 0}, 1.2f, true},
    {"MachineGun", "MachineGun", 4, {0, 0, 60}, 3.2f},
    {"Sniper", "SniperRifle", 5, {1, 90, 0}, 2.4f},
};

/// Builds the scenario as JSON text; the loader puts the steps in frame order.
class ScriptBuilder {
public:
    // `action` is the inside of a JSON object and is not escaped here, so the caller brings its
    // own quotes. Doubled braces print as single ones: frame 130 with an aim becomes {"frame":
    // 130, "aim": "..."}.
    void Add(int frame, const std::string& action) {
        steps.push_back(fmt::format("{{\"frame\": {}, {}}}", frame, action));
    }

    void Aim(int frame, int soldier) {
        Add(frame, fmt::format("\"aim\": \"Level1/Enemy {}/Hips/Spine/Torso\"", soldier));
    }

    // Began and ended use the same finger, so one press must end before the next begins.
    void Press(int frame, int frames) {
        Add(frame, fmt::format(R"("touch": {{"finger": 1, "phase": "began", "on": "{}"}})", kFireButton));
        Add(frame + frames,
            fmt::format(R"("touch": {{"finger": 1, "phase": "ended", "on": "{}"}})", kFireButton));
    }

    void Click(int frame, const std::string& path) { Add(frame, fmt::format("\"click\": \"{}\"", path)); }

    /// A snapshot of the objects the test reads: the other nine levels' soldiers would make it ten
    /// times larger.
    void Snapshot(int frame, const std::string& name) {
        Add(frame,
            fmt::format(R"("snapshot": "{}", "only": ["Cutscene1", "PlayerTouch", "Level1", "Level2/Enemy 1",
                                   "UI", "Panels", "GameController"])",
                        name));
    }

    std::string Text() const {
        std::string text = "{\"steps\": [\n";
        for (std::size_t index = 0; index < steps.size(); ++index) {
            // JSON allows no comma after the last element, so only the steps before it get one.
            text += steps[index] + (index + 1 < steps.size() ? ",\n" : "\n");
        }
        return text + "]}";
    }

private:
    std::vector<std::string> steps;
};

/// Level 1 from its cut-scene on: each weapon in turn drawn, fired at its soldier, reloaded, then the
/// sniper rifle finishes the last soldier. Returns the frame after the last step.
int WriteCampaign(ScriptBuilder& script) {
    int frame = 130; // the player comes in when the 3 s cut-scene ends, at about frame 180
    script.Snapshot(frame, "cut-scene");
    // Aimed during the cut-scene, so the first turn can fire as soon as play begins.
    script.Aim(frame, kTurns[0].soldier);
    frame = 230;
    script.Snapshot(frame - 2, "playing");
    for (const Turn& turn : kTurns) {
        // The first weapon is in hand from the start and its aim is set above, so only later turns
        // click and aim. The 60 frames give the switch a second to finish before firing.
        if (&turn != &kTurns[0]) {
            script.Click(frame, std::string("UI/WeaponBar/") + turn.slot);
            script.Aim(frame, turn.soldier);
            frame += 60;
        }
        if (turn.fire.hold > 0) {
            script.Press(frame, turn.fire.hold);
            frame += turn.fire.hold + 10;
        } else {
            for (int tap = 0; tap < turn.fire.taps; ++tap) {
                script.Press(frame, 4);
                frame += turn.fire.gap;
            }
        }
        frame += 2;
        script.Click(frame, kReloadButton);
        // The 30 frames are a margin on the reload time. For the Vector turn starting at frame f:
        // press at f + 60, release at f + 110, reload at f + 122, then 90 + 30 frames to the
        // snapshot at f + 242.
        frame += static_cast<int>(std::ceil(turn.reloadSeconds * 60.0f)) + 30;
        script.Snapshot(frame, turn.weapon);
        frame += 2;
    }
    // The aim is still on the last turn's soldier, so these three shots need no new aim step. They
    // come after the last snapshot and show only in the final dump.
    for (int shot = 0; shot < 3; ++shot) {
        script.Press(frame, 4);
        frame += 90;
    }
    return frame;
}

using veltra::test::DumpedFields;
using veltra::test::DumpedObject;

// An object that is not in the snapshot counts as not shown. The checks on the lock covers and on
// the Level2 soldier therefore first assert that the object exists, or a wrong path would pass as
// hidden.
bool Shown(const engine::Value& snapshot, std::string_view path) {
    const engine::Value* object = DumpedObject(snapshot, path);
    return object != nullptr && object->Find("activeInHierarchy")->AsBool();
}

long long Kills(const engine::Value& snapshot) {
    const engine::Value* controller = DumpedFields(snapshot, "GameController", "GameController");
    // -1 can't equal a real count, so a missing controller fails the comparisons.
    return controller != nullptr ? controller->Find("totalEnemy")->AsInt() : -1;
}

/// The soldiers of level 1 still standing (alive and not yet removed).
int SoldiersStanding(const engine::Value& snapshot) {
    int standing = 0;
    for (int soldier = 1; soldier <= kLevelSoldiers; ++soldier) {
        const engine::Value* health =
            DumpedFields(snapshot, fmt::format("Level1/Enemy {}", soldier), "AIHealth");
        // A soldier whose object is already removed has no AIHealth to read and counts as fallen,
        // the same as one at zero health.
        standing += health != nullptr && health->Find("health")->AsInt() > 0 ? 1 : 0;
    }
    return standing;
}

class CampaignScenario : public ::testing::Test {
protected:
    void SetUp() override { dataDir = veltra::test::MakeTempDir("veltra-campaign"); }

    void TearDown() override { std::filesystem::remove_all(dataDir); }

    /// Runs "GamePlay" headless in this process with every weapon owned and reads back its dump.
    engine::Value Play(const std::string& script, int frames) {
        {
            engine::SettingsStore store;
            EXPECT_TRUE(store.Open(dataDir / "settings.db"));
            for (const char* key : kOwnershipKeys) {
                store.SetInt(key, 1);
            }
        }
        const auto scriptFile = dataDir / "campaign.json";
        const auto dumpFile = dataDir / "dump.json";
        // The temporary stream is closed at the end of this statement, so the whole script is on
        // disk before the run reads it.
        std::ofstream(scriptFile) << script;
        return veltra::test::RunAndReadDump({"--headless", "--scene", "GamePlay", "--frames",
                                             std::to_string(frames), "--data-dir", dataDir.string(), "--dump",
                                             dumpFile.string(), "--script", scriptFile.string()},
                                            dumpFile);
    }

    std::filesystem::path dataDir;
};

TEST_F(CampaignScenario, ThePlayerDrawsFiresAndReloadsEveryWeaponAndShootsLevelOneClear) {
    ScriptBuilder script;
    const int end = WriteCampaign(script);
    // Ten frames beyond the last step leave the final shot time to show in the dump.
    const engine::Value dump = Play(script.Text(), end + 10);
    const engine::Value* snapshots = dump.Find("snapshots");
    ASSERT_NE(snapshots, nullptr);

    // An error logged anywhere in the run fails the test, even when the objects end up as
    // expected.
    for (const engine::Value& line : dump.Find("log")->AsArray()) {
        EXPECT_NE(line.Find("level")->AsString(), "error") << line.Find("text")->AsString();
    }

    const engine::Value& cutscene = *snapshots->Find("cut-scene");
    EXPECT_TRUE(Shown(cutscene, "Cutscene1"));
    EXPECT_FALSE(Shown(cutscene, "PlayerTouch")) << "the player waits for the cut-scene";
    EXPECT_EQ(SoldiersStanding(cutscene), kLevelSoldiers);
    ASSERT_NE(DumpedObject(cutscene, "Level2/Enemy 1"), nullptr);
    EXPECT_FALSE(Shown(cutscene, "Level2/Enemy 1")) << "only the selected level's soldiers are alive";

    const engine::Value& playing = *snapshots->Find("playing");
    EXPECT_EQ(DumpedObject(playing, "Level3"), nullptr) << "a snapshot holds only the objects it lists";
    EXPECT_TRUE(Shown(playing, "PlayerTouch/Player/FPCamera/Camera"));
    EXPECT_TRUE(Shown(playing, std::string(kWeapons) + "Pistol")) << "the first owned weapon is drawn";
    for (const Turn& turn : kTurns) {
        const std::string cover = std::string("UI/WeaponBar/") + turn.slot + "/Lock";
        ASSERT_NE(DumpedObject(playing, cover), nullptr) << cover;
        EXPECT_FALSE(Shown(playing, cover)) << "an owned weapon shows no lock cover";
    }

    long long kills = 0;
    for (const Turn& turn : kTurns) {
        SCOPED_TRACE(turn.weapon);
        const std::string weapon = std::string(kWeapons) + turn.weapon;
        const engine::Value& after = *snapshots->Find(turn.weapon);
        ASSERT_TRUE(Shown(after, weapon)) << "drawn from the weapon bar";
        // Switching must also put the previous weapon away, so exactly one of the table's weapons
        // may be shown.
        for (const Turn& other : kTurns) {
            if (&other != &turn) {
                EXPECT_FALSE(Shown(after, std::string(kWeapons) + other.weapon)) << other.weapon;
            }
        }
        const char* reloadType =
            turn.sequentialReload ? "WeaponSequentialReloadSystem" : "WeaponDefaultReloadSystem";
        // The start value comes from the "playing" snapshot for each weapon, not from the turn
        // before, as a weapon's ammunition is used in its own turn.
        const engine::Value* first = DumpedFields(playing, weapon, reloadType);
        const engine::Value* last = DumpedFields(after, weapon, reloadType);
        ASSERT_NE(first, nullptr);
        ASSERT_NE(last, nullptr);
        // The rounds fired came out of the reserve when the weapon was reloaded to a full magazine.
        EXPECT_EQ(last->Find("ammoCount")->AsInt(), last->Find("maxAmmoCount")->AsInt()) << "reloaded";
        const long long shots = first->Find("clipCount")->AsInt() - last->Find("clipCount")->AsInt();
        // How many rounds a held press fires depends on the weapon, so at least three are asked
        // for; taps must give one round each.
        EXPECT_GE(shots, turn.fire.hold > 0 ? 3 : turn.fire.taps) << "every press fired";

        const long long killsNow = Kills(after);
        // Not strictly greater, because two weapons may share a soldier and the first need not
        // bring it down.
        EXPECT_GE(killsNow, kills) << "kills only go up";
        // Compares two separate sources in one snapshot: the controller's counter and the
        // soldiers' own health. With 3 of 5 standing the counter must read 2.
        EXPECT_EQ(killsNow, kLevelSoldiers - SoldiersStanding(after)) << "one kill per fallen soldier";
        kills = killsNow;
        EXPECT_FALSE(Shown(after, "Panels/LevelComplete")) << "the level goes on below its target";
    }
    EXPECT_EQ(kills, kLevelSoldiers - 1) << "the sniper rifle's turn leaves the last soldier standing";

    // The dump itself is read with the same helpers as a snapshot and holds the state after the
    // last frame.
    EXPECT_EQ(Kills(dump), kLevelSoldiers);
    EXPECT_EQ(DumpedFields(dump, "UI/KillsBox/Count", "Text")->Find("text")->AsString(), "5");
    EXPECT_EQ(DumpedFields(dump, "UI/KillsBox/Target", "Text")->Find("text")->AsString(), "5");
    EXPECT_TRUE(Shown(dump, "Panels/LevelComplete")) << "the fifth kill completes level 1";
    EXPECT_TRUE(DumpedFields(dump, "GameController", "GameController")->Find("isStop")->AsBool());
    EXPECT_FALSE(Shown(dump, "Panels/LevelFailed"));
}

TEST_F(CampaignScenario, AimAndElementTouchStepsAreCheckedWhenTheScriptLoads) {
    // Accepted and refused forms stand side by side: a touch needs an element or both coordinates,
    // a step carries one action, and "only" needs a snapshot and a list.
    const struct {
        const char* name;
        const char* step;
        bool loads;
    } cases[] = {
        {"aim at a path", R"({"frame": 1, "aim": "Level1/Enemy 1"})", true},
        {"stop aiming", R"({"frame": 1, "aim": ""})", true},
        {"aim at a number", R"({"frame": 1, "aim": 3})", false},
        {"touch an element", R"({"frame": 1, "touch": {"finger": 0, "phase": "began", "on": "UI/Fire"}})",
         true},
        {"touch a point", R"({"frame": 1, "touch": {"finger": 0, "phase": "began", "x": 4, "y": 5}})", true},
        {"touch nowhere", R"({"frame": 1, "touch": {"finger": 0, "phase": "began"}})", false},
        {"touch half a point", R"({"frame": 1, "touch": {"finger": 0, "phase": "began", "x": 4}})", false},
        {"aim and click at once", R"({"frame": 1, "aim": "A", "click": "B"})", false},
        {"snapshot of some objects", R"({"frame": 1, "snapshot": "s", "only": ["UI", "Level1"]})", true},
        {"snapshot of a path that is no list", R"({"frame": 1, "snapshot": "s", "only": "UI"})", false},
        {"only without a snapshot", R"({"frame": 1, "aim": "A", "only": ["UI"]})", false},
    };

    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto file = dataDir / "steps.json";
        // Each case overwrites the same file with a script of one step, so the step at fault has
        // index 0.
        std::ofstream(file) << "{\"steps\": [" << c.step << "]}";
        const engine::Result<veltra::Scenario> loaded = veltra::Scenario::Load(file);
        EXPECT_EQ(static_cast<bool>(loaded), c.loads);
        // The message is read only after a failed load, and it must say which step was refused.
        if (!c.loads && !loaded) {
            EXPECT_NE(loaded.Message().find("step 0"), std::string::npos) << loaded.Message();
        }
    }
}

} // namespace
