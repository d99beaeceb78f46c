/*
 * Follows a touch on an on-screen button through to the flags that game code reads. Touches or
 * simulated clicks drive the button, a controller makes it available through the input facade, and
 * a probe component samples the facade during each frame. Sampling inside the frame matters
 * because the press and release flags are cleared when the frame ends. Long presses are polled
 * from the tests instead.
 */
#include "framework/input/mobile/ButtonHandler.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "framework/input/AInput.h"
#include "framework/input/mobile/MInput.h"
#include "framework/input/mobile/MInputHelper.h"
#include "framework/input/mobile/MobileInputController.h"
#include "tests/framework/input/mobile/TouchControlsFixture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace VeltraFPSRuntime::test {
namespace {

using engine::TouchPhase;
using engine::Vector2;

/// Reads the facade's "Fire" flags from inside the frame, as game code does in its frame hook.
class FireProbe final : public engine::Component {
public:
    bool down = false;
    bool held = false;
    bool up = false;

protected:
    // Keeps a copy of the flags as they stood during the update, so a test can compare them after
    // Step has returned.
    void OnUpdate() override {
        down = AInput::GetButtonDown("Fire");
        held = AInput::GetButton("Fire");
        up = AInput::GetButtonUp("Fire");
    }
};

class ButtonHandlerTest : public TouchControlsFixture {
protected:
    // One frame runs before the centre is measured, so the new objects have been through a full
    // frame before a touch is aimed at them.
    void SetUp() override {
        TouchControlsFixture::SetUp();
        engine::SceneObject* object = Mobile::MInputHelper::CreateButton("Fire", Vector2{200.0f, -100.0f});
        button = object->GetComponent<Mobile::ButtonHandler>();
        CreateObject("Input")->AddComponent<Mobile::MobileInputController>();
        probe = CreateObject("Probe")->AddComponent<FireProbe>();
        Step();
        centre = ScreenCentre(*object->GetComponent<engine::RectTransform>());
    }

    struct Flags {
        bool down;
        bool held;
        bool up;
    };

    /// What the frame hook saw during the last frame.
    Flags Facade() const { return {probe->down, probe->held, probe->up}; }

    // Compares flag by flag, so a failure shows which of the three differs.
    static void Expect(Flags actual, Flags expected) {
        EXPECT_EQ(actual.down, expected.down);
        EXPECT_EQ(actual.held, expected.held);
        EXPECT_EQ(actual.up, expected.up);
    }

    Mobile::ButtonHandler* button = nullptr;
    FireProbe* probe = nullptr;
    Vector2 centre{0.0f, 0.0f};
};

// Down lasts for the press frame only, while held is true from that same frame until the finger
// lifts. On the release frame held is already false and up is true, and one frame later all three
// are false.
TEST_F(ButtonHandlerTest, PressHoldAndReleaseLastTheirFrames) {
    Touch(0, TouchPhase::Began, centre);
    Step();
    Expect(Facade(), {true, true, false});
    Step();
    Expect(Facade(), {false, true, false});
    Step(5);
    Expect(Facade(), {false, true, false});
    Touch(0, TouchPhase::Ended, centre);
    Step();
    Expect(Facade(), {false, false, true});
    Step();
    Expect(Facade(), {false, false, false});
}

// Press and release arrive before the same update, so down and up are both true while held is
// false. The handler itself is then read after the step, when its flags must already be gone.
TEST_F(ButtonHandlerTest, ATapWithinOneFrameIsPressedAndReleasedButNotHeld) {
    engine::EventSystem::ClickByPath("Canvas/Fire");
    Step();
    Expect(Facade(), {true, false, true});
    EXPECT_FALSE(button->OnPressed()) << "cleared at the end of the frame";
    EXPECT_FALSE(button->OnReleased());
    Step();
    Expect(Facade(), {false, false, false});
}

// The finger slides off to a screen corner before lifting. The release must still reach the button
// that took the press, or it would stay held.
TEST_F(ButtonHandlerTest, AReleaseAwayFromTheButtonStillReleasesIt) {
    Touch(0, TouchPhase::Began, centre);
    Step();
    Touch(0, TouchPhase::Moved, Vector2{5.0f, 5.0f});
    Step();
    Touch(0, TouchPhase::Ended, Vector2{5.0f, 5.0f});
    Step();
    Expect(Facade(), {false, false, true});
}

TEST_F(ButtonHandlerTest, ALongPressCompletesAfterTheTimeSetBeforeThePress) {
    constexpr float kSeconds = 0.5f;
    EXPECT_FALSE(Mobile::MInput::GetButtonLongPress("Fire", kSeconds)) << "sets the time for the next press";
    Touch(0, TouchPhase::Began, centre);
    Step();
    int framesUntilLongPress = 0;
    for (int frame = 1; frame <= 60 && framesUntilLongPress == 0; ++frame) {
        Step();
        if (Mobile::MInput::GetButtonLongPress("Fire", kSeconds)) {
            // The press used one frame before the loop began, so loop frame 1 is the second frame
            // of the press.
            framesUntilLongPress = frame + 1;
        }
    }
    // The small subtraction keeps rounding from adding a frame when the division should come out
    // whole: with a frame of 1/60 second, a quotient of 30.000002 would otherwise round up to 31.
    const int expected = static_cast<int>(std::ceil(kSeconds / frameDelta - 1e-3f));
    EXPECT_NEAR(framesUntilLongPress, expected, 1) << "about half a second of frames";
    Step(2);
    EXPECT_FALSE(Mobile::MInput::GetButtonLongPress("Fire", kSeconds)) << "reported briefly, then cleared";
}

// The first call is made only to set the required time, so its result is ignored. Checking goes on
// for 60 frames after the release, to catch a timer that keeps running once the finger is up.
TEST_F(ButtonHandlerTest, AShortPressIsNoLongPress) {
    Mobile::MInput::GetButtonLongPress("Fire", 0.5f);
    Touch(0, TouchPhase::Began, centre);
    Step(10);
    Touch(0, TouchPhase::Ended, centre);
    for (int frame = 0; frame < 60; ++frame) {
        Step();
        EXPECT_FALSE(Mobile::MInput::GetButtonLongPress("Fire", 0.5f));
    }
}

// Fire is held throughout, so a true result here would mean that names are mixed up. Even a
// required time of zero does not make an unknown button count as long-pressed.
TEST_F(ButtonHandlerTest, UnknownButtonsReadFalse) {
    Touch(0, TouchPhase::Began, centre);
    Step();
    EXPECT_FALSE(AInput::GetButton("Jump"));
    EXPECT_FALSE(Mobile::MInput::GetButtonDown("Jump"));
    EXPECT_FALSE(Mobile::MInput::GetButtonLongPress("Jump", 0.0f));
}

} // namespace
} // namespace VeltraFPSRuntime::test
