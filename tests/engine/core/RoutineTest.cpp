/*
 * Pins down when engine routines resume, what stops them and how their failures are handled. Small
 * coroutines mark their steps in the HookLog under the current phase, and the tests compare those
 * lines with the order they expect. A clock probe created before the other objects sets the phase
 * as each hook pass opens, and Frames puts it back to "test" after every step. Begin makes the
 * current frame number 0, so it has to run before the marks a test wants to count. FrameGuard
 * locals count destroyed coroutine frames, which shows whether a stopped or failed routine was
 * freed.
 */
#include "engine/core/Routine.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/detail/Scheduler.h"
#include "tests/engine/core/Probe.h"
#include "tests/support/SceneFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace veltra::test {
namespace {

using engine::Routine;
using engine::RoutineHandle;
using Lines = std::vector<std::string>;

// Routine lines are "<frame> <phase>.<what>": the phase is the last hook pass the frame went through
// ("test" between frames), so a resume right after the frame hooks reads "frame", after the physics-step
// hooks "physics", at the end of the frame "late".
std::string& Phase() {
    static std::string phase = "test";
    return phase;
}

void Mark(std::string_view what) {
    HookLog::Add(Phase(), what);
}

int& FramesDestroyed() {
    static int count = 0;
    return count;
}

int& FramesOutlivingTheirOwner() {
    static int count = 0;
    return count;
}

/// Lives in a routine's frame: counts the frames freed (run to the end or stopped) and those freed only
/// after their component (a local that touched its component would then touch freed memory).
struct FrameGuard {
    // watching remembers that an owner was given. A ref to a destroyed owner and a ref that was
    // never set both read false, so the destructor could not tell them apart without it.
    explicit FrameGuard(engine::Ref<Probe> routineOwner = nullptr)
        : owner(routineOwner), watching(routineOwner) {}

    // Copying is off because each guard stands for one coroutine frame; a copy would count the
    // same frame twice.
    FrameGuard(const FrameGuard&) = delete;
    FrameGuard& operator=(const FrameGuard&) = delete;

    ~FrameGuard() {
        ++FramesDestroyed();
        if (watching && !owner) {
            ++FramesOutlivingTheirOwner();
        }
    }

    engine::Ref<Probe> owner;
    bool watching = false;
};

// wait is a by-value parameter, so the coroutine frame keeps its own copy for as long as the
// routine is suspended.
template <typename Wait> Routine MarkAroundWait(Wait wait) {
    Mark("a");
    co_await wait;
    Mark("b");
}

/// Keeps the routine waiting `remaining` more times; marks every time it is stepped.
class CountdownWait final : public engine::WaitObject {
public:
    explicit CountdownWait(int count) : remaining(count) {}

