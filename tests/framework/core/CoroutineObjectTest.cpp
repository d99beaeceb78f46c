/*
 * Checks a handle that runs one coroutine at a time for an owning component. Runner holds handles
 * of three signatures and a log that its routines write to; the tests step the scene by frames and
 * compare the log and IsProcessing. Start runs a routine up to its first wait, and one that ends
 * by itself frees its handle a step later, so a routine with n waits needs n + 1 steps. A routine
 * cut off by the owner's deactivation leaves the handle busy, and Stop then frees it.
 */
#include "framework/core/CoroutineObject.h"

#include "tests/support/SceneFixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace VeltraFPSRuntime::test {
namespace {

using ::testing::ElementsAre;

/// Logs "<tag> start", one "<tag> step" per frame for `frames` frames, then "<tag> end".
engine::Routine Steps(std::vector<std::string>* log, std::string tag, int frames) {
    // The tag is a parameter by value because the coroutine outlives the call that made it; the
    // log is only pointed to, so it has to outlast the routine.
    log->push_back(tag + " start");
    for (int frame = 0; frame < frames; ++frame) {
        co_await engine::NextFrame{};
        log->push_back(tag + " step");
    }
    log->push_back(tag + " end");
}

/// Logs "<tag> start", runs `firstStep` (still inside the start call), then steps as Steps does.
engine::Routine StepsAfter(std::vector<std::string>* log, std::string tag, std::function<void()> firstStep,
                           int frames) {
    log->push_back(tag + " start");
    // This comes before the first wait, so whatever it does to the handle happens while Start has
    // not yet returned.
    firstStep();
    for (int frame = 0; frame < frames; ++frame) {
        co_await engine::NextFrame{};
        log->push_back(tag + " step");
    }
    log->push_back(tag + " end");
}

/// A handle whose wrapper finishes within its first step, before the start call returns.
class InstantHandle final : public CoroutineObjectBase {
public:
    using CoroutineObjectBase::CoroutineObjectBase;

    // NextStart gives this start a number, which the routine hands back to Finished, so that an
    // end is matched to the start it belongs to.
    bool StartInstant() { return StartWrapper(Instant(this, NextStart())); }

private:
    static engine::Routine Instant(InstantHandle* self, std::uint64_t start) {
        // The end is reported while StartWrapper is still running, so a coroutine stored in the
        // handle after that would be one that has already finished.
        self->Finished(start);
        co_return;
    }
};

class Runner final : public engine::Component {
public:
    // Declared before the handles and therefore destroyed after them, so the log still exists
    // while they are being destroyed.
    std::vector<std::string> log;
    CoroutineObject<> plain{this};
    CoroutineObject<int> counted{this};
    CoroutineObject<std::string, int> named{this};

    CoroutineObject<>::RoutineFunction Routine(std::string tag, int frames) {
        // Tag and frames are captured by copy, since this function is called after Routine has
        // returned. It is not a coroutine itself: Steps takes its own copies, so the routine does
        // not need the captures to stay alive.
        return [this, tag, frames] {
            return Steps(&log, tag, frames);
        };
    }
};

class CoroutineObjectTest : public veltra::test::SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        runner = CreateObject("Runner")->AddComponent<Runner>();
    }

    Runner* runner = nullptr;
};

TEST_F(CoroutineObjectTest, StartRunsTheFirstStepInsideTheCallWithTheArguments) {
    const bool started = runner->named.Start(
        [this](std::string tag, int frames) { return Steps(&runner->log, std::move(tag), frames); }, "two",
        2);
    EXPECT_TRUE(started);
    EXPECT_TRUE(runner->named.IsProcessing());
    EXPECT_THAT(runner->log, ElementsAre("two start"));

    // Each step resumes the routine once; the second resumption passes the last wait and runs on
    // to the end.
    Step(2);
    EXPECT_THAT(runner->log, ElementsAre("two start", "two step", "two step", "two end"));
}

