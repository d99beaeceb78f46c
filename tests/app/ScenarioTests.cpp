/*
 * Runs two demo scenes through the real runner and checks the component fields in the dump it
 * leaves. RunHeadless supplies the common arguments and each test adds its scene, frame count and,
 * where input is needed, a script file. Component lookups return pointers into the dump, so the
 * dump stays in a local for the whole test.
 */
#include "tests/support/DumpedRun.h"
#include "tests/support/TestEngine.h"

#include <gtest/gtest.h>

namespace {

/// Runs the real `veltra` runner headless in this process and reads back its dump.
engine::Value RunHeadless(const std::vector<std::string>& extra) {
    const auto dataDir = veltra::test::MakeTempDir("veltra-scenario");
    const auto dumpFile = dataDir / "dump.json";
    std::vector<std::string> arguments = {"--headless", "--data-dir", dataDir.string(), "--dump",
                                          dumpFile.string()};
    // The caller's arguments follow the common ones, so a test can add options but need not repeat
    // the dump path.
    arguments.insert(arguments.end(), extra.begin(), extra.end());
    engine::Value dump = veltra::test::RunAndReadDump(arguments, dumpFile);
    std::filesystem::remove_all(dataDir);
    return dump;
}

using veltra::test::DumpedFields;

TEST(Scenario, TheDemoSceneRunsItsRoutineAndItsEventBinding) {
    const engine::Value dump = RunHeadless({"--scene", "Demo", "--frames", "120"});
    EXPECT_EQ(dump.Find("frame")->AsInt(), 120);
    EXPECT_EQ(dump.Find("scene")->AsString(), "Demo");
    const engine::Value* ticker = DumpedFields(dump, "Ticker", "DemoTicker");
    const engine::Value* receiver = DumpedFields(dump, "Receiver", "DemoReceiver");
    ASSERT_NE(ticker, nullptr);
    ASSERT_NE(receiver, nullptr);
    // Ticks every 0.5 s of the 2 s run; the binding fired once, with the tick count as its argument.
    EXPECT_EQ(ticker->Find("ticks")->AsInt(), 3);
    EXPECT_TRUE(ticker->Find("reached")->AsBool());
    EXPECT_EQ(receiver->Find("received")->AsInt(), 3);
    EXPECT_EQ(receiver->Find("calls")->AsInt(), 1);
}

TEST(Scenario, ADragOnTheLeftJoystickMovesTheCharacterAxisAndAClickPressesTheButton) {
    // Building the path from the source directory keeps the test independent of the working
    // directory.
    const std::string script = std::string(VELTRA_SOURCE_DIR) + "/tests/scenarios/joystick-drag.json";
    const engine::Value dump = RunHeadless({"--scene", "RenderDemo", "--frames", "24", "--script", script});
    const engine::Value* snapshots = dump.Find("snapshots");
    ASSERT_NE(snapshots, nullptr);
    // The snapshot name has to match the one given in the script file.
    const engine::Value* dragging = DumpedFields(*snapshots->Find("dragging"), "Canvas/Readout", "Text");
    const engine::Value* released = DumpedFields(dump, "Canvas/Readout", "Text");
    ASSERT_NE(dragging, nullptr);
    ASSERT_NE(released, nullptr);
    // "Move <horizontal> <vertical> ...": the vertical axis follows the upward drag.
    float horizontal = 0.0f;
    float vertical = 0.0f;
    // Both numbers must be parsed. Otherwise the variables would keep their initial zeros, and the
    // horizontal check would pass without having read anything.
    ASSERT_EQ(std::sscanf(dragging->Find("text")->AsString().c_str(), "Move %f %f", &horizontal, &vertical),
              2);
    EXPECT_NEAR(horizontal, 0.0f, 0.05f);
    EXPECT_GT(vertical, 0.5f);
    ASSERT_EQ(std::sscanf(released->Find("text")->AsString().c_str(), "Move %f %f", &horizontal, &vertical),
              2);
    EXPECT_NEAR(vertical, 0.0f, 0.05f) << "the stick springs back when the finger lifts";
    const engine::Value* demo = DumpedFields(dump, "Controls", "ControlsDemo");
    ASSERT_NE(demo, nullptr);
    // One click in the script gives exactly one press.
    EXPECT_EQ(demo->Find("spins")->AsInt(), 1);
}

} // namespace
