/*
 * Plays whole game modes through the real runner and checks the state it dumps. A test builds its
 * steps as JSON text, and PlayScene writes them to a script file, runs the scene for a fixed
 * number of frames and returns the parsed dump. The reading helpers take either a named snapshot
 * from the middle of the run or the dump itself, which has the same layout and holds the state at
 * the end. Steps are placed by frame number, so their timing depends on the frame length given to
 * PlayScene. Kills go by object path, so they must be spaced for a body to be gone before the next
 * call.
 */
#include "tests/support/DumpedRun.h"
#include "tests/support/TestEngine.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace {

/// Seconds per headless frame in these runs: whole waves and matches play out in a few thousand frames.
constexpr const char* kFrameSeconds = "0.1";
/// Frames between two kills (3.2 s): a body is removed 3 s after death, so the next call on the same
/// path reaches a living soldier.
constexpr int kKillSpacing = 32;

/// One scripted kill: the full health of the first soldier at `path`, taken through its health component.
std::string KillStep(int frame, const std::string& path) {
    // Doubled braces come out as single ones, so frame 10 and path A give {"frame": 10, "call":
    // {"object": "A", ...}}. The path is inserted without escaping and must hold no quote or
    // backslash.
    return fmt::format(
        R"({{"frame": {}, "call": {{"object": "{}", "operation": "TakeDamage", "argument": 1000}}}})", frame,
        path);
}

// The name becomes the key that Snapshot() looks up in the dump, so both spellings must agree.
std::string SnapshotStep(int frame, const std::string& name) {
    return fmt::format(R"({{"frame": {}, "snapshot": "{}"}})", frame, name);
}

// The path is that of the button itself, not of the panel around it. Tests put a click on a
// panel's button no earlier than the frame after the step that opens the panel.
std::string ClickStep(int frame, const std::string& path) {
    return fmt::format(R"({{"frame": {}, "click": "{}"}})", frame, path);
}

/// Runs the real runner headless in this process on `scene` with a scenario of `steps`; returns its dump.
engine::Value PlayScene(const std::string& scene, int frames, const std::vector<std::string>& steps,
                        const std::string& frameSeconds = kFrameSeconds) {
    // Data, script and dump share one scratch directory, so a single remove_all clears the run. By
    // then the dump has been read into a value and no longer needs its file.
    const auto dataDir = veltra::test::MakeTempDir("veltra-mode-scenario");
    const auto dumpFile = dataDir / "dump.json";
    const auto scriptFile = dataDir / "script.json";
    {
        // The inner scope closes the stream, which flushes the script to disk before the runner
        // opens it.
        std::ofstream script(scriptFile);
        script << R"({"steps": [)";
        for (std::size_t index = 0; index < steps.size(); ++index) {
            // The separator goes before each step except the first, so the array never ends in a
            // comma, and an empty list of steps still gives valid JSON.
            script << (index == 0 ? "" : ",\n") << steps[index];
        }
        script << "]}\n";
    }
    // The fixed frame length turns frame numbers into game time: at the default 0.1, frame 60 is
    // about 6 s into the run.
    const std::vector<std::string> arguments = {"--headless",
                                                "--data-dir",
                                                dataDir.string(),
                                                "--dump",
                                                dumpFile.string(),
                                                "--scene",
                                                scene,
                                                "--frames",
                                                std::to_string(frames),
                                                "--fixed-dt",
                                                frameSeconds,
                                                "--script",
                                                scriptFile.string()};
    engine::Value dump = veltra::test::RunAndReadDump(arguments, dumpFile);
    std::filesystem::remove_all(dataDir);
    return dump;
}

// A missing object is reported as a failure as well as returning false, so a mistyped path cannot
// slip through an EXPECT_FALSE. The flag read is the one for the whole hierarchy, so an object
// under an inactive parent counts as inactive.
bool IsActive(const engine::Value& snapshot, std::string_view path) {
    const engine::Value* object = veltra::test::DumpedObject(snapshot, path);
    EXPECT_NE(object, nullptr) << path;
    return object != nullptr && object->Find("activeInHierarchy")->AsBool();
}

