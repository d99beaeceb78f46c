/*
 * Drives on-screen joysticks with simulated touches and checks the direction they report, where
 * ring and knob are drawn, and what the input facade passes on. Offsets are given in ring radii
 * and scaled to screen positions, so the expected values do not depend on the screen size. Most
 * tests share a fixture with a ready joystick, while the last two build their own to watch
 * creation and the first frame. A drag is normally followed by a lift, which must bring the stick
 * back to rest.
 */
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/RectTransform.h"
#include "framework/input/AInput.h"
#include "framework/input/mobile/JoystickHandler.h"
#include "framework/input/mobile/MInputHelper.h"
#include "framework/input/mobile/MobileInputController.h"
#include "tests/framework/input/mobile/TouchControlsFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace VeltraFPSRuntime::test {
namespace {

using engine::TouchPhase;
using engine::Vector2;
using Mobile::JoystickHandler;
using Mobile::JoystickMode;
using Mobile::JoystickOptions;

// Leaves room for rounding when positions are converted between the screen, the canvas and ring
// radii.
constexpr float kTolerance = 1e-3f;

/// A unit direction `degrees` clockwise from straight up.
Vector2 FromUp(float degrees) {
    // Sine goes to x and cosine to y because the angle starts at up and not at right: 0 degrees
    // gives (0, 1), 90 gives (1, 0), and -30 gives (-0.5, 0.866).
    const float radians = degrees * engine::kDeg2Rad;
    return Vector2{std::sin(radians), std::cos(radians)};
}

class JoystickTest : public TouchControlsFixture {
protected:
    // Centre and radius are measured from the ring itself and are in the same units as touch
    // positions. The fatal check stops a test from running with a tiny radius, which would
    // collapse every drag onto the centre.
    void SetUp() override {
        TouchControlsFixture::SetUp();
        joystick = MakeJoystick("Left", "Character Vertical", "Character Horizontal");
        centre = RingCentre(*joystick);
        radius = RingRadius(*joystick);
        ASSERT_GT(radius, 50.0f);
    }

    /// Drags from the ring's centre to `offset` ring radii away from it.
    void DragTo(Vector2 offset) { Drag(0, centre, centre + offset * radius); }

