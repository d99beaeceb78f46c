/*
 * Tests the static input front end, which passes each query to whichever controller the scene
 * holds. A stub controller with fixed answers stands in for real devices, so the returned value
 * shows both who answered and which method was used. The front end keeps hold of the controller it
 * found, so the later tests destroy that object, step the scene and query again, checking that it
 * looks for a replacement and reads neutral while there is none.
 */
#include "framework/input/AInput.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "framework/input/InputController.h"
#include "tests/support/SceneFixture.h"

#include <gtest/gtest.h>

#include <string>

namespace VeltraFPSRuntime::test {
namespace {

/// Answers every query with its own fixed values, so a test can tell which controller answered.
class FixedController final : public InputController {
public:
    float value = 0.0f;
    bool pressed = false;

    float GetAxis(std::string_view) override { return value; }

    // The sign is flipped so that a raw query wrongly sent to GetAxis gives a different number.
    float GetAxisRaw(std::string_view) override { return -value; }

    bool GetButtonDown(std::string_view) override { return pressed; }

    bool GetButton(std::string_view) override { return pressed; }

    // The opposite of the other two button answers, so a mix-up with them is noticed.
    bool GetButtonUp(std::string_view) override { return !pressed; }
};

class AInputTest : public veltra::test::SceneFixture {
protected:
    FixedController* AddController(const std::string& name, float value) {
        auto* controller = CreateObject(name)->AddComponent<FixedController>();
        controller->value = value;
        return controller;
    }

    // Counts warnings that begin with the given text. Searching backwards from position 0 can
    // match only at the very start of the line.
    static int Warnings(const std::string& start) {
        int count = 0;
        for (const engine::LogLine& line : engine::Log::Captured()) {
            count += line.level == engine::LogLevel::Warning && line.text.rfind(start, 0) == 0 ? 1 : 0;
        }
        return count;
    }
};

TEST_F(AInputTest, ForwardsEveryQueryToTheSceneController) {
    FixedController* controller = AddController("Input", 0.75f);
    controller->pressed = true;
    EXPECT_EQ(AInput::GetInputController(), controller);
    EXPECT_EQ(AInput::GetAxis("Character Vertical"), 0.75f);
    EXPECT_EQ(AInput::GetAxisRaw("Character Vertical"), -0.75f);
    EXPECT_TRUE(AInput::GetButtonDown("Fire"));
    EXPECT_TRUE(AInput::GetButton("Fire"));
    EXPECT_FALSE(AInput::GetButtonUp("Fire"));
}

TEST_F(AInputTest, FindsANewControllerAfterTheHeldOneIsDestroyed) {
    FixedController* first = AddController("First", 0.25f);
    ASSERT_EQ(AInput::GetAxis("Character Vertical"), 0.25f);
    // Destruction is deferred, so the held controller keeps answering for the rest of this frame.
    // Only the Step below removes it.
    engine::Destroy(&first->GetSceneObject());
    EXPECT_EQ(AInput::GetAxis("Character Vertical"), 0.25f) << "still live until the end of the frame";
    Step();
    FixedController* second = AddController("Second", 0.5f);
    EXPECT_EQ(AInput::GetAxis("Character Vertical"), 0.5f);
    EXPECT_EQ(AInput::GetInputController(), second);
}

TEST_F(AInputTest, WithoutAControllerReadsNeutralAndSaysSoOnce) {
    FixedController* only = AddController("Only", 1.0f);
    ASSERT_EQ(AInput::GetAxis("Camera Vertical"), 1.0f);
    engine::Destroy(&only->GetSceneObject());
    Step();
    // Cleared after the controller is gone and before the first failing query, so the count covers
    // just the queries below.
    engine::Log::ClearCapture();
    // Six queries over three frames must give one warning in total, or a scene without a
    // controller would flood the log.
    for (int query = 0; query < 3; ++query) {
        EXPECT_EQ(AInput::GetAxis("Camera Vertical"), 0.0f);
        EXPECT_FALSE(AInput::GetButton("Fire"));
        Step();
    }
    EXPECT_EQ(Warnings("AInput: no input controller"), 1);
    // Having failed before must not stop the search, since a controller may appear at any time.
    AddController("Late", 0.125f);
    EXPECT_EQ(AInput::GetAxis("Camera Vertical"), 0.125f) << "a controller added later is found";
}

} // namespace
} // namespace VeltraFPSRuntime::test
