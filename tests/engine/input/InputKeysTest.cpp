/*
 * Checks the per-frame view of keys, mouse buttons and named buttons, and the lookup between key
 * names and numbers. SetKeyState only records a change; the next Step latches it, and from then
 * until the following Step the held, down and up queries describe that one frame. Read gathers the
 * three answers and ExpectFrame compares them with a expected KeyFrame. The key name test needs no
 * engine, so it runs without the scene fixture.
 */
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "tests/support/SceneFixture.h"

#include <gtest/gtest.h>

#include <string>

namespace engine::test::input {
namespace {

using InputKeys = veltra::test::SceneFixture;

// Filled by position as {held, down, up}, both in Read and in the expectations, so the field order
// must not change.
struct KeyFrame {
    bool held;
    bool down;
    bool up;
};

KeyFrame Read(KeyCode key) {
    return {Input::GetKey(key), Input::GetKeyDown(key), Input::GetKeyUp(key)};
}

void ExpectFrame(KeyCode key, KeyFrame expected, const std::string& when) {
    // The trace adds the moment to each failure message, because the EXPECT lines below are shared
    // by many calls.
    SCOPED_TRACE(when);
    const KeyFrame actual = Read(key);
    EXPECT_EQ(actual.held, expected.held);
    EXPECT_EQ(actual.down, expected.down);
    EXPECT_EQ(actual.up, expected.up);
}

TEST_F(InputKeys, ScriptedPressIsDownForExactlyOneFrame) {
    Input::SetKeyState(KeyCode::W, true);
    ExpectFrame(KeyCode::W, {false, false, false}, "before the latch nothing is seen");
    Step();
    ExpectFrame(KeyCode::W, {true, true, false}, "first frame");
    Step();
    ExpectFrame(KeyCode::W, {true, false, false}, "second frame");
    Step(10);
    ExpectFrame(KeyCode::W, {true, false, false}, "still held");
    Input::SetKeyState(KeyCode::W, false);
    Step();
    ExpectFrame(KeyCode::W, {false, false, true}, "release frame");
    Step();
    ExpectFrame(KeyCode::W, {false, false, false}, "after release");
}

// Down and up report changes since the last latch, not a difference between two held states. Held
// is false before and after this tap, so comparing those alone would lose it.
TEST_F(InputKeys, PressAndReleaseBetweenTwoFramesIsDownAndUpInOneFrame) {
    Input::SetKeyState(KeyCode::Space, true);
    Input::SetKeyState(KeyCode::Space, false);
    Step();
    ExpectFrame(KeyCode::Space, {false, true, true}, "tap frame");
    Step();
    ExpectFrame(KeyCode::Space, {false, false, false}, "next frame");
}

TEST_F(InputKeys, RepeatedStateIsNotANewPress) {
    Input::SetKeyState(KeyCode::E, true);
    Step();
    Input::SetKeyState(KeyCode::E, true);
    Step();
    ExpectFrame(KeyCode::E, {true, false, false}, "second identical report");
}

TEST_F(InputKeys, MouseButtonsAreTheMouseKeys) {
    Input::SetKeyState(KeyCode::Mouse1, true);
    Step();
    EXPECT_TRUE(Input::GetMouseButton(1));
    EXPECT_TRUE(Input::GetMouseButtonDown(1));
    EXPECT_FALSE(Input::GetMouseButton(0));
    EXPECT_FALSE(Input::GetMouseButton(99)) << "an out-of-range button reads released";
}

TEST_F(InputKeys, NamedButtonsFollowTheirKeys) {
    struct Case {
        const char* button;
        KeyCode key;
    };

    const Case cases[] = {
        {"Jump", KeyCode::Space},           {"Fire1", KeyCode::Mouse0},  {"Fire1", KeyCode::LeftControl},
        {"Fire2", KeyCode::Mouse1},         {"Submit", KeyCode::Return}, {"Cancel", KeyCode::Escape},
        {"Jump", KeyCode::JoystickButton3},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(std::string(test.button) + " by " + std::string(KeyCodeName(test.key)));
        Input::SetKeyState(test.key, true);
        Step();
        EXPECT_TRUE(Input::GetButtonDown(test.button));
        EXPECT_TRUE(Input::GetButton(test.button));
        Step();
        EXPECT_FALSE(Input::GetButtonDown(test.button));
        EXPECT_TRUE(Input::GetButton(test.button));
        // Some names appear twice with different keys, such as Fire1 with Mouse0 and LeftControl.
        // Releasing the key in each pass lets the next one see a fresh press.
        Input::SetKeyState(test.key, false);
        Step();
        EXPECT_TRUE(Input::GetButtonUp(test.button));
        EXPECT_FALSE(Input::GetButton(test.button));
    }
}

TEST_F(InputKeys, NegativeButtonsDoNotPressTheNamedButton) {
    Input::SetKeyState(KeyCode::A, true);
    Step();
    EXPECT_FALSE(Input::GetButton("Horizontal"));
    Input::SetKeyState(KeyCode::D, true);
    Step();
    // A is still held here, so the named button follows its positive key and not the sum of both
    // directions.
    EXPECT_TRUE(Input::GetButton("Horizontal"));
}

TEST_F(InputKeys, UnknownNamesReadNeutralAndAreReportedOnce) {
    Step();
    EXPECT_FALSE(Input::GetButton("Teleport"));
    EXPECT_FALSE(Input::GetButtonDown("Teleport"));
    EXPECT_EQ(Input::GetAxis("Warp"), 0.0f);
    EXPECT_EQ(Input::GetAxisRaw("Warp"), 0.0f);
    int buttonWarnings = 0;
    int axisWarnings = 0;
    for (const LogLine& line : Log::Captured()) {
        buttonWarnings += line.text == "Input button 'Teleport' is not set up" ? 1 : 0;
        axisWarnings += line.text == "Input axis 'Warp' is not set up" ? 1 : 0;
    }
    // Two queries used each unknown name, yet one line is expected: GetButton shares its report
    // with GetButtonDown, and GetAxis with GetAxisRaw.
    EXPECT_EQ(buttonWarnings, 1);
    EXPECT_EQ(axisWarnings, 1);
}

TEST(KeyCodeTable, NamesAndNumbersRoundTrip) {
    struct Case {
        const char* name;
        int number;
    };

    const Case cases[] = {{"space", 32},
                          {"a", 97},
                          {"z", 122},
                          {"0", 48},
                          {"9", 57},
                          {"left shift", 304},
                          {"left ctrl", 306},
                          {"left alt", 308},
                          {"mouse 0", 323},
                          {"mouse 6", 329},
                          {"joystick button 0", 330},
                          {"joystick button 19", 349},
                          {"enter", 271}};
    // Each name must give its number and come back unchanged, and the number written as text must
    // find the same key. Names go before numbers: "9" is the key numbered 57, not the code 9.
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        const auto byName = KeyCodeFromName(test.name);
        ASSERT_TRUE(byName.has_value());
        EXPECT_EQ(static_cast<int>(*byName), test.number);
        EXPECT_EQ(KeyCodeName(*byName), test.name);
        const auto byNumber = KeyCodeFromName(std::to_string(test.number));
        ASSERT_TRUE(byNumber.has_value());
        EXPECT_EQ(*byNumber, *byName);
    }
    EXPECT_FALSE(KeyCodeFromName("hyper").has_value());
    // Being a number is not enough; it must also belong to a key.
    EXPECT_FALSE(KeyCodeFromName("999").has_value());
}

} // namespace
} // namespace engine::test::input