    bool KeepWaiting() override {
        Mark("poll");
        // Compares before decrementing: a count of 2 gives true, true, false, which is three
        // polls, and a count of 0 is done at the first poll.
        return remaining-- > 0;
    }

private:
    int remaining;
};

Routine WaitOnObject(int keepWaiting) {
    CountdownWait wait(keepWaiting);
    Mark("a");
    co_await wait;
    Mark("b");
}

template <typename Wait> Routine Child(Wait wait) {
    Mark("c1");
    co_await wait;
    Mark("c2");
}

Routine ChildWithoutWait() {
    Mark("c1");
    // co_return is what makes this a coroutine, since the body awaits nothing.
    co_return;
}

template <typename Wait> Routine Parent(Wait wait) {
    Mark("p1");
    co_await Child(wait);
    Mark("p2");
}

Routine ParentOfChildWithoutWait() {
    Mark("p1");
    co_await ChildWithoutWait();
    Mark("p2");
}

// Has no end of its own: the guard goes only when the suspended frame is destroyed from outside.
// what is held by value, so the label stays valid across suspensions even if the caller's string
// is gone.
Routine Ticker(engine::Ref<Probe> owner = nullptr, std::string what = "tick") {
    FrameGuard guard(owner);
    for (;;) {
        Mark(what);
        co_await engine::NextFrame{};
    }
}

Routine ParentOfTicker() {
    FrameGuard guard;
    // Ticker does not finish, so the mark below would show a parent that resumed although its
    // child was stopped.
    co_await Ticker();
    Mark("parent-after-child");
}

class RoutineTest : public SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        RegisterProbe();
        // 1/50 s frames: exactly one fixed step of 0.02 s in every frame.
        frameDelta = 1.0f / 50.0f;
        // Created first, so its hooks open each pass and name the phase for the marks after them.
        Probe* clock = AddProbe(*CreateObject("Clock"));
        clock->recordHooks = false;
        clock->onFixedStep = [](Probe&) {
            Phase() = "physics";
        };
        clock->onUpdate = [](Probe&) {
            Phase() = "frame";
        };
        clock->onLateUpdate = [](Probe&) {
            Phase() = "late";
        };
        // Runs the clock's hooks once before any test starts; Begin then drops the phase and frame
        // count this step leaves behind.
        Step(1);
        FramesDestroyed() = 0;
        Begin();
    }

    void Begin() {
        // The current frame becomes 0, so marks made before the next step read "0 test." and the
        // first stepped frame is 1.
        HookLog::Clear();
        Phase() = "test";
    }

    void Frames(int count) {
        for (int frame = 0; frame < count; ++frame) {
            Step(1);
            // A step leaves the phase at the last hook pass, so it is reset after each one;
            // otherwise marks made between frames would read "late".
            Phase() = "test";
        }
    }

    /// A started host object with a probe that keeps its own hooks out of the log.
    Probe* Host(const std::string& name = "Host", engine::SceneObject* parent = nullptr) {
        engine::SceneObject* object = CreateObject(name);
        if (parent != nullptr) {
            object->GetTransform().SetParent(&parent->GetTransform());
        }
        Probe* probe = AddProbe(*object);
        probe->recordHooks = false;
        return probe;
    }
};

// Where StartRoutine is called from, which decides whether a wait can still come due in the same
// frame.
enum class StartIn { TestBody, FrameHook, PhysicsHook };

// routine is a factory so that the coroutine is built at the moment and in the phase of the start
// call.
struct TimingCase {
    const char* name;
    StartIn where;
    std::function<Routine()> routine;
    Lines expected;
};

