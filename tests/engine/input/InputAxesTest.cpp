/*
 * Checks how held keys and scripted values turn into axis readings over frames. A test sets key or
 * axis state, calls Step so that the input system takes it in, then reads GetAxisRaw, which jumps
 * to its target, and GetAxis, which climbs at the entry's sensitivity and falls at its gravity.
 * The fixture converts those rates into expected frame counts and also measures the real ones.
 * SetAxisTable swaps the whole table, so such tests name their own axis.
 */
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "tests/support/SceneFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace engine::test::input {
namespace {

class InputAxes : public veltra::test::SceneFixture {
protected:
    /// The first table entry named `name` that buttons drive.
    static const InputAxis& ButtonEntry(const std::string& name) {
        for (const InputAxis& axis : Input::AxisTable()) {
            if (axis.name == name && axis.source == AxisSource::KeyOrMouseButton) {
                return axis;
            }
        }
        // ADD_FAILURE is used because the ASSERT macros need a function that returns void. The
        // static entry gives the returned reference something that outlives the call.
        ADD_FAILURE() << "no button entry " << name;
        static const InputAxis none;
        return none;
    }

    /// Frames a button axis needs to travel `distance` at `rate` units per second.
    int FramesFor(float distance, float rate) const {
        // With 1/60 s frames a rate of 7 gives 60 / 7 = 8.57, so 9 frames: the last partial step
        // still costs a whole one. The small subtraction stops a rounding error such as 20.00001
        // from becoming 21.
        return static_cast<int>(std::ceil(distance / (rate * frameDelta) - 1e-4f));
    }

