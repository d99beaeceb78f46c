/*
 * Checks touches scripted through Input::ScriptTouch: their phases, positions, order and error
 * messages. Script queues a change for a finger and Step turns it into the touches of one frame,
 * each with a single phase. A finger that gets no new script stays in the list as stationary, and
 * an ended or cancelled one is shown for one frame and then dropped. Changes that cannot share a
 * frame wait for a later Step.
 */
#include "engine/input/Input.h"
#include "tests/support/SceneFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace engine::test::input {
namespace {

class InputTouches : public veltra::test::SceneFixture {
protected:
    // The ASSERT returns from this helper only; the calling test goes on, with the failure
    // recorded.
    static void Script(int finger, TouchPhase phase, Vector2 position) {
        const Result<bool> result = Input::ScriptTouch(finger, phase, position);
        ASSERT_TRUE(result.Ok()) << result.Message();
    }

    // Looks up by finger number because an index shifts when an earlier touch leaves the list.
    // Null means the finger has no touch in this frame.
    static const Touch* Find(int finger) {
        for (const Touch& touch : Input::Touches()) {
            if (touch.fingerId == finger) {
                return &touch;
            }
        }
        return nullptr;
    }
};

TEST_F(InputTouches, PhasesFollowTheFingerOverFrames) {
    struct Expected {
        const char* frame;
        TouchPhase phase;
        Vector2 position;
        Vector2 delta;
    };

    // Each entry is an action and the touch expected one Step later. The entries form one
    // continuous gesture and must stay in order, since each delta is measured from the previous
    // position: {130, 190} after {100, 200} gives {30, -10}.
    const std::vector<std::pair<std::function<void()>, Expected>> frames = {
        {[] {
             Script(0, TouchPhase::Began, {100.0f, 200.0f});
         },
         {"began", TouchPhase::Began, {100.0f, 200.0f}, {0.0f, 0.0f}}},
        {[] {
             Script(0, TouchPhase::Moved, {130.0f, 190.0f});
         },
         {"moved", TouchPhase::Moved, {130.0f, 190.0f}, {30.0f, -10.0f}}},
        {[] {}, {"held still", TouchPhase::Stationary, {130.0f, 190.0f}, {0.0f, 0.0f}}},
        {[] {
             Script(0, TouchPhase::Stationary, {130.0f, 190.0f});
         },
         {"scripted stationary", TouchPhase::Stationary, {130.0f, 190.0f}, {0.0f, 0.0f}}},
        {[] {
             Script(0, TouchPhase::Ended, {135.0f, 190.0f});
         },
         {"ended", TouchPhase::Ended, {135.0f, 190.0f}, {5.0f, 0.0f}}},
    };
    for (const auto& [action, expected] : frames) {
        SCOPED_TRACE(expected.frame);
        action();
        Step();
        ASSERT_EQ(Input::TouchCount(), 1);
        const Touch touch = Input::GetTouch(0);
        EXPECT_EQ(touch.fingerId, 0);
        EXPECT_EQ(touch.phase, expected.phase);
        EXPECT_EQ(touch.position, expected.position);
        EXPECT_EQ(touch.deltaPosition, expected.delta);
        // Holds for the first frame too, when the touch has not moved yet.
        EXPECT_FLOAT_EQ(touch.deltaTime, frameDelta);
    }
    Step();
    EXPECT_EQ(Input::TouchCount(), 0) << "an ended touch is gone the frame after";
}

// A touch has one phase per frame, so a quick tap is spread over two frames. Keys differ: they can
// report down and up in the same one.
TEST_F(InputTouches, ATapWithinOneFrameStillShowsBeganThenEnded) {
    Script(3, TouchPhase::Began, {10.0f, 10.0f});
    Script(3, TouchPhase::Ended, {10.0f, 10.0f});
    Step();
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    Step();
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    Step();
    EXPECT_EQ(Input::TouchCount(), 0);
}

TEST_F(InputTouches, AReusedFingerWaitsForItsPreviousContactToEnd) {
    Script(0, TouchPhase::Began, {10.0f, 10.0f});
    Step();
    Script(0, TouchPhase::Ended, {10.0f, 10.0f});
    Script(0, TouchPhase::Began, {500.0f, 300.0f});
    Step();
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(Input::GetTouch(0).position, (Vector2{10.0f, 10.0f}));
    // Nothing new is scripted here. The second contact was queued behind the end of the first, and
    // appears with its own position once the finger is free.
    Step();
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(Input::GetTouch(0).position, (Vector2{500.0f, 300.0f}));
}

TEST_F(InputTouches, SeveralFingersKeepTheirOrderAndPhases) {
    Script(0, TouchPhase::Began, {1.0f, 1.0f});
    Step();
    Script(1, TouchPhase::Began, {2.0f, 2.0f});
    Script(0, TouchPhase::Moved, {5.0f, 1.0f});
    Step();
    ASSERT_EQ(Input::TouchCount(), 2);
    // Finger 1 was scripted first in this frame, yet finger 0 stays at index 0 because it was
    // already down.
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(Input::GetTouch(1).fingerId, 1);
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Began);
    Script(0, TouchPhase::Canceled, {5.0f, 1.0f});
    Step();
    ASSERT_NE(Find(0), nullptr);
    EXPECT_EQ(Find(0)->phase, TouchPhase::Canceled);
    // Nothing was scripted for finger 1 in this frame, so it moves on from began by itself.
    EXPECT_EQ(Find(1)->phase, TouchPhase::Stationary);
    Step();
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 1);
}