/// The fields of the first component of `type` on the object at `path`; an empty map when missing.
engine::Value Fields(const engine::Value& snapshot, std::string_view path, std::string_view type) {
    // The result is a copy, so callers that chain Find() on it must finish reading within the same
    // expression, or keep the value in a local as TextAt does. A pointer kept from the temporary
    // would dangle.
    if (const engine::Value* fields = veltra::test::DumpedFields(snapshot, path, type)) {
        return *fields;
    }
    ADD_FAILURE() << "no " << type << " at " << path;
    return engine::Value();
}

std::string TextAt(const engine::Value& snapshot, std::string_view path) {
    const engine::Value fields = Fields(snapshot, path, "Text");
    // Without a text field the result is an empty string, so the caller's comparison fails and no
    // null pointer is followed.
    return fields.Find("text") != nullptr ? fields.Find("text")->AsString() : std::string();
}

// Instances of one prefab share the same path, so one name counts them together. Bodies still
// waiting to be removed have no health left and are skipped.
int LivingSoldiers(const engine::Value& snapshot, std::string_view name) {
    int living = 0;
    for (const engine::Value& object : snapshot.Find("objects")->AsArray()) {
        // The whole path has to match, so an object nested under a parent is not counted by its
        // bare name.
        if (object.Find("path")->AsString() != name) {
            continue;
        }
        for (const engine::Value& component : object.Find("components")->AsArray()) {
            if (component.Find("type")->AsString() == "AIHealth" &&
                component.Find("fields")->Find("health")->AsInt() > 0) {
                ++living;
            }
        }
    }
    return living;
}

// Every level other than info counts as a problem. Log order is kept, so front() is the first
// thing that went wrong.
std::vector<std::string> Problems(const engine::Value& dump) {
    std::vector<std::string> problems;
    for (const engine::Value& line : dump.Find("log")->AsArray()) {
        if (line.Find("level")->AsString() != "info") {
            problems.push_back(line.Find("text")->AsString());
        }
    }
    return problems;
}

// The whole line must equal the text; a line that merely contains it does not count.
bool LogHas(const engine::Value& dump, std::string_view text) {
    for (const engine::Value& line : dump.Find("log")->AsArray()) {
        if (line.Find("text")->AsString() == text) {
            return true;
        }
    }
    return false;
}

// The reference points into `dump`, which must outlive it, so the tests keep the dump in a local.
// The static empty value gives a missing snapshot something valid to refer to after the failure is
// recorded.
const engine::Value& Snapshot(const engine::Value& dump, const char* name) {
    static const engine::Value missing;
    const engine::Value* snapshots = dump.Find("snapshots");
    const engine::Value* found = snapshots != nullptr ? snapshots->Find(name) : nullptr;
    EXPECT_NE(found, nullptr) << name;
    return found != nullptr ? *found : missing;
}