TEST_F(RoutineTest, EachWaitResumesInItsPhaseAndFrame) {
    using engine::EndOfFrame;
    using engine::FixedStep;
    using engine::NextFrame;
    using engine::WaitForSeconds;
    using engine::WaitForSecondsRealtime;
    // The numbers follow from 0.02 s frames: a 0.05 s wait begun in frame 0 has seen 0.04 s by
    // frame 2 and 0.06 s by frame 3, so it resumes in frame 3. Within a frame the order is physics
    // step, routine pass, late hooks, end of frame. A child that ends in the physics step is
    // therefore noticed by its parent in the same frame's routine pass, while one that ends in the
    // routine pass or later is noticed a frame later.
    const std::vector<TimingCase> cases = {
        {"first step runs inside the start call; NextFrame resumes in the next frame's routine pass",
         StartIn::TestBody,
         [] { return MarkAroundWait(NextFrame{}); },
         {"0 test.a", "0 test.returned", "1 frame.b"}},
        {"a null wait is one frame",
         StartIn::TestBody,
         [] { return MarkAroundWait(nullptr); },
         {"0 test.a", "0 test.returned", "1 frame.b"}},
        {"WaitForSeconds(0) is one frame",
         StartIn::TestBody,
         [] { return MarkAroundWait(WaitForSeconds{0.0f}); },
         {"0 test.a", "0 test.returned", "1 frame.b"}},
        {"WaitForSeconds(0.05) at 0.02 s frames",
         StartIn::TestBody,
         [] { return MarkAroundWait(WaitForSeconds{0.05f}); },
         {"0 test.a", "0 test.returned", "3 frame.b"}},
        {"WaitForSecondsRealtime(0.05) at 0.02 s frames",
         StartIn::TestBody,
         [] { return MarkAroundWait(WaitForSecondsRealtime{0.05f}); },
         {"0 test.a", "0 test.returned", "3 frame.b"}},
        {"EndOfFrame resumes after the late-frame hooks",
         StartIn::TestBody,
         [] { return MarkAroundWait(EndOfFrame{}); },
         {"0 test.a", "0 test.returned", "1 late.b"}},
        {"FixedStep resumes after the next physics step",
         StartIn::TestBody,
         [] { return MarkAroundWait(FixedStep{}); },
         {"0 test.a", "0 test.returned", "1 physics.b"}},
        {"a wait object that is already done does not wait",
         StartIn::TestBody,
         [] { return WaitOnObject(0); },
         {"0 test.a", "0 test.poll", "0 test.b", "0 test.returned"}},
        {"a wait object is stepped once at once, then once per frame",
         StartIn::TestBody,
         [] { return WaitOnObject(2); },
         {"0 test.a", "0 test.poll", "0 test.returned", "1 frame.poll", "2 frame.poll", "2 frame.b"}},
        {"a nested routine starts at once; the parent goes on in the pass after its last step",
         StartIn::TestBody,
         [] { return Parent(NextFrame{}); },
         {"0 test.p1", "0 test.c1", "0 test.returned", "1 frame.c2", "2 frame.p2"}},
        {"a parent whose child ends after a physics step goes on in that frame's routine pass",
         StartIn::TestBody,
         [] { return Parent(FixedStep{}); },
         {"0 test.p1", "0 test.c1", "0 test.returned", "1 physics.c2", "1 frame.p2"}},
        {"a parent whose child ends at the end of the frame goes on in the next frame",
         StartIn::TestBody,
         [] { return Parent(EndOfFrame{}); },
         {"0 test.p1", "0 test.c1", "0 test.returned", "1 late.c2", "2 frame.p2"}},
        {"a child that never waits still costs its parent one pass",
         StartIn::TestBody,
         [] { return ParentOfChildWithoutWait(); },
         {"0 test.p1", "0 test.c1", "0 test.returned", "1 frame.p2"}},
        {"NextFrame issued in a frame hook waits for the next frame",
         StartIn::FrameHook,
         [] { return MarkAroundWait(NextFrame{}); },
         {"1 frame.a", "1 frame.returned", "2 frame.b"}},
        {"WaitForSeconds(0) issued in a frame hook waits for the next frame",
         StartIn::FrameHook,
         [] { return MarkAroundWait(WaitForSeconds{0.0f}); },
         {"1 frame.a", "1 frame.returned", "2 frame.b"}},
        {"a wait object awaited in a frame hook is not stepped again in that frame",
         StartIn::FrameHook,
         [] { return WaitOnObject(2); },
         {"1 frame.a", "1 frame.poll", "1 frame.returned", "2 frame.poll", "3 frame.poll", "3 frame.b"}},
        {"EndOfFrame issued in a frame hook comes due in the same frame",
         StartIn::FrameHook,
         [] { return MarkAroundWait(EndOfFrame{}); },
         {"1 frame.a", "1 frame.returned", "1 late.b"}},
        {"FixedStep issued in a frame hook waits for the next frame's step",
         StartIn::FrameHook,
         [] { return MarkAroundWait(FixedStep{}); },
         {"1 frame.a", "1 frame.returned", "2 physics.b"}},
        {"a nested routine started in a frame hook",
         StartIn::FrameHook,
         [] { return Parent(NextFrame{}); },
         {"1 frame.p1", "1 frame.c1", "1 frame.returned", "2 frame.c2", "3 frame.p2"}},
        {"FixedStep issued in a physics-step hook resumes after that step",
         StartIn::PhysicsHook,
         [] { return MarkAroundWait(FixedStep{}); },
         {"1 physics.a", "1 physics.returned", "1 physics.b"}},
        {"NextFrame issued in a physics-step hook waits for the next frame",
         StartIn::PhysicsHook,
         [] { return MarkAroundWait(NextFrame{}); },
         {"1 physics.a", "1 physics.returned", "2 frame.b"}},
    };
    for (const TimingCase& row : cases) {
        SCOPED_TRACE(row.name);
        Probe* host = Host();
        // Gives the new host a frame to start; Begin then makes the current frame 0 for this row.
        Frames(1);
        Begin();
        auto start = [&row](Probe& self) {
            (void)self.StartRoutine(row.routine());
            Mark("returned");
        };
        bool started = false;
        // From a hook: once, in the first frame of the row.
        auto startOnce = [&](Probe& self) {
            // The started flag keeps a second call of the hook in frame 1 from starting the
            // routine twice.
            if (!started && HookLog::Frame() == 1) {
                started = true;
                start(self);
            }
        };
        switch (row.where) {
        case StartIn::TestBody:
            start(*host);
            break;
        case StartIn::FrameHook:
            host->onUpdate = startOnce;
            break;
        case StartIn::PhysicsHook:
            host->onFixedStep = startOnce;
            break;
        }
        // The longest row ends in frame 3; the fourth frame would expose a routine that resumes
        // once too often.
        Frames(4);
        EXPECT_EQ(HookLog::Lines(), row.expected);
        // The hooks refer to locals of this loop body, so they are detached before those go out of
        // scope.
        host->onUpdate = nullptr;
        host->onFixedStep = nullptr;
        engine::Destroy(&host->GetSceneObject());
        Frames(1);
    }
}