    /// Steps until GetAxis(name) equals `target`; the number of frames it took (limit + 1 if never).
    int FramesUntil(const std::string& name, float target, int limit = 200) {
        for (int frame = 1; frame <= limit; ++frame) {
            Step();
            // Exact comparison on purpose: the ramp must land on its target, not a rounding error
            // beside it.
            if (Input::GetAxis(name) == target) {
                return frame;
            }
        }
        return limit + 1;
    }
};

TEST_F(InputAxes, ButtonAxesRampAtTheirSensitivityAndFallAtTheirGravity) {
    struct Case {
        const char* axis;
        KeyCode key;
        float sign;
    };

    const Case cases[] = {
        {"Horizontal", KeyCode::D, 1.0f},          {"Horizontal", KeyCode::A, -1.0f},
        {"Horizontal", KeyCode::RightArrow, 1.0f}, {"Vertical", KeyCode::W, 1.0f},
        {"Vertical", KeyCode::DownArrow, -1.0f},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(std::string(test.axis) + " by " + std::string(KeyCodeName(test.key)));
        const InputAxis& entry = ButtonEntry(test.axis);
        const int riseFrames = FramesFor(1.0f, entry.sensitivity);
        ASSERT_GT(riseFrames, 2);
        Input::SetKeyState(test.key, true);
        Step();
        EXPECT_EQ(Input::GetAxisRaw(test.axis), test.sign) << "raw jumps at once";
        EXPECT_NEAR(Input::GetAxis(test.axis), test.sign * entry.sensitivity * frameDelta, 1e-5f);
        // The Step above already used one frame of the ramp, hence the + 1. The fall below is
        // counted the same way.
        EXPECT_EQ(FramesUntil(test.axis, test.sign) + 1, riseFrames);
        Input::SetKeyState(test.key, false);
        Step();
        EXPECT_EQ(Input::GetAxisRaw(test.axis), 0.0f);
        EXPECT_EQ(FramesUntil(test.axis, 0.0f) + 1, FramesFor(1.0f, entry.gravity));
    }
}

// With 1/60 s frames the rates need 60, 40, 20, 12 and 9 frames. FramesUntil runs the first frame
// after each key change itself, so nothing is added here.
TEST_F(InputAxes, ButtonAxesReachFullScaleOnTheFrameTheirRateSays) {
    // Sums of float steps drift; the value still arrives on the frame the rate gives.
    for (const float sensitivity : {1.0f, 1.5f, 3.0f, 5.0f, 7.0f}) {
        SCOPED_TRACE("sensitivity " + std::to_string(sensitivity));
        InputAxis throttle;
        throttle.name = "Throttle";
        throttle.positiveButton = KeyCode::T;
        throttle.gravity = sensitivity;
        throttle.sensitivity = sensitivity;
        Input::SetAxisTable({throttle});
        Input::SetKeyState(KeyCode::T, true);
        EXPECT_EQ(FramesUntil("Throttle", 1.0f), FramesFor(1.0f, sensitivity));
        Input::SetKeyState(KeyCode::T, false);
        EXPECT_EQ(FramesUntil("Throttle", 0.0f), FramesFor(1.0f, sensitivity));
    }
}

TEST_F(InputAxes, SnapDropsToZeroWhenTheOppositeDirectionIsPressed) {
    const InputAxis& entry = ButtonEntry("Horizontal");
    ASSERT_TRUE(entry.snap);
    Input::SetKeyState(KeyCode::D, true);
    Step(5);
    ASSERT_GT(Input::GetAxis("Horizontal"), 0.0f);
    Input::SetKeyState(KeyCode::D, false);
    Input::SetKeyState(KeyCode::A, true);
    Step();
    // The new ramp starts from zero. At a sensitivity of 3, five frames reach 0.25; continuing
    // from there would read 0.2 after this step, while a snap reads -0.05.
    EXPECT_NEAR(Input::GetAxis("Horizontal"), -entry.sensitivity * frameDelta, 1e-5f);
}

TEST_F(InputAxes, OppositeButtonsCancel) {
    Input::SetKeyState(KeyCode::W, true);
    Input::SetKeyState(KeyCode::S, true);
    Step(3);
    EXPECT_EQ(Input::GetAxisRaw("Vertical"), 0.0f);
    EXPECT_EQ(Input::GetAxis("Vertical"), 0.0f);
}

TEST_F(InputAxes, SmoothingRunsOnUnscaledTime) {
    Time::SetTimeScale(0.0f);
    Input::SetKeyState(KeyCode::D, true);
    Step(3);
    EXPECT_GT(Input::GetAxis("Horizontal"), 0.0f) << "menus read axes while the game is paused";
    // The time scale is global, so it goes back to normal for whatever runs next.
    Time::SetTimeScale(1.0f);
}

TEST_F(InputAxes, ScriptedAxesHoldTheirRawValueUntilChanged) {
    Input::SetAxisState("Mouse X", 0.5f);
    Input::SetAxisState("Character Vertical", -0.25f);
    Step();
    EXPECT_EQ(Input::GetAxis("Mouse X"), 0.5f);
    EXPECT_EQ(Input::GetAxisRaw("Mouse X"), 0.5f);
    EXPECT_EQ(Input::GetAxis("Character Vertical"), -0.25f) << "a name outside the table";
    Step(30);
    EXPECT_EQ(Input::GetAxis("Mouse X"), 0.5f);
    Input::SetAxisState("Mouse X", 0.0f);
    Step();
    EXPECT_EQ(Input::GetAxis("Mouse X"), 0.0f);
}

TEST_F(InputAxes, TheStrongestSourceOfANameWins) {
    Input::SetAxisState("Horizontal", -0.3f);
    Input::SetKeyState(KeyCode::D, true);
    Step();
    EXPECT_EQ(Input::GetAxisRaw("Horizontal"), 1.0f);
    // Strength is magnitude, judged separately for raw and smoothed values. Raw compares 1.0 with
    // 0.3, so the key wins; one frame of ramp, 0.05 at a sensitivity of 3, is still weaker than
    // 0.3.
    EXPECT_EQ(Input::GetAxis("Horizontal"), -0.3f) << "the ramp is still below the held value";
}

TEST_F(InputAxes, ResetStateZeroesEverything) {
    Input::SetKeyState(KeyCode::D, true);
    Input::SetAxisState("Mouse Y", 1.0f);
    Step(10);
    Input::ResetState();
    // No Step comes between the reset and these reads, so the reset must take effect at once.
    EXPECT_EQ(Input::GetAxis("Horizontal"), 0.0f);
    EXPECT_EQ(Input::GetAxis("Mouse Y"), 0.0f);
    EXPECT_FALSE(Input::GetKey(KeyCode::D));
}

TEST_F(InputAxes, ACustomTableReplacesTheDefaults) {
    InputAxis thrust;
    thrust.name = "Thrust";
    thrust.positiveButton = KeyCode::T;
    thrust.gravity = 10.0f;
    thrust.sensitivity = 6.0f;
    Input::SetAxisTable({thrust});
    Input::SetKeyState(KeyCode::T, true);
    Step(5);
    // Five frames of 6 / 60 add up to 0.5, give or take float rounding.
    EXPECT_NEAR(Input::GetAxis("Thrust"), 0.5f, 1e-5f);
    EXPECT_TRUE(Input::GetButton("Thrust"));
    EXPECT_FALSE(Input::GetButton("Jump")) << "the default entries are gone";
}

} // namespace
} // namespace engine::test::input