TEST(ModeScenario, FreeModeIsWonBySurvivingTenWavesOfRealSoldiers) {
    constexpr const char* kEnemy = "WaveEnemy(Clone)";
    // The snapshot and the click on Resume share frame 5. The snapshot is listed first and is
    // expected to show the panel still open and time stopped; the resume then lets the game run on
    // for the kills.
    std::vector<std::string> steps = {SnapshotStep(3, "wave1"), ClickStep(4, "UI/Pause"),
                                      SnapshotStep(5, "paused"),
                                      ClickStep(5, "Panels/PausePanel/Card/Resume")};
    // Waves 1 to 10 hold 55 soldiers; each is killed in turn.
    int frame = 10;
    // Wave n holds n soldiers, so ten waves make 1 + 2 + ... + 10 = 55. Kill 0 at frame 10 clears
    // wave 1, and the wave2 snapshot is taken at frame 41, just before kill 1 at frame 42.
    for (int kill = 0; kill < 55; ++kill, frame += kKillSpacing) {
        if (kill == 1) {
            steps.push_back(SnapshotStep(frame - 1, "wave2"));
        }
        steps.push_back(KillStep(frame, kEnemy));
    }
    // The loop has already stepped past its final kill, so one spacing is taken back: 10 + 55 * 32
    // - 32 = 1738. The wave11 snapshot is then frame 1739, and the run lasts 1758 frames.
    const int lastKill = frame - kKillSpacing;
    // A call applies at the start of its frame: wave 11 arrives in the frame of the last kill and the
    // level completes in the next.
    steps.push_back(SnapshotStep(lastKill + 1, "wave11"));
    const engine::Value dump = PlayScene("WaveMode", lastKill + 20, steps);
    // Without a usable dump the test stops here, before the lookups below follow pointers into it.
    ASSERT_TRUE(dump.IsMap());
    const std::vector<std::string> problems = Problems(dump);
    // The message is evaluated only when the check fails, so front() is never called on an empty
    // list.
    EXPECT_TRUE(problems.empty()) << problems.front();

    const engine::Value& wave1 = Snapshot(dump, "wave1");
    EXPECT_EQ(TextAt(wave1, "UI/WaveBox/Value"), "Wave: 1");
    EXPECT_EQ(LivingSoldiers(wave1, kEnemy), 1);
    const engine::Value& paused = Snapshot(dump, "paused");
    EXPECT_TRUE(IsActive(paused, "Panels/PausePanel"));
    EXPECT_DOUBLE_EQ(paused.Find("timeScale")->AsNumber(), 0.0);
    const engine::Value& wave2 = Snapshot(dump, "wave2");
    EXPECT_EQ(TextAt(wave2, "UI/WaveBox/Value"), "Wave: 2");
    EXPECT_EQ(LivingSoldiers(wave2, kEnemy), 2);
    EXPECT_FALSE(IsActive(wave2, "Panels/PausePanel"));

    const engine::Value& wave11 = Snapshot(dump, "wave11");
    EXPECT_EQ(TextAt(wave11, "UI/WaveBox/Value"), "Wave: 11");
    EXPECT_EQ(LivingSoldiers(wave11, kEnemy), 11);
    EXPECT_FALSE(IsActive(wave11, "Panels/LevelComplete"));
    EXPECT_DOUBLE_EQ(wave11.Find("timeScale")->AsNumber(), 1.0);

    // From here the checks read the dump itself, the state at the end of the run, well after the
    // frame in which the level completes.
    EXPECT_TRUE(IsActive(dump, "Panels/LevelComplete"));
    EXPECT_FALSE(IsActive(dump, "Panels/LevelFailed"));
    EXPECT_DOUBLE_EQ(dump.Find("timeScale")->AsNumber(), 0.0);
    const engine::Value controller = Fields(dump, "FreeController", "FreeController");
    EXPECT_TRUE(controller.Find("isStop")->AsBool());
    EXPECT_GT(controller.Find("time")->AsNumber(), 0.0) << "won before the countdown ran out";
    EXPECT_EQ(Fields(dump, "WaveSpawner", "WaveSpawner").Find("round")->AsInt(), 11);
    EXPECT_TRUE(LogHas(dump, "Test")) << "each wave death passes the agent health's tally";
}

