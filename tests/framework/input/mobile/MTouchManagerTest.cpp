/*
 * Drives scripted touches through whole frames and checks what the touch manager makes of them:
 * look values from fingers away from the interface, and swipe directions. The set-up puts one
 * joystick in the scene as the interface to hit, and a MobileInputController, with which AInput's
 * camera axes are expected to return the look values. A touch is scripted first and seen in the
 * following Step, so each expectation describes the last frame run.
 */
#include "framework/input/mobile/MTouchManager.h"

#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/ui/EventSystem.h"
#include "framework/input/AInput.h"
#include "framework/input/mobile/JoystickHandler.h"
#include "framework/input/mobile/MInputHelper.h"
#include "framework/input/mobile/MTouch.h"
#include "framework/input/mobile/MobileInputController.h"
#include "tests/framework/input/mobile/TouchControlsFixture.h"

#include <gtest/gtest.h>

namespace VeltraFPSRuntime::test {
namespace {

using engine::TouchPhase;
using engine::Vector2;
using Mobile::MTouch;
using Mobile::SwipeDirection;

class MTouchManagerTest : public TouchControlsFixture {
protected:
    void SetUp() override {
        TouchControlsFixture::SetUp();
        joystick = MakeJoystick("Left", "Character Vertical", "Character Horizontal");
        CreateObject("Input")->AddComponent<Mobile::MobileInputController>();
        manager = MTouch::TouchManagerInstance();
        ASSERT_NE(manager, nullptr);
        // Gives the controller and the manager a frame before a test scripts its first touch.
        Step();
    }

