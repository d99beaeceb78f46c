/*
 * Plays a scripted crossing of the PlayerTest level in the real runner and checks where the player
 * got to. One headless run writes a dump with a log, named snapshots and the closing state. The
 * helpers turn a snapshot, or the dump itself, into a small PlayerView, and the test compares
 * those views with a table of states, heights and position bounds. The frame count, snapshot names
 * and bounds depend on the scenario file, so a change to the script's timing has to be followed
 * here.
 */
#include "tests/support/DumpedRun.h"
#include "tests/support/TestEngine.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace VeltraFPSRuntime::test {
namespace {

/// Runs the real runner headless on the player test level with the crossing scenario; returns the dump.
engine::Value RunCrossing(int frames) {
    // The same directory serves as the runner's data directory and holds the dump, so one removal
    // at the end clears both.
    const auto dataDir = veltra::test::MakeTempDir("veltra-player-crossing");
    const auto dumpFile = dataDir / "dump.json";
    const std::string script =
        std::string(VELTRA_SOURCE_DIR) + "/tests/framework/character/scenarios/player-crossing.json";
    engine::Value dump = veltra::test::RunAndReadDump(
        {"--headless", "--scene", "PlayerTest", "--frames", std::to_string(frames), "--script", script,
         "--data-dir", dataDir.string(), "--dump", dumpFile.string()},
        dumpFile);
    // The dump has been read into a value by now, so its file can go before the caller looks at
    // the result.
    std::filesystem::remove_all(dataDir);
    return dump;
}

/// What the dump says of the player in one snapshot.
struct PlayerView {
    // Stays empty when the snapshot has no Transform for the player, which is why the table loop
    // checks the size before indexing.
    std::vector<double> position;
    std::vector<double> eulerAngles;
    double height = 0.0;
    std::string state;
    double fieldOfView = 0.0;
    double cameraPitch = 0.0;
};

// Finds the dumped fields of one component by object path and type. A missing one is recorded as a
// failure and null is still returned, so callers must test the pointer. A fatal assertion cannot
// be used here, because GoogleTest allows those only in functions that return void.
const engine::Value* Component(const engine::Value& snapshot, const std::string& path,
                               const std::string& type) {
    const engine::Value* fields = veltra::test::DumpedFields(snapshot, path, type);
    EXPECT_NE(fields, nullptr) << "no " << type << " on " << path;
    return fields;
}

std::vector<double> Numbers(const engine::Value& list) {
    std::vector<double> numbers;
    for (const engine::Value& number : list.AsArray()) {
        numbers.push_back(number.AsNumber());
    }
    return numbers;
}

// Gathers the view from the player and the camera below it. Each lookup is guarded on its own, so
// a missing component is reported and leaves its fields at their defaults while the rest are still
// read.
PlayerView ViewOf(const engine::Value& snapshot) {
    const std::string player = "PlayerKeyboard/Player";
    PlayerView view;
    if (const engine::Value* transform = Component(snapshot, player, "Transform")) {
        view.position = Numbers(*transform->Find("position"));
        view.eulerAngles = Numbers(*transform->Find("localEulerAngles"));
    }
    if (const engine::Value* mover = Component(snapshot, player, "CharacterMover")) {
        view.height = mover->Find("height")->AsNumber();
    }
    if (const engine::Value* controller = Component(snapshot, player, "FPCController")) {
        view.state = controller->Find("controllerState")->AsString();
    }
    if (const engine::Value* camera = Component(snapshot, player + "/FPCamera/Camera", "Camera")) {
        view.fieldOfView = camera->Find("fieldOfView")->AsNumber();
    }
    if (const engine::Value* transform = Component(snapshot, player + "/FPCamera/Camera", "Transform")) {
        // Pitch is the turn about x, the first of the three angles.
        view.cameraPitch = Numbers(*transform->Find("localEulerAngles"))[0];
    }
    return view;
}

TEST(PlayerTestLevel, TheScriptedPlayerWalksRunsSlidesSprintsCrouchesJumpsAndClimbsAcrossTheLevel) {
    // At 60 frames per second, the rate the turn check at the end counts with, 760 frames are a
    // little over twelve and a half seconds.
    const engine::Value dump = RunCrossing(760);
    ASSERT_TRUE(dump.IsMap());
    EXPECT_EQ(dump.Find("scene")->AsString(), "PlayerTest");
    for (const engine::Value& line : dump.Find("log")->AsArray()) {
        EXPECT_EQ(line.Find("level")->AsString(), "info") << line.Find("text")->AsString();
    }
    const engine::Value* snapshots = dump.Find("snapshots");
    ASSERT_NE(snapshots, nullptr);

    struct Expected {
        const char* snapshot;
        const char* state;
        double height;
        /// World position bounds: x, y, z low and high.
        double low[3];
        double high[3];
    };

    // Bounds are tight where the course fixes the player and loose along z, where the player is on
    // the move: the first box holds y to 0.59 to 0.61 but allows z from 27 to 31. In the sliding
    // row, x keeps the player's position 0.4 to 0.55 away from the wall face.
    const Expected expected[] = {
        {"idle", "Idle", 2.0, {-0.01, -0.01, -0.01}, {0.01, 0.01, 0.01}},
        {"walking", "Walking", 2.0, {-0.01, -0.01, 0.5}, {0.01, 0.01, 2.0}},
        // Running diagonally into the left wall (its face at x = -4) slides along it.
        {"sliding", "Running", 2.0, {-3.6, -0.01, 7.0}, {-3.45, 0.01, 10.0}},
        {"sprinting", "Sprinting", 2.0, {-3.65, -0.01, 13.0}, {-3.45, 0.01, 17.0}},
        // Under the low beam (z 19.25 to 20.75) after letting go of crouch: still crouched.
        {"crouched-under-beam", "Crouched", 1.2, {-2.5, -0.01, 19.25}, {-1.5, 0.01, 20.75}},
        {"standing", "Running", 2.0, {-2.5, -0.01, 21.5}, {-1.5, 0.01, 25.0}},
        {"on-first-box", "Running", 2.0, {-2.5, 0.59, 27.0}, {-1.5, 0.61, 31.0}},
        {"on-second-box", "Running", 2.0, {-2.5, 0.89, 33.0}, {-1.5, 0.91, 36.0}},
        {"on-ramp", "Running", 2.0, {-2.5, 0.3, 38.0}, {-1.5, 1.7, 46.0}},
        // Up on the platform, against the far wall.
        {"on-platform", "Running", 2.0, {-2.5, 1.99, 52.9}, {-1.5, 2.01, 53.1}},
    };
    for (const Expected& entry : expected) {
        SCOPED_TRACE(entry.snapshot);
        const engine::Value* snapshot = snapshots->Find(entry.snapshot);
        // Fatal, since the snapshot is dereferenced next; one missing name therefore ends the
        // whole test and not just its row.
        ASSERT_NE(snapshot, nullptr);
        const PlayerView view = ViewOf(*snapshot);
        EXPECT_EQ(view.state, entry.state);
        EXPECT_NEAR(view.height, entry.height, 1e-4);
        ASSERT_EQ(view.position.size(), 3u);
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_GE(view.position[axis], entry.low[axis]) << "axis " << axis;
            EXPECT_LE(view.position[axis], entry.high[axis]) << "axis " << axis;
        }
    }
    EXPECT_GT(ViewOf(*snapshots->Find("sprinting")).fieldOfView, 84.9) << "the sprint widens the view";
    // The sprint is over by this snapshot, so the view must have narrowed again.
    EXPECT_NEAR(ViewOf(*snapshots->Find("standing")).fieldOfView, 75.0, 1e-3);

    // At the end the player stands on the platform and has turned round (125 degrees per second for 86
    // frames) to look back down the course, 12.5 degrees down.
    const PlayerView end = ViewOf(dump);
    // The dump's top level is laid out like a snapshot, so ViewOf can read the closing state
    // straight from it.
    EXPECT_EQ(end.state, "Idle");
    EXPECT_NEAR(end.position[1], 2.0, 0.01);
    // The product is about 179.17 degrees, just short of a half turn.
    EXPECT_NEAR(end.eulerAngles[1], 125.0 * 86.0 / 60.0, 0.05);
    EXPECT_NEAR(end.cameraPitch, 12.5, 0.05);
}

} // namespace
} // namespace VeltraFPSRuntime::test