TEST(ModeScenario, FreeModeIsLostWhenTheCountdownRunsOutAndItsHomeButtonLeaves) {
    // 600 s in third-of-a-second frames.
    const std::vector<std::string> steps = {SnapshotStep(1795, "before"), SnapshotStep(1805, "failed"),
                                            ClickStep(1806, "Panels/LevelFailed/Card/Home")};
    // At 0.3333 s a frame, 600 s take just over 1800 frames. Frame 1795 is about 598.3 s in and
    // frame 1805 about 601.6 s, so the two snapshots stand on either side of the end.
    const engine::Value dump = PlayScene("WaveMode", 1815, steps, "0.3333");
    ASSERT_TRUE(dump.IsMap());
    const engine::Value& before = Snapshot(dump, "before");
    EXPECT_FALSE(IsActive(before, "Panels/LevelFailed"));
    const engine::Value& failed = Snapshot(dump, "failed");
    EXPECT_TRUE(IsActive(failed, "Panels/LevelFailed"));
    EXPECT_FALSE(IsActive(failed, "Panels/LevelComplete"));
    EXPECT_EQ(TextAt(failed, "UI/TimerBox/Value"), "00: 00");
    EXPECT_DOUBLE_EQ(failed.Find("timeScale")->AsNumber(), 1.0) << "a lost free mode keeps running";
    // Nobody was killed, so the spawner never got past its first wave.
    EXPECT_EQ(Fields(failed, "WaveSpawner", "WaveSpawner").Find("round")->AsInt(), 1);
    // The click on Home comes at frame 1806 and the run goes on to 1815, which leaves time for the
    // menu scene to load.
    EXPECT_EQ(dump.Find("scene")->AsString(), "MainMenu");
}

/// The player killed through its own health in each scene that holds it: the scene's binding of the
/// player's death decides what follows.
struct PlayerDeathCase {
    const char* scene;
    // Frame of the kill; the snapshots and the length of the run are counted from it.
    int frame;
    // Whether the failure panel is open five frames after the kill.
    bool failurePanel;
    // Time scale expected in that same snapshot: 0 where the death freezes the game, 1 where play
    // goes on.
    double timeScale;
    /// The team-deathmatch friend tally after the death, or -1 where the scene has none.
    int friendTally;
    /// Whether the player is back on its feet 4 s later.
    bool comesBack;
};

TEST(ModeScenario, ThePlayersDeathEndsItsRunAsEachSceneBindsIt) {
    constexpr const char* kPlayer = "PlayerTouch/Player";
    constexpr const char* kWeaponCamera = "PlayerTouch/Player/FPCamera/Camera/WeaponCamera";
    const PlayerDeathCase cases[] = {
        {"GamePlay", 40, true, 0.0, -1, false},
        {"WaveMode", 10, true, 0.0, -1, false},
        // Past the five-second pre-match: a team-deathmatch match goes on, one down on the player's side,
        // and the player comes back at its start three seconds later.
        {"TDM", 60, false, 1.0, 1, true},
    };
    for (const PlayerDeathCase& c : cases) {
        SCOPED_TRACE(c.scene);
        // For the TDM case the kill is at frame 60, the snapshots at 59 and 65, and the run ends
        // at 100. The player's return about 3 s after death thus falls between the "down" snapshot
        // and the final dump.
        const engine::Value dump = PlayScene(c.scene, c.frame + 40,
                                             {SnapshotStep(c.frame - 1, "alive"), KillStep(c.frame, kPlayer),
                                              SnapshotStep(c.frame + 5, "down")});
        ASSERT_TRUE(dump.IsMap());
        const std::vector<std::string> problems = Problems(dump);
        EXPECT_TRUE(problems.empty()) << problems.front();
        const engine::Value& alive = Snapshot(dump, "alive");
        EXPECT_EQ(Fields(alive, kPlayer, "FPHealth").Find("health")->AsInt(), 100);
        EXPECT_TRUE(IsActive(alive, kWeaponCamera));

        const engine::Value& down = Snapshot(dump, "down");
        EXPECT_EQ(Fields(down, kPlayer, "FPHealth").Find("health")->AsInt(), 0);
        EXPECT_FALSE(IsActive(down, kWeaponCamera)) << "the death switcher puts the weapon away";
        EXPECT_EQ(IsActive(down, "Panels/LevelFailed"), c.failurePanel);
        EXPECT_FALSE(IsActive(down, "Panels/LevelComplete"));
        EXPECT_DOUBLE_EQ(down.Find("timeScale")->AsNumber(), c.timeScale);
        // The -1 cases must skip this block, because Fields() reports a failure when the scene has
        // no such component.
        if (c.friendTally >= 0) {
            EXPECT_EQ(Fields(down, "TDM", "TDM").Find("friend_kill")->AsInt(), c.friendTally);
            EXPECT_EQ(TextAt(down, "UI/RedScore/Value"), std::to_string(c.friendTally));
        }

        // The final dump shows who came back: full health and the weapon in hand in TDM, still 0
        // and no weapon in the other scenes.
        EXPECT_EQ(Fields(dump, kPlayer, "FPHealth").Find("health")->AsInt(), c.comesBack ? 100 : 0);
        EXPECT_EQ(IsActive(dump, kWeaponCamera), c.comesBack);
    }
}

