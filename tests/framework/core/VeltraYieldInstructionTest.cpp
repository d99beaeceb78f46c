/*
 * Follows a pausable wait through start, pause, resume, termination, completion and reset, as seen
 * by a coroutine that awaits it. The scripted wait and the subscribed callbacks write to one
 * shared log, so the checks cover the order between hooks and callbacks as well as their presence.
 * Starting the routine runs it up to its first suspension, and each later Step lets the wait
 * decide again whether to go on. The finished flag tells whether the coroutine got past the wait.
 */
#include "framework/core/VeltraYieldInstruction.h"

#include "tests/support/SceneFixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace VeltraFPSRuntime::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

/// Waits while `keepWaiting` is set, logging its hooks.
class ScriptedWait final : public VeltraYieldInstruction {
public:
    // Holds a reference to the caller's log, which must outlive this object.
    explicit ScriptedWait(std::vector<std::string>& events) : log(events) {}

    bool keepWaiting = true;

    bool Stopped() const { return IsStopped(); }

protected:
    void OnStarted() override { log.push_back("OnStarted"); }

    void OnPaused() override { log.push_back("OnPaused"); }

    void OnResumed() override { log.push_back("OnResumed"); }

    void OnTerminated() override { log.push_back("OnTerminated"); }

    void OnDone() override { log.push_back("OnDone"); }

    // True means keep waiting, and false ends the wait as done.
    bool Update() override { return keepWaiting; }

private:
    std::vector<std::string>& log;
};

// The coroutine frame copies only the pointers, so the wait and the flag must live until the
// routine ends.
engine::Routine AwaitThenMark(ScriptedWait* wait, bool* finished) {
    co_await *wait;
    *finished = true;
}

class VeltraYieldInstructionTest : public veltra::test::SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        host = CreateObject("Host")->AddComponent<engine::Component>();
    }

    /// Subscribes a logging callback named `name` to each of the four lists.
    void Subscribe(const std::string& name) {
        // The name is captured by value because the callback runs long after Subscribe has
        // returned and its parameter is gone.
        wait.OnStartedCallback().Add([this, name](VeltraYieldInstruction& sender) {
            EXPECT_EQ(&sender, &wait);
            log.push_back(name + " started");
        });
        wait.OnPausedCallback().Add(
            [this, name](VeltraYieldInstruction&) { log.push_back(name + " paused"); });
        wait.OnTerminatedCallback().Add(
            [this, name](VeltraYieldInstruction&) { log.push_back(name + " terminated"); });
        wait.OnDoneCallback().Add([this, name](VeltraYieldInstruction&) { log.push_back(name + " done"); });
    }

    void StartAwaiting() { ASSERT_TRUE(host->StartRoutine(AwaitThenMark(&wait, &finished))); }

    // Declared before the wait, so the log is built first and destroyed last, as the wait's
    // reference requires.
    std::vector<std::string> log;
    ScriptedWait wait{log};
    engine::Component* host = nullptr;
    bool finished = false;
};

TEST_F(VeltraYieldInstructionTest, StartsOnTheFirstStepAndEndsWhenItsConditionIsMet) {
    Subscribe("a");
    Subscribe("b");
    StartAwaiting();
    // No Step has run yet, so the start is raised while the routine is being started. The object's
    // own hook comes first, then the subscribers in the order they were added.
    EXPECT_THAT(log, ElementsAre("OnStarted", "a started", "b started"));
    EXPECT_TRUE(wait.IsExecuting());

    Step(3);
    EXPECT_FALSE(finished);
    wait.keepWaiting = false;
    Step();
    EXPECT_TRUE(finished);
    EXPECT_THAT(log, ElementsAre("OnStarted", "a started", "b started", "OnDone", "a done", "b done"));
    EXPECT_TRUE(wait.IsExecuting()) << "executing is never cleared";
}

TEST_F(VeltraYieldInstructionTest, PausedWaitKeepsWaitingUntilResumed) {
    Subscribe("a");
    StartAwaiting();
    wait.Pause();
    // The second Pause has no effect, which is why the log below holds a single pair of pause
    // entries.
    wait.Pause();
    EXPECT_TRUE(wait.IsPaused());
    wait.keepWaiting = false;
    Step(5);
    EXPECT_FALSE(finished) << "a paused wait goes on even with its condition met";

    wait.Resume();
    EXPECT_FALSE(wait.IsPaused());
    Step();
    EXPECT_TRUE(finished);
    // Resuming has a hook but no callback list, so no subscriber entry follows "OnResumed".
    EXPECT_THAT(
        log, ElementsAre("OnStarted", "a started", "OnPaused", "a paused", "OnResumed", "OnDone", "a done"));
}

TEST_F(VeltraYieldInstructionTest, PauseAndTerminateOnAWaitThatNeverRanDoNothing) {
    Subscribe("a");
    wait.Pause();
    wait.Terminate();
    EXPECT_THAT(log, IsEmpty());
    EXPECT_FALSE(wait.IsPaused());
    EXPECT_FALSE(wait.Stopped());
    EXPECT_FALSE(wait.IsExecuting());
}

TEST_F(VeltraYieldInstructionTest, TerminateEndsARunningWaitOnItsNextStep) {
    Subscribe("a");
    StartAwaiting();
    wait.Pause();
    // Terminating also lifts the pause. A wait left paused would go on for ever and the routine
    // would never see the stop.
    wait.Terminate();
    EXPECT_FALSE(wait.IsPaused());
    EXPECT_TRUE(wait.Stopped());
    EXPECT_FALSE(finished);

    // Terminate only marks the wait, and the coroutine goes on at this step. That path logs no
    // "OnDone", so an end by termination can be told from completion.
    Step();
    EXPECT_TRUE(finished);
    EXPECT_FALSE(wait.Stopped()) << "the step that ends the wait clears the stop";
    EXPECT_THAT(
        log, ElementsAre("OnStarted", "a started", "OnPaused", "a paused", "OnTerminated", "a terminated"));
}

TEST_F(VeltraYieldInstructionTest, ResetTerminatesAndDropsEverySubscriber) {
    Subscribe("a");
    StartAwaiting();
    // The subscribers hear of the termination before the lists are emptied, hence "a terminated"
    // in the log and four counts of zero.
    wait.Reset();
    EXPECT_THAT(log, ElementsAre("OnStarted", "a started", "OnTerminated", "a terminated"));
    EXPECT_EQ(wait.OnStartedCallback().Count(), 0);
    EXPECT_EQ(wait.OnPausedCallback().Count(), 0);
    EXPECT_EQ(wait.OnTerminatedCallback().Count(), 0);
    EXPECT_EQ(wait.OnDoneCallback().Count(), 0);
}

TEST_F(VeltraYieldInstructionTest, AWaitAlreadyDoneEndsTheNextWaitAtOnceThenRunsAgain) {
    wait.keepWaiting = false;
    StartAwaiting();
    EXPECT_TRUE(finished) << "a wait done on its first step does not wait";
    EXPECT_THAT(log, ElementsAre("OnStarted", "OnDone"));

    // Stopped by its end, the object ends the next wait on it at once and is then ready again.
    finished = false;
    wait.keepWaiting = true;
    // The stop left by the first wait ends this one without a Step, although keepWaiting is true.
    // Ending it uses up the stop, so the third wait below really suspends.
    StartAwaiting();
    EXPECT_TRUE(finished);
    finished = false;
    StartAwaiting();
    EXPECT_FALSE(finished);
    EXPECT_THAT(log, ElementsAre("OnStarted", "OnDone")) << "started is raised only once";
}

} // namespace
} // namespace VeltraFPSRuntime::test