TEST_F(RoutineTest, SecondsWaitsFreezeAtTimeScaleZeroWhileFrameAndRealtimeWaitsGoOn) {
    Probe* host = Host();
    Frames(1);
    Begin();
    engine::Time::SetTimeScale(0.0f);
    (void)host->StartRoutine(MarkAroundWait(engine::WaitForSeconds{0.05f}));
    (void)host->StartRoutine(MarkAroundWait(engine::WaitForSecondsRealtime{0.05f}));
    (void)host->StartRoutine(MarkAroundWait(engine::NextFrame{}));
    // Five frozen frames add nothing to the scaled wait. The realtime wait still ends in frame 3,
    // as it does at normal scale.
    Frames(5);
    EXPECT_EQ(HookLog::Lines(), (Lines{"0 test.a", "0 test.a", "0 test.a", "1 frame.b", "3 frame.b"}));
    engine::Time::SetTimeScale(1.0f);
    // The scaled wait now begins to count: 0.02, 0.04, then 0.06 s, past 0.05 s in the third
    // frame, which is frame 8 (5 + 3).
    Frames(3);
    EXPECT_EQ(HookLog::Lines().back(), "8 frame.b");
    EXPECT_EQ(HookLog::Lines().size(), 6u);
}

TEST_F(RoutineTest, RoutinesOfOnePassResumeInStartOrderWhateverTheyWaitedForBefore) {
    Probe* host = Host();
    Frames(1);
    Begin();
    // The first-started routine reaches the end-of-frame queue after the second (which came from the
    // physics step); both must still resume in start order.
    auto first = []() -> Routine {
        co_await engine::NextFrame{};
        co_await engine::EndOfFrame{};
        Mark("first");
    };
    auto second = []() -> Routine {
        // Resumes in the physics step of frame 1, before the first routine's turn in the routine
        // pass, and so queues for the end of the frame ahead of it.
        co_await engine::FixedStep{};
        co_await engine::EndOfFrame{};
        Mark("second");
    };
    (void)host->StartRoutine(first());
    (void)host->StartRoutine(second());
    Frames(2);
    EXPECT_EQ(HookLog::Lines(), (Lines{"1 late.first", "1 late.second"}));
}