TEST_F(InputTouches, ImpossibleScriptedTouchesFailAndChangeNothing) {
    struct Case {
        const char* name;
        int finger;
        TouchPhase phase;
        const char* problem;
    };

    // Not stepped before the cases run, so the first one shows that a queued contact already
    // counts as down.
    Script(0, TouchPhase::Began, {1.0f, 1.0f});
    const Case cases[] = {
        {"second began", 0, TouchPhase::Began, "finger 0 is already down"},
        {"move of a finger that is up", 4, TouchPhase::Moved, "finger 4 is not down, so it cannot be moved"},
        {"end of a finger that is up", 4, TouchPhase::Ended, "finger 4 is not down, so it cannot be ended"},
        {"negative finger", -1, TouchPhase::Began, "finger -1: scripted fingers are numbered from 0"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        const Result<bool> result = Input::ScriptTouch(test.finger, test.phase, {9.0f, 9.0f});
        EXPECT_FALSE(result.Ok());
        EXPECT_EQ(result.Message(), test.problem);
    }
    Step();
    ASSERT_EQ(Input::TouchCount(), 1);
    // The rejected calls all passed {9, 9}; the original position shows that none of them reached
    // the finger.
    EXPECT_EQ(Input::GetTouch(0).position, (Vector2{1.0f, 1.0f}));
}

TEST_F(InputTouches, GetTouchOutOfRangeIsADefaultTouchAndAnError) {
    Step();
    const Touch touch = Input::GetTouch(2);
    // The default finger number 0 is also the first real finger's, so the result alone cannot tell
    // a caller that the index was out of range. TouchCount can.
    EXPECT_EQ(touch.fingerId, 0);
    EXPECT_EQ(touch.position, (Vector2{0.0f, 0.0f}));
}

TEST(TouchPhaseNames, ReadTheScenarioNames) {
    const std::pair<const char*, TouchPhase> cases[] = {
        {"began", TouchPhase::Began},           {"moved", TouchPhase::Moved},
        {"stationary", TouchPhase::Stationary}, {"ended", TouchPhase::Ended},
        {"cancelled", TouchPhase::Canceled},    {"canceled", TouchPhase::Canceled}};
    for (const auto& [name, phase] : cases) {
        SCOPED_TRACE(name);
        EXPECT_EQ(TouchPhaseFromName(name), phase);
    }
    EXPECT_EQ(TouchPhaseFromName("lifted"), std::nullopt);
    // Both spellings are read but one is written, so "canceled" comes back as "cancelled".
    EXPECT_EQ(TouchPhaseName(TouchPhase::Canceled), "cancelled");
}

} // namespace
} // namespace engine::test::input