TEST_F(CoroutineObjectTest, StartWithoutForceIsRefusedWhileARoutineRuns) {
    ASSERT_TRUE(runner->plain.Start(runner->Routine("first", 10)));
    // A refused function is not called at all, which is why no "second start" appears in the log.
    EXPECT_FALSE(runner->plain.Start(runner->Routine("second", 10)));
    Step();
    EXPECT_THAT(runner->log, ElementsAre("first start", "first step"));
    EXPECT_TRUE(runner->plain.IsProcessing());
}

TEST_F(CoroutineObjectTest, ForcedStartStopsTheRunningRoutine) {
    ASSERT_TRUE(runner->plain.Start(runner->Routine("first", 10)));
    Step();
    EXPECT_TRUE(runner->plain.Start(runner->Routine("second", 1), true));
    // One step ends the second routine, the next frees the handle, and the third is spare.
    Step(3);
    EXPECT_THAT(runner->log,
                ElementsAre("first start", "first step", "second start", "second step", "second end"));
    EXPECT_FALSE(runner->plain.IsProcessing());
}

TEST_F(CoroutineObjectTest, ProcessingEndsOnTheStepAfterTheRoutinesLastStep) {
    ASSERT_TRUE(
        runner->counted.Start([this](int frames) { return Steps(&runner->log, "counted", frames); }, 2));
    // Two waits take two steps, and the routine logs its end within the second one.
    Step(2);
    ASSERT_EQ(runner->log.back(), "counted end");
    EXPECT_TRUE(runner->counted.IsProcessing()) << "the handle is released one step later";
    Step();
    EXPECT_FALSE(runner->counted.IsProcessing());
    EXPECT_FALSE(runner->counted.GetCoroutine());
}

// Even a routine that ends inside Start keeps the handle busy until the next step, so callers
// cannot take IsProcessing as a sign that work is left.
TEST_F(CoroutineObjectTest, RoutineWithoutWaitsEndsProcessingOnTheNextStep) {
    ASSERT_TRUE(runner->plain.Start(runner->Routine("instant", 0)));
    EXPECT_THAT(runner->log, ElementsAre("instant start", "instant end"));
    EXPECT_TRUE(runner->plain.IsProcessing());
    Step();
    EXPECT_FALSE(runner->plain.IsProcessing());
}

TEST_F(CoroutineObjectTest, StaysProcessingWhenTheOwnerIsDeactivatedUntilStopped) {
    ASSERT_TRUE(runner->plain.Start(runner->Routine("long", 100)));
    // The routine is stopped from outside and never reaches its end, so nothing tells the handle
    // that it is over.
    runner->GetSceneObject().SetActive(false);
    Step(3);
    EXPECT_THAT(runner->log, ElementsAre("long start")) << "deactivation stops the routine";
    EXPECT_TRUE(runner->plain.IsProcessing());

    runner->GetSceneObject().SetActive(true);
    // Activating the owner again neither revives the routine nor frees the handle, so an unforced
    // start is still refused.
    EXPECT_FALSE(runner->plain.Start(runner->Routine("refused", 1)));
    EXPECT_TRUE(runner->plain.Stop());
    EXPECT_FALSE(runner->plain.IsProcessing());
    EXPECT_FALSE(runner->plain.Stop()) << "nothing left to stop";
    EXPECT_TRUE(runner->plain.Start(runner->Routine("again", 1)));
}

// A failed start must leave no trace: the routine does not reach its first line, and the handle
// stays free for a later start.
TEST_F(CoroutineObjectTest, StartOnAnInactiveOwnerFails) {
    runner->GetSceneObject().SetActive(false);
    EXPECT_FALSE(runner->plain.Start(runner->Routine("inactive", 1)));
    EXPECT_FALSE(runner->plain.IsProcessing());
    EXPECT_TRUE(runner->log.empty());
}

TEST_F(CoroutineObjectTest, StopEndsTheRoutineAtOnce) {
    ASSERT_TRUE(runner->plain.Start(runner->Routine("stopped", 5)));
    EXPECT_TRUE(runner->plain.Stop());
    // Six steps are more than the five waits, so a routine that was still alive would have logged
    // its steps and its end.
    Step(6);
    EXPECT_THAT(runner->log, ElementsAre("stopped start"));
}