struct StopCase {
    const char* name;
    /// What the test does between frames once the ticker has ticked once.
    std::function<void(Probe& host, RoutineHandle handle, engine::SceneObject& parent)> act;
    /// Ticks in the three frames after the action.
    int ticksAfter;
};

TEST_F(RoutineTest, WhatStopsARoutine) {
    // A row's count is 0 when the routine stops at once, 1 when destruction lets it run through
    // one more frame, and 3 when it is left alone.
    const std::vector<StopCase> cases = {
        {"StopRoutine by its handle",
         [](Probe& host, RoutineHandle handle, auto&) { host.StopRoutine(handle); }, 0},
        {"StopAllRoutines", [](Probe& host, RoutineHandle, auto&) { host.StopAllRoutines(); }, 0},
        {"a handle given to another component stops nothing",
         [](Probe& host, RoutineHandle handle, engine::SceneObject& parent) {
             (void)host;
             parent.GetComponent<Probe>()->StopRoutine(handle);
         },
         3},
        {"deactivating the object",
         [](Probe& host, RoutineHandle, auto&) { host.GetSceneObject().SetActive(false); }, 0},
        {"deactivating and at once reactivating the object",
         [](Probe& host, RoutineHandle, auto&) {
             host.GetSceneObject().SetActive(false);
             host.GetSceneObject().SetActive(true);
         },
         0},
        {"deactivating an ancestor",
         [](Probe&, RoutineHandle, engine::SceneObject& parent) { parent.SetActive(false); }, 0},
        {"moving the object under an inactive parent",
         [](Probe& host, RoutineHandle, auto&) {
             // The host's own active flag is not touched; it becomes inactive through its new
             // parent.
             engine::SceneObject* holster = engine::SceneObject::Create("Holster");
             holster->SetActive(false);
             host.GetTransform().SetParent(&holster->GetTransform());
         },
         0},
        {"disabling the component does not stop it",
         [](Probe& host, RoutineHandle, auto&) { host.SetEnabled(false); }, 3},
        // Destroy is deferred: the component is live, and its routine runs, until the end of that frame.
        {"destroying the component", [](Probe& host, RoutineHandle, auto&) { engine::Destroy(&host); }, 1},
        {"destroying the object",
         [](Probe& host, RoutineHandle, auto&) { engine::Destroy(&host.GetSceneObject()); }, 1},
        {"destroying an ancestor",
         [](Probe&, RoutineHandle, engine::SceneObject& parent) { engine::Destroy(&parent); }, 1},
    };
    int rowIndex = 0;
    for (const StopCase& row : cases) {
        SCOPED_TRACE(row.name);
        const std::string tick = "tick" + std::to_string(rowIndex++);
        engine::SceneObject* parent = CreateObject("Parent");
        AddProbe(*parent)->recordHooks = false;
        Probe* host = Host("Host", parent);
        FramesDestroyed() = 0;
        FramesOutlivingTheirOwner() = 0;
        Begin();
        const RoutineHandle handle = host->StartRoutine(Ticker(host, tick));
        ASSERT_TRUE(handle);
        // The ticker marks once inside the start call and once in frame 1, so the action falls
        // between frames 1 and 2.
        Frames(1);
        row.act(*host, handle, *parent);
        Frames(3);
        int ticksAfter = 0;
        for (const std::string& line : HookLog::Lines()) {
            // Frames 0 and 1 lie before the action. The space in the prefixes ends the number, so
            // a two-digit frame would still count.
            const bool afterAct = !line.starts_with("0 ") && !line.starts_with("1 ");
            ticksAfter += afterAct && line.ends_with("." + tick) ? 1 : 0;
        }
        EXPECT_EQ(ticksAfter, row.ticksAfter);
        // A stopped routine's frame is freed (its locals destroyed), and never after its component.
        EXPECT_EQ(FramesDestroyed(), row.ticksAfter == 3 ? 0 : 1);
        EXPECT_EQ(FramesOutlivingTheirOwner(), 0);
        // Clears the parent, the host and anything an action created, such as the holster. The
        // clock stays, because the next row needs it to name the phases.
        for (engine::SceneObject* object : ActiveScene().RootObjects()) {
            if (object->GetName() != "Clock") {
                engine::Destroy(object);
            }
        }
        // Routines still running are freed along with their hosts in this frame, and the order of
        // component and frame is checked again.
        Frames(1);
        EXPECT_EQ(FramesOutlivingTheirOwner(), 0);
    }
}