    Mobile::JoystickHandler* joystick = nullptr;
    Mobile::MTouchManager* manager = nullptr;
    /// Far from every control.
    const Vector2 open{1000.0f, 400.0f};
};

TEST_F(MTouchManagerTest, MovementAwayFromTheInterfaceLooks) {
    Touch(0, TouchPhase::Began, open);
    Step();
    // The 30 pixels to the right exceed the limit and become 1, while the -0.5 lies within it and
    // passes unchanged.
    Touch(0, TouchPhase::Moved, open + Vector2{30.0f, -0.5f});
    Step();
    EXPECT_FALSE(engine::EventSystem::IsPointerOverGameObject(0));
    EXPECT_EQ(MTouch::GetHorizontal(), 1.0f) << "a frame's movement clamped to one";
    EXPECT_EQ(MTouch::GetVertical(), -0.5f);
    EXPECT_EQ(MTouch::GetDirection(), (Vector2{1.0f, -0.5f}));
    EXPECT_EQ(AInput::GetAxis("Camera Horizontal"), 1.0f);
    EXPECT_EQ(AInput::GetAxis("Camera Vertical"), -0.5f);
    EXPECT_EQ(AInput::GetAxisRaw("Camera Vertical"), 0.0f) << "-0.5 rounds up to 0";
    EXPECT_EQ(AInput::GetAxisRaw("Camera Horizontal"), 1.0f);
    // Nothing is scripted for this frame, so the finger stays down with no movement and the look
    // drops to 0 instead of repeating the last value.
    Step();
    EXPECT_EQ(MTouch::GetHorizontal(), 0.0f) << "a finger held still does not look";
}

TEST_F(MTouchManagerTest, RawLookValuesRoundUp) {
    Touch(0, TouchPhase::Began, open);
    Step();
    // A quarter of a pixel passes as it is in the plain value, but the raw one takes the next
    // whole number up: 0.25 becomes 1.
    Touch(0, TouchPhase::Moved, open + Vector2{0.25f, 0.0f});
    Step();
    EXPECT_EQ(MTouch::GetHorizontal(), 0.25f);
    EXPECT_EQ(MTouch::GetHorizontalRaw(), 1.0f);
}

TEST_F(MTouchManagerTest, ASingleTouchOnAControlResetsTheLook) {
    Touch(1, TouchPhase::Began, open);
    Step();
    Touch(1, TouchPhase::Moved, open + Vector2{5.0f, 5.0f});
    Step();
    ASSERT_EQ(MTouch::GetVertical(), 1.0f);
    // The finger lifts where it stopped and two frames pass, so that finger 0 is the one touch
    // present when it lands on the ring.
    Touch(1, TouchPhase::Ended, open + Vector2{5.0f, 5.0f});
    Step(2);
    const Vector2 ring = RingCentre(*joystick);
    Touch(0, TouchPhase::Began, ring);
    Step();
    // Away from the interface 20 pixels would read as 1 on both axes; begun on the ring, the same
    // movement leaves both at 0.
    Touch(0, TouchPhase::Moved, ring + Vector2{20.0f, 20.0f});
    Step();
    EXPECT_TRUE(engine::EventSystem::IsPointerOverGameObject(0));
    EXPECT_EQ(MTouch::GetVertical(), 0.0f);
    EXPECT_EQ(MTouch::GetHorizontal(), 0.0f);
    EXPECT_EQ(manager->GetSwipeDirection(), SwipeDirection::None);
}

TEST_F(MTouchManagerTest, TheLookFingerIsReadBesideAJoystickFinger) {
    const Vector2 ring = RingCentre(*joystick);
    Touch(0, TouchPhase::Began, ring);
    Touch(1, TouchPhase::Began, open);
    Step();
    // The fingers move along different axes so that a mix-up would show: 30 pixels right belong to
    // the joystick, and finger 1's 3 pixels down become a look of -1.
    Touch(0, TouchPhase::Moved, ring + Vector2{30.0f, 0.0f});
    Touch(1, TouchPhase::Moved, open + Vector2{0.0f, -3.0f});
    Step();
    EXPECT_EQ(MTouch::GetVertical(), -1.0f) << "the joystick finger is skipped";
    EXPECT_EQ(MTouch::GetHorizontal(), 0.0f);
    EXPECT_GT(joystick->GetHorizontal(), 0.0f);
}

TEST_F(MTouchManagerTest, SwipesAreMeasuredFromTheLastSwipe) {
    struct Case {
        const char* name;
        Vector2 move;
        SwipeDirection expected;
    };

    // The longer component gives the direction in these cases: (3, -40) is down and (30, 10) is
    // right. Along one axis 21 pixels are enough, while 15 along each are not, although that
    // diagonal is about 21.2 pixels long.
    const Case cases[] = {
        {"25 pixels up", {0.0f, 25.0f}, SwipeDirection::Up}, {"down", {3.0f, -40.0f}, SwipeDirection::Down},
        {"right", {30.0f, 10.0f}, SwipeDirection::Right},    {"left", {-21.0f, 0.0f}, SwipeDirection::Left},
        {"too short", {15.0f, 15.0f}, SwipeDirection::None},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        Touch(0, TouchPhase::Began, open);
        Step();
        Touch(0, TouchPhase::Moved, open + test.move);
        Step();
        EXPECT_EQ(manager->GetSwipeDirection(), test.expected);
        EXPECT_TRUE(MTouch::GetSwipe(test.expected));
        // Lift runs a frame and the next line another, so the finger is gone before the following
        // case puts it down again at the same place.
        Lift(0, open + test.move);
        Step();
    }
}

TEST_F(MTouchManagerTest, ASwipeCanWaitForTheRelease) {
    manager->DetectSwipeOnlyAfterRelease(true);
    Touch(0, TouchPhase::Began, open);
    Step();
    // Sixty pixels are far beyond what the other swipe test needs, so the None below comes from
    // the setting and not from a short movement.
    Touch(0, TouchPhase::Moved, open + Vector2{0.0f, 60.0f});
    Step();
    EXPECT_EQ(manager->GetSwipeDirection(), SwipeDirection::None);
    // The end comes at the position already reached, so the release itself brings out the swipe,
    // without further movement.
    Touch(0, TouchPhase::Ended, open + Vector2{0.0f, 60.0f});
    Step();
    EXPECT_EQ(manager->GetSwipeDirection(), SwipeDirection::Up);
}

TEST_F(MTouchManagerTest, TwoTouchesOnTheInterfaceKeepThePreviousValues) {
    const Vector2 ring = RingCentre(*joystick);
    Touch(0, TouchPhase::Began, ring);
    // Ten pixels from the centre is still on the ring, so fingers 0 and 1 both touch the interface
    // and finger 2 is left to look.
    Touch(1, TouchPhase::Began, ring + Vector2{10.0f, 0.0f});
    Touch(2, TouchPhase::Began, open);
    Step();
    Touch(2, TouchPhase::Moved, open + Vector2{-4.0f, 0.0f});
    Step();
    ASSERT_EQ(MTouch::GetHorizontal(), -1.0f);
    // From (-4, 0) to (-4, 2) is 2 pixels up in this frame: the vertical look clamps to 1 and the
    // horizontal one returns to 0.
    Touch(2, TouchPhase::Ended, open + Vector2{-4.0f, 2.0f});
    Step();
    ASSERT_EQ(MTouch::GetHorizontal(), 0.0f);
    ASSERT_EQ(MTouch::GetVertical(), 1.0f) << "the lifting finger's last movement";
    // Finger 2 is gone after this frame. A single touch on a control would reset the look, but
    // with two of them the old values stay.
    Step();
    ASSERT_EQ(engine::Input::TouchCount(), 2);
    EXPECT_EQ(MTouch::GetVertical(), 1.0f) << "both remaining touches are on the interface: unchanged";
}

} // namespace
} // namespace VeltraFPSRuntime::test