    JoystickHandler* joystick = nullptr;
    Vector2 centre{0.0f, 0.0f};
    float radius = 0.0f;
};

// A blocked axis is zeroed before the length is limited: with horizontal only, (-2, 1) becomes
// (-2, 0) and then -1, whereas limiting first would give about -0.89. The dead zone tests the
// length and does not rescale what lies beyond it, so (0.2, 0.1), of length 0.22, reads as zero
// under 0.25, while 0.3 stays 0.3.
TEST_F(JoystickTest, DragsGiveTheOffsetInRingRadiiClampedToUnitLength) {
    struct Case {
        const char* name;
        float deadZone;
        JoystickOptions options;
        Vector2 offset;
        Vector2 expected;
    };

    // The far drag to (3, 3) keeps its direction and is cut to length 1, about 0.707 on each axis.
    const Vector2 diagonal = glm::normalize(Vector2{1.0f, 1.0f});
    const Case cases[] = {
        {"half way right", 0.0f, JoystickOptions::Both, {0.5f, 0.0f}, {0.5f, 0.0f}},
        {"inside the ring", 0.0f, JoystickOptions::Both, {-0.3f, 0.4f}, {-0.3f, 0.4f}},
        {"twice the radius", 0.0f, JoystickOptions::Both, {0.0f, -2.0f}, {0.0f, -1.0f}},
        {"far diagonal", 0.0f, JoystickOptions::Both, {3.0f, 3.0f}, diagonal},
        {"inside the dead zone", 0.25f, JoystickOptions::Both, {0.2f, 0.1f}, {0.0f, 0.0f}},
        {"just past the dead zone", 0.25f, JoystickOptions::Both, {0.3f, 0.0f}, {0.3f, 0.0f}},
        {"vertical only", 0.0f, JoystickOptions::Vertical, {0.6f, 0.3f}, {0.0f, 0.3f}},
        {"vertical only, sideways", 0.0f, JoystickOptions::Vertical, {0.9f, 0.0f}, {0.0f, 0.0f}},
        {"horizontal only", 0.0f, JoystickOptions::Horizontal, {0.6f, 0.3f}, {0.6f, 0.0f}},
        {"horizontal only, far", 0.0f, JoystickOptions::Horizontal, {-2.0f, 1.0f}, {-1.0f, 0.0f}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        joystick->SetDeadZone(test.deadZone);
        joystick->SetJoystickOptions(test.options);
        DragTo(test.offset);
        EXPECT_NEAR(joystick->GetHorizontal(), test.expected.x, kTolerance);
        EXPECT_NEAR(joystick->GetVertical(), test.expected.y, kTolerance);
        EXPECT_NEAR(joystick->GetAxis("Character Horizontal"), test.expected.x, kTolerance);
        EXPECT_NEAR(joystick->GetAxis("Character Vertical"), test.expected.y, kTolerance);
        const Vector2 knob = joystick->GetStrickTransform()->anchoredPosition;
        // The knob is placed in the ring's local units and not in screen pixels, hence a second
        // radius taken from the rect. For a ring 200 units wide and a stick range of 1, an input
        // of 0.5 puts the knob 50 units out.
        const float radiusUnits = joystick->GetBackgroundTransform()->GetRect().width * 0.5f;
        EXPECT_NEAR(knob.x, test.expected.x * radiusUnits * joystick->GetStickRange(), 1e-2f);
        EXPECT_NEAR(knob.y, test.expected.y * radiusUnits * joystick->GetStickRange(), 1e-2f);
        // Lifting also returns the stick to rest before the next case changes the settings. Rest
        // is exactly zero, so these checks need no tolerance.
        Lift(0, centre + test.offset * radius);
        EXPECT_EQ(joystick->GetDirection(), (Vector2{0.0f, 0.0f})) << "release centres the stick";
        EXPECT_EQ(joystick->GetStrickTransform()->anchoredPosition, (Vector2{0.0f, 0.0f}));
    }
}

// Only a press is sent, with no movement after it, so the handler must work out a direction from
// the press position alone.
TEST_F(JoystickTest, ThePressItselfSetsTheInputBeforeAnyDrag) {
    Touch(0, TouchPhase::Began, centre + Vector2{0.5f, 0.5f} * radius);
    Step();
    EXPECT_NEAR(joystick->GetHorizontal(), 0.5f, kTolerance);
    EXPECT_NEAR(joystick->GetVertical(), 0.5f, kTolerance);
}

// A full drag still reports 1 while the knob stops at half the radius, so the range affects the
// picture and not the input.
TEST_F(JoystickTest, StickRangeScalesOnlyTheKnob) {
    joystick->SetStickRange(-0.5f);
    EXPECT_EQ(joystick->GetStickRange(), 0.5f) << "stored as its absolute value";
    DragTo({1.0f, 0.0f});
    EXPECT_NEAR(joystick->GetHorizontal(), 1.0f, kTolerance);
    const float radiusUnits = joystick->GetBackgroundTransform()->GetRect().width * 0.5f;
    EXPECT_NEAR(joystick->GetStrickTransform()->anchoredPosition.x, radiusUnits * 0.5f, 1e-2f);
}

// Near an axis only that axis counts, and between axes both do. At 10 degrees x is about 0.14 and
// still snaps to 0, while at 30 degrees it is 0.4 and snaps to 1. The switch from one rule to the
// other lies somewhere between the angles listed, so the cases do not fix its exact place.
TEST_F(JoystickTest, RawValuesSnapByTheAngleFromStraightUp) {
    struct Case {
        float degrees;
        float vertical;
        float horizontal;
    };

    const Case cases[] = {
        {0.0f, 1.0f, 0.0f},    {10.0f, 1.0f, 0.0f},   {30.0f, 1.0f, 1.0f},     {60.0f, 1.0f, 1.0f},
        {80.0f, 0.0f, 1.0f},   {100.0f, 0.0f, 1.0f},  {120.0f, -1.0f, 1.0f},   {170.0f, -1.0f, 0.0f},
        {-30.0f, 1.0f, -1.0f}, {-80.0f, 0.0f, -1.0f}, {-150.0f, -1.0f, -1.0f},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(std::to_string(test.degrees) + " degrees");
        DragTo(FromUp(test.degrees) * 0.8f);
        EXPECT_EQ(joystick->GetVerticalRaw(), test.vertical);
        EXPECT_EQ(joystick->GetHorizontalRaw(), test.horizontal);
        EXPECT_EQ(joystick->GetAxisRaw("Character Vertical"), test.vertical);
        EXPECT_EQ(joystick->GetAxisRaw("Character Horizontal"), test.horizontal);
        EXPECT_EQ(joystick->GetAxisRaw("Camera Vertical"), 0.0f) << "a name the joystick does not carry";
        Lift(0, centre);
    }
}

// The same 10 degree drag gives 0 for x when both axes are live. With only x live, its small
// positive value of about 0.14 is enough for a full 1.
TEST_F(JoystickTest, SingleAxisOptionsSnapWithoutTheAngleRule) {
    joystick->SetJoystickOptions(JoystickOptions::Horizontal);
    DragTo(FromUp(10.0f) * 0.8f);
    EXPECT_EQ(joystick->GetHorizontalRaw(), 1.0f) << "10 degrees off up still counts when only x is live";
    EXPECT_EQ(joystick->GetVerticalRaw(), 0.0f);
}

// One ring goes through fixed, floating and back to fixed, so the test also shows that the
// designed position survives being moved by a floating press. The shifted start lies 50 pixels
// from the centre, still within the ring's radius.
TEST_F(JoystickTest, FixedRingsStayAndFloatingRingsComeToTheFinger) {
    const Vector2 designed = joystick->GetBackgroundTransform()->anchoredPosition;
    EXPECT_EQ(joystick->GetFixedPosition(), designed);
    const Vector2 away = centre + Vector2{40.0f, 30.0f};
    Drag(0, away, away + Vector2{10.0f, 0.0f});
    EXPECT_EQ(joystick->GetBackgroundTransform()->anchoredPosition, designed) << "fixed";
    Lift(0, away);

    joystick->SetJoystickMode(JoystickMode::Floating);
    engine::SceneObject& ring = joystick->GetBackgroundTransform()->GetSceneObject();
    EXPECT_FALSE(ring.ActiveSelf()) << "hidden until touched";
    Touch(0, TouchPhase::Began, away);
    Step();
    EXPECT_TRUE(ring.ActiveSelf());
    // Floating puts the ring's centre under the finger, so the press itself gives no direction.
    // Later movement is measured from this new centre, and half a radius to the right reads 0.5.
    const Vector2 ringCentre = RingCentre(*joystick);
    EXPECT_NEAR(ringCentre.x, away.x, 0.05f);
    EXPECT_NEAR(ringCentre.y, away.y, 0.05f);
    EXPECT_NEAR(glm::length(joystick->GetDirection()), 0.0f, kTolerance) << "the press lands on the centre";
    Touch(0, TouchPhase::Moved, away + Vector2{radius * 0.5f, 0.0f});
    Step();
    EXPECT_NEAR(joystick->GetHorizontal(), 0.5f, kTolerance);
    Lift(0, away);
    EXPECT_FALSE(ring.ActiveSelf()) << "hidden again on release";

    joystick->SetJoystickMode(JoystickMode::Fixed);
    EXPECT_TRUE(ring.ActiveSelf());
    EXPECT_EQ(joystick->GetBackgroundTransform()->anchoredPosition, designed) << "back at its designed place";
}

// With a threshold of 1, a finger 2.5 radii out is 1.5 too far, so the ring moves by 1.5 radii and
// the finger ends up on its rim with an input of 1. At 0.8 radii nothing moves. The negative
// threshold is stored as a positive one.
TEST_F(JoystickTest, DynamicRingsFollowAFingerBeyondTheThreshold) {
    joystick->SetJoystickMode(JoystickMode::Dynamic);
    joystick->SetMoveThreshold(-1.0f);
    EXPECT_EQ(joystick->GetMoveThreshold(), 1.0f);
    const Vector2 start = centre;
    Touch(0, TouchPhase::Began, start);
    Step();
    Touch(0, TouchPhase::Moved, start + Vector2{radius * 0.8f, 0.0f});
    Step();
    EXPECT_NEAR(RingCentre(*joystick).x, start.x, 0.05f) << "inside the threshold the ring stays";
    Touch(0, TouchPhase::Moved, start + Vector2{radius * 2.5f, 0.0f});
    Step();
    EXPECT_NEAR(joystick->GetHorizontal(), 1.0f, kTolerance);
    EXPECT_NEAR(RingCentre(*joystick).x, start.x + radius * 1.5f, 0.05f) << "dragged along by the excess";
    EXPECT_NEAR(RingCentre(*joystick).y, start.y, 0.05f);
}

// The value passes from the joystick through the mobile controller to the facade. The smooth
// reading keeps 0.6 while the raw one snaps to 1, and both axes are read by the names the joystick
// was built with.
TEST_F(JoystickTest, ALeftJoystickDragMovesTheCharacterThroughTheFacade) {
    CreateObject("Input")->AddComponent<Mobile::MobileInputController>();
    Step();
    EXPECT_EQ(AInput::GetAxis("Character Vertical"), 0.0f);
    DragTo({0.0f, 0.6f});
    EXPECT_NEAR(AInput::GetAxis("Character Vertical"), 0.6f, kTolerance);
    EXPECT_NEAR(AInput::GetAxis("Character Horizontal"), 0.0f, kTolerance);
    EXPECT_EQ(AInput::GetAxisRaw("Character Vertical"), 1.0f);
    Lift(0, centre);
    EXPECT_EQ(AInput::GetAxis("Character Vertical"), 0.0f);
}

// A drag that begins outside the touch area never belongs to the joystick, so the direction stays
// at exactly zero.
TEST_F(JoystickTest, TouchesOutsideTheTouchAreaDoNothing) {
    Drag(0, Vector2{1000.0f, 600.0f}, Vector2{1100.0f, 600.0f});
    EXPECT_EQ(joystick->GetDirection(), (Vector2{0.0f, 0.0f}));
}

using JoystickSetup = TouchControlsFixture;

// The error is logged as soon as the component is added, since the log is searched before any
// frame runs. The closing step has no expectation of its own; it runs one frame with a joystick
// that has no canvas.
TEST_F(JoystickSetup, AJoystickOutsideACanvasSaysSo) {
    auto* stray = CreateObject("Stray")->AddComponent<JoystickHandler>();
    EXPECT_EQ(stray->GetCanvas(), nullptr);
    bool reported = false;
    for (const engine::LogLine& line : engine::Log::Captured()) {
        reported = reported || (line.level == engine::LogLevel::Error &&
                                line.text == "The Joystick is not placed inside a canvas");
    }
    EXPECT_TRUE(reported);
    Step();
}

// Position and pivots are put out of place after creation but before the first step, so the
// correction must come from the joystick's own first frame and not from the helper that built it.
TEST_F(JoystickSetup, TheFirstFrameNormalisesSettingsAndCentresTheKnob) {
    engine::SceneObject* object = Mobile::MInputHelper::CreateJoystick("Left", "V", "H");
    auto* handler = object->GetComponent<JoystickHandler>();
    handler->GetStrickTransform()->anchoredPosition = Vector2{33.0f, 12.0f};
    handler->GetStrickTransform()->pivot = Vector2{0.0f, 1.0f};
    handler->GetBackgroundTransform()->pivot = Vector2{1.0f, 1.0f};
    handler->SetJoystickOptions(JoystickOptions::Both);
    Step();
    EXPECT_EQ(handler->GetStrickTransform()->anchoredPosition, (Vector2{0.0f, 0.0f}));
    EXPECT_EQ(handler->GetStrickTransform()->pivot, (Vector2{0.5f, 0.5f}));
    EXPECT_EQ(handler->GetStrickTransform()->anchorMin, (Vector2{0.5f, 0.5f}));
    EXPECT_EQ(handler->GetBackgroundTransform()->pivot, (Vector2{0.5f, 0.5f}));
}

} // namespace
} // namespace VeltraFPSRuntime::test