/// The team-deathmatch scene played until one side's tally passes its limit of 20, through deaths of
/// real soldiers of that side.
struct MatchCase {
    const char* name;
    // Path of the soldiers to kill, also used to count those still alive.
    const char* victim;
    const char* panel;
    const char* otherPanel;
    // Field that counts the deaths of the victim's side, so enemy_kill goes with TDMEnemy and
    // friend_kill with TDMAlly.
    const char* tallyField;
    // Text that shows the same tally on screen.
    const char* scoreText;
    // Whether the run is expected to log a line that reads exactly "yes".
    bool logsYes;
};

class TDMScenario : public ::testing::TestWithParam<MatchCase> {};

TEST_P(TDMScenario, TheMatchEndsOnTheDeathAfterTheLimitWithThePanelOfThatSide) {
    const MatchCase& c = GetParam();
    constexpr int kLimit = 20;
    // At 0.1 s a frame these fall 2 s into the five-second pre-match and just after it ends.
    std::vector<std::string> steps = {SnapshotStep(20, "prematch"), SnapshotStep(56, "started")};
    int frame = 60;
    // The loop runs to kLimit inclusive, which makes 21 kills. The first 20 bring the tally to the
    // limit, the atLimit snapshot is taken at frame 699, and the kill at frame 700 ends the match.
    for (int kill = 0; kill <= kLimit; ++kill, frame += kKillSpacing) {
        if (kill == kLimit) {
            steps.push_back(SnapshotStep(frame - 1, "atLimit"));
        }
        steps.push_back(KillStep(frame, c.victim));
    }
    const engine::Value dump = PlayScene("TDM", frame + 10, steps);
    ASSERT_TRUE(dump.IsMap());
    const std::vector<std::string> problems = Problems(dump);
    EXPECT_TRUE(problems.empty()) << problems.front();

    const engine::Value& prematch = Snapshot(dump, "prematch");
    EXPECT_TRUE(IsActive(prematch, "UI/PreMatch"));
    EXPECT_FALSE(IsActive(prematch, "Match"));
    EXPECT_EQ(TextAt(prematch, "UI/TimerBox/Value"), "00: 00");
    const engine::Value& started = Snapshot(dump, "started");
    EXPECT_FALSE(IsActive(started, "UI/PreMatch"));
    EXPECT_TRUE(IsActive(started, "Match"));
    EXPECT_EQ(LivingSoldiers(started, "TDMEnemy(Clone)"), 5) << "four slots and the watch-box sentry";
    EXPECT_EQ(LivingSoldiers(started, "TDMAlly(Clone)"), 3);
    EXPECT_EQ(TextAt(started, "UI/TimerBox/Value"), "03: 00");

    const engine::Value& atLimit = Snapshot(dump, "atLimit");
    EXPECT_EQ(Fields(atLimit, "TDM", "TDM").Find(c.tallyField)->AsInt(), kLimit);
    EXPECT_FALSE(IsActive(atLimit, c.panel)) << "the limit alone does not end the match";
    EXPECT_GT(LivingSoldiers(atLimit, c.victim), 0) << "the slots were kept filled";

    EXPECT_TRUE(IsActive(dump, c.panel));
    EXPECT_FALSE(IsActive(dump, c.otherPanel));
    EXPECT_DOUBLE_EQ(dump.Find("timeScale")->AsNumber(), 0.0);
    const engine::Value match = Fields(dump, "TDM", "TDM");
    EXPECT_TRUE(match.Find("isStop")->AsBool());
    // The deciding death is not added: after 21 kills both the field and the score text still read
    // 20.
    EXPECT_EQ(match.Find(c.tallyField)->AsInt(), kLimit);
    EXPECT_EQ(TextAt(dump, c.scoreText), std::to_string(kLimit));
    EXPECT_EQ(LogHas(dump, "yes"), c.logsYes);
}