TEST_F(RoutineTest, RoutineStopsItselfByItsHandle) {
    Probe* host = Host();
    // The first step runs before StartRoutine returns the handle, so the routine gets a shared
    // slot that is filled in afterwards and read in frame 1.
    auto handle = std::make_shared<RoutineHandle>();
    // Owner and slot are parameters because parameters are kept in the coroutine frame, whereas
    // lambda captures stay in the closure object.
    auto selfStopping = [](Probe* owner, std::shared_ptr<RoutineHandle> self) -> Routine {
        FrameGuard guard;
        Mark("a");
        co_await engine::NextFrame{};
        // Stopping the running routine does not cut it off here: it goes on to mark "stopped" and
        // ends at the next wait.
        owner->StopRoutine(*self);
        Mark("stopped");
        co_await engine::NextFrame{};
        Mark("never");
    };
    Begin();
    *handle = host->StartRoutine(selfStopping(host, handle));
    Frames(3);
    EXPECT_EQ(HookLog::Lines(), (Lines{"0 test.a", "1 frame.stopped"}));
    EXPECT_EQ(FramesDestroyed(), 1);
}

TEST_F(RoutineTest, StoppingARoutineStopsTheChildItWaitsOn) {
    Probe* host = Host();
    Begin();
    const RoutineHandle handle = host->StartRoutine(ParentOfTicker());
    Frames(2);
    host->StopRoutine(handle);
    Frames(3);
    EXPECT_EQ(HookLog::Lines(), (Lines{"0 test.tick", "1 frame.tick", "2 frame.tick"}));
    // Two guards are gone: the parent's and the one in the ticker it was waiting on.
    EXPECT_EQ(FramesDestroyed(), 2);
}

TEST_F(RoutineTest, ExceptionIsLoggedWithTheObjectPathAndDisablesTheComponent) {
    engine::SceneObject* parent = CreateObject("Squad");
    Probe* host = Host("Soldier", parent);
    auto failing = []() -> Routine {
        FrameGuard guard;
        Mark("a");
        co_await engine::NextFrame{};
        throw std::runtime_error("magazine is empty");
    };
    Begin();
    engine::Log::ClearCapture();
    const RoutineHandle handle = host->StartRoutine(failing());
    (void)host->StartRoutine(Ticker());
    EXPECT_TRUE(handle);
    Frames(3);

    ASSERT_EQ(engine::Log::Captured().size(), 1u);
    const engine::LogLine& line = engine::Log::Captured().front();
    EXPECT_EQ(line.level, engine::LogLevel::Error);
    EXPECT_NE(line.text.find("Squad/Soldier"), std::string::npos) << line.text;
    EXPECT_NE(line.text.find("routine"), std::string::npos) << line.text;
    EXPECT_NE(line.text.find("magazine is empty"), std::string::npos) << line.text;
    EXPECT_FALSE(host->IsEnabled());
    // The one guard gone is the failing routine's; the ticker's frame is still suspended.
    EXPECT_EQ(FramesDestroyed(), 1);
    // Disabling does not stop routines: the other routine of the component goes on.
    EXPECT_EQ(HookLog::Lines(),
              (Lines{"0 test.a", "0 test.tick", "1 frame.tick", "2 frame.tick", "3 frame.tick"}));
}

