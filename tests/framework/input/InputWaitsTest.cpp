/*
 * Checks on which frame a coroutine waiting for a key, a mapped button or an action goes on. Each
 * case starts a routine on a host component, plays a fixed press and release script one frame at a
 * time, and compares the frame on which the routine finished. Names such as Jump reach their keys
 * through the mapping given to the input controller during set-up.
 */
#include "framework/input/InputWaits.h"

#include "engine/input/Input.h"
#include "framework/input/DefaultInputController.h"
#include "framework/input/DefaultInputMapping.h"
#include "tests/support/SceneFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace VeltraFPSRuntime::test {
namespace {

using engine::KeyCode;

// Both pointers are used after the coroutine resumes, so the wait and the flag must outlive the
// routine or the routine must be stopped first.
engine::Routine AwaitThenMark(VeltraYieldInstruction* wait, bool* finished) {
    co_await *wait;
    *finished = true;
}

class InputWaitsTest : public veltra::test::SceneFixture {
protected:
    // The base fixture is set up before any object is created. The controller gets the fixture's
    // own mapping, which still holds the standard table, so Jump means Space and Grab means F.
    void SetUp() override {
        SceneFixture::SetUp();
        host = CreateObject("Host")->AddComponent<engine::Component>();
        auto* controller = CreateObject("Input")->AddComponent<DefaultInputController>();
        controller->SetDefaultInputMapping(&mapping);
    }

    /// Runs a routine waiting on `wait`: presses `key` after two frames, releases it two frames later,
    /// and answers the frame (1-based, counted from the press) on which the routine went on; 0 if never.
    int FrameItEnds(VeltraYieldInstruction& wait, KeyCode key) {
        bool finished = false;
        EXPECT_TRUE(host->StartRoutine(AwaitThenMark(&wait, &finished)));
        Step(2);
        EXPECT_FALSE(finished) << "nothing pressed yet";
        // The key state is set before each step so that this frame already sees it. The key is
        // down on frames 1 and 2 and up from frame 3, which is why release cases expect 3; the
        // remaining frames give a late or wrong wake-up time to show.
        for (int frame = 1; frame <= 6; ++frame) {
            engine::Input::SetKeyState(key, frame <= 2);
            Step();
            if (finished) {
                return frame;
            }
        }
        return 0;
    }

    DefaultInputMapping mapping;
    engine::Component* host = nullptr;
};

TEST_F(InputWaitsTest, EachWaitEndsOnTheFrameOfItsEvent) {
    struct Case {
        const char* name;
        // A factory, so each wait is built just before its routine starts and no state carries
        // over from another case.
        std::function<std::unique_ptr<VeltraYieldInstruction>()> make;
        KeyCode key;
        int frame;
    };

    const Case cases[] = {
        {"key pressed", [] { return std::make_unique<WaitForKeyCode>(KeyCode::R, InputEvent::Pressed); },
         KeyCode::R, 1},
        {"key held", [] { return std::make_unique<WaitForKeyCode>(KeyCode::R, InputEvent::Hold); },
         KeyCode::R, 1},
        {"key released", [] { return std::make_unique<WaitForKeyCode>(KeyCode::R, InputEvent::Released); },
         KeyCode::R, 3},
        {"button pressed", [] { return std::make_unique<WaitForButton>("Jump", InputEvent::Pressed); },
         KeyCode::Space, 1},
        {"button released", [] { return std::make_unique<WaitForButton>("Jump", InputEvent::Released); },
         KeyCode::Space, 3},
        {"action pressed", [] { return std::make_unique<WaitForAInput>("Reload", InputEvent::Pressed); },
         KeyCode::R, 1},
        {"action released", [] { return std::make_unique<WaitForAInput>("Grab", InputEvent::Released); },
         KeyCode::F, 3},
        {"other key", [] { return std::make_unique<WaitForKeyCode>(KeyCode::T, InputEvent::Pressed); },
         KeyCode::R, 0},
        {"unknown event",
         [] { return std::make_unique<WaitForKeyCode>(KeyCode::R, static_cast<InputEvent>(7)); }, KeyCode::R,
         0},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        const std::unique_ptr<VeltraYieldInstruction> wait = test.make();
        EXPECT_EQ(FrameItEnds(*wait, test.key), test.frame);
        // A wait that never ended still points at the flag local to FrameItEnds, so its routine
        // must be stopped before another frame runs. The reset matters too: a case ending on frame
        // 1 leaves its key down, and the next wait for R would then end during its idle frames.
        host->StopAllRoutines();
        engine::Input::ResetState();
        Step();
    }
}

} // namespace
} // namespace VeltraFPSRuntime::test