TEST_F(CoroutineObjectTest, DestroyingTheHandleStopsItsRoutine) {
    auto handle = std::make_unique<CoroutineObject<>>(runner);
    ASSERT_TRUE(handle->Start(runner->Routine("orphan", 5)));
    // The owner lives on here, so it is the handle's destruction alone that stops the routine.
    handle.reset();
    Step(6);
    EXPECT_THAT(runner->log, ElementsAre("orphan start"));
}

TEST_F(CoroutineObjectTest, StartWithoutARoutineIsRefusedAndChangesNothing) {
    ASSERT_TRUE(runner->plain.Start(runner->Routine("kept", 3)));
    // Even a forced start has to check the function before it stops the routine that is running.
    EXPECT_FALSE(runner->plain.Start(nullptr, true));
    EXPECT_TRUE(runner->plain.IsProcessing());
    // Three steps for the waits and one more to free the handle.
    Step(4);
    EXPECT_THAT(runner->log, ElementsAre("kept start", "kept step", "kept step", "kept step", "kept end"));
    EXPECT_FALSE(runner->plain.IsProcessing());
}

TEST_F(CoroutineObjectTest, AWrapperThatFinishesInsideTheStartCallHoldsNoHandle) {
    InstantHandle handle(runner);
    // The start counts as successful although nothing is left running when it returns.
    EXPECT_TRUE(handle.StartInstant());
    EXPECT_FALSE(handle.IsProcessing());
    EXPECT_FALSE(handle.GetCoroutine());
    EXPECT_FALSE(handle.Stop()) << "nothing left to stop";
}

TEST_F(CoroutineObjectTest, WhatTheFirstStepDoesToItsOwnHandle) {
    struct Case {
        const char* name;
        /// Runs inside the first step of routine "a", which would step twice.
        std::function<void(Runner&)> firstStep;
        // What IsProcessing must say right after the outer Start has returned.
        bool processingAfterStart;
        std::vector<std::string> log;
    };

    // With Stop, the routine is still executing when it is stopped, so it goes on to its first
    // wait and is never resumed: its start is logged but no step. With the forced start, the
    // handle belongs to "b" by the time the outer Start finishes, and that outer call must not
    // take it back.
    const std::vector<Case> cases = {
        {"Stop ends the routine once the step returns",
         [](Runner& self) { EXPECT_TRUE(self.plain.Stop()); },
         false,
         {"a start"}},
        {"a forced start replaces the routine",
         [](Runner& self) { EXPECT_TRUE(self.plain.Start(self.Routine("b", 2), true)); },
         true,
         {"a start", "b start", "b step", "b step", "b end"}},
        {"a start without force is refused: the routine runs",
         [](Runner& self) {
             // The handle already counts as busy during the first step, which is what makes the
             // unforced start below fail.
             EXPECT_TRUE(self.plain.IsProcessing());
             EXPECT_FALSE(self.plain.Start(self.Routine("b", 2)));
         },
         true,
         {"a start", "a step", "a step", "a end"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        runner->log.clear();
        Runner& self = *runner;
        // The outer Start reports success in every case, even when its routine has been stopped or
        // replaced before it returns.
        ASSERT_TRUE(runner->plain.Start([&self, &c] {
            return StepsAfter(
                &self.log, "a", [&self, &c] { c.firstStep(self); }, 2);
        }));
        EXPECT_EQ(runner->plain.IsProcessing(), c.processingAfterStart);
        // The longest case needs two steps for its waits and one to free the handle, so four are
        // enough for all of them.
        Step(4);
        EXPECT_EQ(runner->log, c.log);
        EXPECT_FALSE(runner->plain.IsProcessing()) << "each routine ran to its end or was stopped";
        EXPECT_TRUE(runner->plain.Start(runner->Routine("again", 0))) << "the handle is free again";
        // Lets the handle go free again before the next case starts with it.
        Step(2);
    }
}

} // namespace
} // namespace VeltraFPSRuntime::test