/// Throws after `waits` frames.
Routine Jamming(int waits) {
    // Built ahead of the throw, so this frame is counted even when waits is 0 and the first step
    // fails.
    FrameGuard guard;
    Mark("jamming");
    for (int wait = 0; wait < waits; ++wait) {
        co_await engine::NextFrame{};
    }
    throw std::runtime_error("the bolt is jammed");
}

/// Waits on `inner`, then marks what only a finished child may lead to.
Routine Awaiting(Routine inner, std::string what) {
    FrameGuard guard;
    co_await std::move(inner);
    Mark(what + " went on");
}

struct ChildFailureCase {
    const char* name;
    /// Routines above the failing one.
    int depth;
    int framesBeforeThrow;
};

TEST_F(RoutineTest, AFailingChildStopsEveryRoutineWaitingOnItAndFreesTheirFrames) {
    const ChildFailureCase cases[] = {
        {"a child failing in its first step", 1, 0},
        {"a child failing after a frame", 1, 1},
        {"a grandchild failing after two frames", 2, 2},
    };
    for (const ChildFailureCase& row : cases) {
        SCOPED_TRACE(row.name);
        engine::SceneObject* squad = CreateObject("Squad");
        Probe* host = Host("Rifleman", squad);
        // Taken after the host exists and before any start, so the difference later is the ticker
        // alone.
        const std::size_t runningBefore = engine::detail::Scheduler::Get().ActiveCount();
        FramesDestroyed() = 0;
        Begin();
        engine::Log::ClearCapture();
        Routine chain = Jamming(row.framesBeforeThrow);
        // Wraps from the inside out: with depth 2 the result is level1 waiting on level0 waiting
        // on the failing routine.
        for (int level = 0; level < row.depth; ++level) {
            chain = Awaiting(std::move(chain), "level" + std::to_string(level));
        }
        const RoutineHandle handle = host->StartRoutine(std::move(chain));
        (void)host->StartRoutine(Ticker(nullptr, "ticker"));
        // The failure comes in frame framesBeforeThrow; three more frames give a waiting routine
        // the chance to go on by mistake. For 2 frames that makes 5, and the ticker's last line is
        // in frame 5.
        Frames(row.framesBeforeThrow + 3);

        ASSERT_EQ(engine::Log::Captured().size(), 1u) << "logged once, not once per waiting routine";
        const engine::LogLine& line = engine::Log::Captured().front();
        EXPECT_EQ(line.level, engine::LogLevel::Error);
        EXPECT_NE(line.text.find("Squad/Rifleman"), std::string::npos) << line.text;
        EXPECT_NE(line.text.find("the bolt is jammed"), std::string::npos) << line.text;
        for (const std::string& mark : HookLog::Lines()) {
            EXPECT_EQ(mark.find("went on"), std::string::npos) << mark;
        }
        EXPECT_FALSE(engine::detail::Scheduler::Get().IsRunning(handle));
        // One guard per waiting routine plus the failing one: depth 2 gives 3. The ticker's guard
        // is still alive.
        EXPECT_EQ(FramesDestroyed(), row.depth + 1) << "every frame of the chain is freed";
        // The ticker alone is left of the component's routines, and it goes on.
        EXPECT_EQ(engine::detail::Scheduler::Get().ActiveCount(), runningBefore + 1);
        EXPECT_EQ(HookLog::Lines().back(), std::to_string(row.framesBeforeThrow + 3) + " frame.ticker");
        // The host is a child of squad and goes with it, which ends the ticker before the next row
        // takes its count.
        engine::Destroy(squad);
        Frames(1);
    }
}