// The two cases mirror each other: the same panels with their roles swapped. The names become part
// of the test names, so they must be unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    BothSides, TDMScenario,
    ::testing::Values(MatchCase{"EnemiesDown", "TDMEnemy(Clone)", "Panels/LevelComplete",
                                "Panels/LevelFailed", "enemy_kill", "UI/BlueScore/Value", false},
                      MatchCase{"AlliesDown", "TDMAlly(Clone)", "Panels/LevelFailed", "Panels/LevelComplete",
                                "friend_kill", "UI/RedScore/Value", true}),
    [](const ::testing::TestParamInfo<MatchCase>& param) { return std::string(param.param.name); });

TEST(ModeScenario, ATeamDeathmatchTimeOutGoesToTheTeamWithMoreKillsAndItsRestartReloads) {
    // Two enemies and one ally fall; the three minutes run out 5 s of pre-match plus 180 s later.
    const std::vector<std::string> steps = {
        KillStep(100, "TDMEnemy(Clone)"), KillStep(140, "TDMEnemy(Clone)"), KillStep(180, "TDMAlly(Clone)"),
        SnapshotStep(1860, "timeout"), ClickStep(1862, "Panels/LevelComplete/Card/Restart")};
    // At 0.1 s a frame the 185 s end near frame 1850, so the snapshot at 1860 is past the
    // time-out. The restart is clicked at 1862 and the run ends 8 frames later, still inside the
    // new pre-match.
    const engine::Value dump = PlayScene("TDM", 1870, steps);
    ASSERT_TRUE(dump.IsMap());
    const engine::Value& timeout = Snapshot(dump, "timeout");
    EXPECT_TRUE(IsActive(timeout, "Panels/LevelComplete"));
    EXPECT_FALSE(IsActive(timeout, "Panels/LevelFailed"));
    EXPECT_DOUBLE_EQ(timeout.Find("timeScale")->AsNumber(), 1.0) << "a time-out does not freeze the game";
    // Each score shows the fallen of one side: blue the two enemies, red the one ally.
    EXPECT_EQ(TextAt(timeout, "UI/BlueScore/Value"), "2");
    EXPECT_EQ(TextAt(timeout, "UI/RedScore/Value"), "1");
    EXPECT_EQ(TextAt(timeout, "UI/TimerBox/Value"), "00: 00");
    // The restart reloads the match: back in its pre-match with clean tallies.
    EXPECT_EQ(dump.Find("scene")->AsString(), "TDM");
    EXPECT_TRUE(IsActive(dump, "UI/PreMatch"));
    EXPECT_FALSE(IsActive(dump, "Panels/LevelComplete"));
    EXPECT_EQ(Fields(dump, "TDM", "TDM").Find("enemy_kill")->AsInt(), 0);
    EXPECT_DOUBLE_EQ(dump.Find("timeScale")->AsNumber(), 1.0);
}

} // namespace
