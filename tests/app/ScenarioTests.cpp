#include "app/CommandLine.h"
#include "app/Runner.h"
#include "engine/data/Json.h"
#include "tests/support/TestEngine.h"

#include <gtest/gtest.h>

namespace {

/// Runs the real `veltra` runner headless in this process and reads back its dump.
engine::Value RunHeadless(const std::vector<std::string>& extra) {
    const auto dataDir = veltra::test::MakeTempDir("veltra-scenario");
    const auto dumpFile = dataDir / "dump.json";
    std::vector<std::string> arguments = {"--headless", "--data-dir", dataDir.string(), "--dump",
                                          dumpFile.string()};
    arguments.insert(arguments.end(), extra.begin(), extra.end());
    auto line = veltra::ParseCommandLine(arguments);
    EXPECT_TRUE(line) << line.Message();
    if (!line) {
        return {};
    }
    const std::filesystem::path previous = std::filesystem::current_path();
    // The runner reads assets/ relative to the working folder, as the game does.
    std::filesystem::current_path(std::filesystem::path(VELTRA_SOURCE_DIR));
    const int exitCode = veltra::Run(line.Value());
    std::filesystem::current_path(previous);
    EXPECT_EQ(exitCode, 0);
    auto dump = engine::ReadJsonFile(dumpFile, dumpFile.string());
    EXPECT_TRUE(dump) << dump.Message();
    std::filesystem::remove_all(dataDir);
    return dump ? dump.Value() : engine::Value();
}

const engine::Value* FindObject(const engine::Value& snapshot, std::string_view path) {
    if (const engine::Value* objects = snapshot.Find("objects")) {
        for (const engine::Value& object : objects->AsArray()) {
            if (object.Find("path")->AsString() == path) {
                return &object;
            }
        }
    }
    return nullptr;
}

const engine::Value* FindFields(const engine::Value& snapshot, std::string_view path, std::string_view type) {
    const engine::Value* object = FindObject(snapshot, path);
    if (object == nullptr) {
        return nullptr;
    }
    for (const engine::Value& component : object->Find("components")->AsArray()) {
        if (component.Find("type")->AsString() == type) {
            return component.Find("fields");
        }
    }
    return nullptr;
}

TEST(Scenario, TheDemoSceneRunsItsRoutineAndItsEventBinding) {
    const engine::Value dump = RunHeadless({"--scene", "Demo", "--frames", "120"});
    EXPECT_EQ(dump.Find("frame")->AsInt(), 120);
    EXPECT_EQ(dump.Find("scene")->AsString(), "Demo");
    const engine::Value* ticker = FindFields(dump, "Ticker", "DemoTicker");
    const engine::Value* receiver = FindFields(dump, "Receiver", "DemoReceiver");
    ASSERT_NE(ticker, nullptr);
    ASSERT_NE(receiver, nullptr);
    // Ticks every 0.5 s of the 2 s run; the binding fired once, with the tick count as its argument.
    EXPECT_EQ(ticker->Find("ticks")->AsInt(), 3);
    EXPECT_TRUE(ticker->Find("reached")->AsBool());
    EXPECT_EQ(receiver->Find("received")->AsInt(), 3);
    EXPECT_EQ(receiver->Find("calls")->AsInt(), 1);
}

TEST(Scenario, ADragOnTheLeftJoystickMovesTheCharacterAxisAndAClickPressesTheButton) {
    const std::string script = std::string(VELTRA_SOURCE_DIR) + "/tests/scenarios/joystick-drag.json";
    const engine::Value dump = RunHeadless({"--scene", "RenderDemo", "--frames", "24", "--script", script});
    const engine::Value* snapshots = dump.Find("snapshots");
    ASSERT_NE(snapshots, nullptr);
    const engine::Value* dragging = FindFields(*snapshots->Find("dragging"), "Canvas/Readout", "Text");
    const engine::Value* released = FindFields(dump, "Canvas/Readout", "Text");
    ASSERT_NE(dragging, nullptr);
    ASSERT_NE(released, nullptr);
    // "Move <horizontal> <vertical> ...": the vertical axis follows the upward drag.
    float horizontal = 0.0f;
    float vertical = 0.0f;
    ASSERT_EQ(std::sscanf(dragging->Find("text")->AsString().c_str(), "Move %f %f", &horizontal, &vertical),
              2);
    EXPECT_NEAR(horizontal, 0.0f, 0.05f);
    EXPECT_GT(vertical, 0.5f);
    ASSERT_EQ(std::sscanf(released->Find("text")->AsString().c_str(), "Move %f %f", &horizontal, &vertical),
              2);
    EXPECT_NEAR(vertical, 0.0f, 0.05f) << "the stick springs back when the finger lifts";
    const engine::Value* demo = FindFields(dump, "Controls", "ControlsDemo");
    ASSERT_NE(demo, nullptr);
    EXPECT_EQ(demo->Find("spins")->AsInt(), 1);
}

} // namespace