TEST_F(RoutineTest, RoutinesWithInterleavedWaitsResumeInStartOrderEveryFrame) {
    Probe* host = Host();
    Frames(1);
    Begin();
    // Even-numbered routines wait a frame at a time, odd-numbered ones 0.05 s (2.5 frames), and every
    // third one awaits a fresh child first: the queue of a pass mixes kept and re-suspended routines.
    auto looping = [](int index) -> Routine {
        for (;;) {
            // Indices 0, 3, 6 and 9 await a child each round; its "a" and "b" marks are skipped in
            // the count.
            if (index % 3 == 0) {
                co_await MarkAroundWait(engine::NextFrame{});
            }
            Mark(std::to_string(index));
            if (index % 2 == 0) {
                co_await engine::NextFrame{};
            } else {
                co_await engine::WaitForSeconds{0.05f};
            }
        }
    };
    constexpr int kRoutines = 12;
    for (int index = 0; index < kRoutines; ++index) {
        (void)host->StartRoutine(looping(index));
    }
    Frames(12);
    // Within each frame's routine pass, the numbered marks rise.
    std::map<std::string, int> lastInFrame;
    int numbered = 0;
    for (const std::string& line : HookLog::Lines()) {
        const std::size_t dot = line.find('.');
        const std::string what = line.substr(dot + 1);
        // The children's marks carry no index, and std::stoi would throw on them.
        if (what == "a" || what == "b") {
            continue;
        }
        const std::string frame = line.substr(0, dot);
        const int index = std::stoi(what);
        const auto previous = lastInFrame.find(frame);
        if (previous != lastInFrame.end()) {
            // Strictly less, so a routine that marks twice in one frame fails the check too.
            EXPECT_LT(previous->second, index) << line;
        }
        lastInFrame[frame] = index;
        ++numbered;
    }
    // Keeps the check from passing on an almost empty log. Routines 2, 4, 8 and 10 mark in frames
    // 0 to 12, which is 52 lines, so reaching more than 60 needs the others to run as well.
    EXPECT_GT(numbered, kRoutines * 5);
}

TEST_F(RoutineTest, ExceptionInTheFirstStepIsCaughtInsideTheStartCall) {
    Probe* host = Host("Thrower");
    auto failing = []() -> Routine {
        throw std::runtime_error("bad start");
        // Unreachable, but it makes the lambda a coroutine. Without it the exception would leave
        // failing() itself, before StartRoutine is entered.
        co_return;
    };
    engine::Log::ClearCapture();
    EXPECT_NO_THROW((void)host->StartRoutine(failing()));
    ASSERT_EQ(engine::Log::Captured().size(), 1u);
    EXPECT_NE(engine::Log::Captured().front().text.find("Thrower"), std::string::npos);
    EXPECT_FALSE(host->IsEnabled());
    Frames(1);
}

TEST_F(RoutineTest, StartIsRefusedOnAnInactiveObjectButAllowedOnADisabledComponent) {
    Probe* host = Host("Holstered");
    host->GetSceneObject().SetActive(false);
    engine::Log::ClearCapture();
    Begin();
    EXPECT_FALSE(host->StartRoutine(MarkAroundWait(engine::NextFrame{})));
    ASSERT_EQ(engine::Log::Captured().size(), 1u);
    EXPECT_EQ(engine::Log::Captured().front().level, engine::LogLevel::Warning);
    EXPECT_NE(engine::Log::Captured().front().text.find("Holstered"), std::string::npos);

    host->GetSceneObject().SetActive(true);
    host->SetEnabled(false);
    EXPECT_TRUE(host->StartRoutine(MarkAroundWait(engine::NextFrame{})));
    Frames(2);
    // One "a" for two start attempts: the refused routine did not run even its first step.
    EXPECT_EQ(HookLog::Lines(), (Lines{"0 test.a", "1 frame.b"}));
}

} // namespace
} // namespace veltra::test
