#include "engine/core/Routine.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "tests/engine/core/Probe.h"
#include "tests/support/SceneFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace veltra::test {
namespace {

using engine::Routine;
using Lines = std::vector<std::string>;

template <typename Wait> Routine Repeat(const Probe* probe, std::string what, Wait wait) {
    for (;;) {
        probe->Record(what);
        co_await wait;
    }
}

/// Starts one routine of each wait kind from the first-frame hook.
void StartRoutinesOnStart(Probe& probe) {
    probe.onStart = [](Probe& self) {
        (void)self.StartRoutine(Repeat(&self, "r-next", engine::NextFrame{}));
        (void)self.StartRoutine(Repeat(&self, "r-end", engine::EndOfFrame{}));
        (void)self.StartRoutine(Repeat(&self, "r-fixed", engine::FixedStep{}));
        (void)self.StartRoutine(Repeat(&self, "r-sec", engine::WaitForSeconds{0.03f}));
    };
}

class FrameOrderTest : public SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        RegisterProbe();
        HookLog::Clear();
    }
};

// Frames of 1/60 s give 0, 1, 1 fixed steps of 0.02 s; frames of 1/25 s give 2.
TEST_F(FrameOrderTest, HooksRunInFrameOrderWithZeroOneAndTwoFixedSteps) {
    engine::SceneObject* a = CreateObject("A");
    AddProbe(*a);
    frameDelta = 1.0f / 60.0f;
    Step(3);
    frameDelta = 1.0f / 25.0f;
    Step(1);
    engine::Destroy(a);
    Step(2);

    const Lines expected = {
        "0 A.create", "0 A.enable",                           // inside AddComponent
        "1 A.start",  "1 A.update", "1 A.late",               // no fixed step yet
        "2 A.fixed",  "2 A.update", "2 A.late",               //
        "3 A.fixed",  "3 A.update", "3 A.late",               //
        "4 A.fixed",  "4 A.fixed",  "4 A.update", "4 A.late", // two fixed steps
        "5 A.fixed",  "5 A.fixed",  "5 A.update", "5 A.late", "5 A.disable", "5 A.destroy",
    };
    EXPECT_EQ(HookLog::Lines(), expected);
}

TEST_F(FrameOrderTest, RoutinesResumeAfterTheHooksOfTheirPhase) {
    Probe* probe = AddProbe(*CreateObject("A"));
    StartRoutinesOnStart(*probe);
    frameDelta = 1.0f / 60.0f;
    Step(3);
    frameDelta = 1.0f / 25.0f;
    Step(2);

    const Lines expected = {
        "0 A.create",
        "0 A.enable",
        // Each routine's first step runs inside StartRoutine; only the end-of-frame wait comes due
        // in the frame it was issued in.
        "1 A.start",
        "1 A.r-next",
        "1 A.r-end",
        "1 A.r-fixed",
        "1 A.r-sec",
        "1 A.update",
        "1 A.late",
        "1 A.r-end",
        "2 A.fixed",
        "2 A.r-fixed",
        "2 A.update",
        "2 A.r-next",
        "2 A.late",
        "2 A.r-end",
        // 0.03 s after the start at 1/60 s has passed at 3/60 s.
        "3 A.fixed",
        "3 A.r-fixed",
        "3 A.update",
        "3 A.r-next",
        "3 A.r-sec",
        "3 A.late",
        "3 A.r-end",
        // Time 0.09 s: two fixed steps, each followed by its routines; the next 0.03 s wait is due.
        "4 A.fixed",
        "4 A.r-fixed",
        "4 A.fixed",
        "4 A.r-fixed",
        "4 A.update",
        "4 A.r-next",
        "4 A.r-sec",
        "4 A.late",
        "4 A.r-end",
        "5 A.fixed",
        "5 A.r-fixed",
        "5 A.fixed",
        "5 A.r-fixed",
        "5 A.update",
        "5 A.r-next",
        "5 A.r-sec",
        "5 A.late",
        "5 A.r-end",
    };
    EXPECT_EQ(HookLog::Lines(), expected);
}

TEST_F(FrameOrderTest, TimeScaleZeroStopsFixedStepsAndFreezesSecondsButNotFrames) {
    Probe* probe = AddProbe(*CreateObject("A"));
    StartRoutinesOnStart(*probe);
    frameDelta = 1.0f / 60.0f;
    Step(3);
    engine::Time::SetTimeScale(0.0f);
    Step(2);
    EXPECT_FLOAT_EQ(engine::Time::DeltaTime(), 0.0f);
    EXPECT_NEAR(engine::Time::TimeSinceStart(), 3.0f / 60.0f, 1e-5f);
    engine::Time::SetTimeScale(1.0f);
    Step(2);

    const Lines frozen = {"4 A.update", "4 A.r-next", "4 A.late", "4 A.r-end"};
    EXPECT_EQ(HookLog::LinesOfFrame(4), frozen);
    EXPECT_EQ(HookLog::LinesOfFrame(5), (Lines{"5 A.update", "5 A.r-next", "5 A.late", "5 A.r-end"}));
    // Time goes on from 0.05 s: 0.0667 s has no due seconds wait yet, 0.0833 s has (due at 0.08 s).
    EXPECT_EQ(HookLog::LinesOfFrame(6),
              (Lines{"6 A.fixed", "6 A.r-fixed", "6 A.update", "6 A.r-next", "6 A.late", "6 A.r-end"}));
    EXPECT_EQ(HookLog::LinesOfFrame(7), (Lines{"7 A.fixed", "7 A.r-fixed", "7 A.update", "7 A.r-next",
                                               "7 A.r-sec", "7 A.late", "7 A.r-end"}));
}

TEST_F(FrameOrderTest, CappedFrameDropsTheBacklogAndTimeScaleZeroThenRunsNoStep) {
    frameDelta = 1.0f / 60.0f;
    AddProbe(*CreateObject("A"));
    Step(1);
    // A hitch: 1/3 s of game time would be 16 steps; the cap runs 8.
    frameDelta = 1.0f / 3.0f;
    Step(1);
    engine::Time::SetTimeScale(0.0f);
    frameDelta = 1.0f / 60.0f;
    Step(1);
    engine::Time::SetTimeScale(1.0f);
    Step(1);

    auto fixedSteps = [](long long frame) {
        int steps = 0;
        for (const std::string& line : HookLog::LinesOfFrame(frame)) {
            steps += line.ends_with(".fixed") ? 1 : 0;
        }
        return steps;
    };
    EXPECT_EQ(fixedSteps(2), 8);
    EXPECT_EQ(HookLog::LinesOfFrame(3), (Lines{"3 A.update", "3 A.late"}));
    // What was kept of the backlog (at most one step) runs once time goes on.
    EXPECT_EQ(fixedSteps(4), 1);
}

TEST_F(FrameOrderTest, SceneLoadUnloadsTheOldSceneThenCreatesTheNewBeforeFirstFrameHooks) {
    frameDelta = 1.0f / 50.0f; // exactly one fixed step per frame
    engine::SceneManager::SetBuildList({"First", "Next"});
    engine::SceneManager::SetSceneSource(
        [](std::string_view name, engine::Scene& scene) -> engine::Result<bool> {
            if (name != "Next") {
                return engine::Result<bool>::Failure("unexpected scene");
            }
            engine::SceneObject* c = engine::SceneObject::Create("C", &scene);
            AddProbe(*c);
            engine::SceneObject* d = engine::SceneObject::Create("D", &scene);
            AddProbe(*d);
            d->GetTransform().SetParent(&c->GetTransform());
            engine::SceneObject* e = engine::SceneObject::Create("E", &scene);
            AddProbe(*e);
            e->SetActive(false);
            return true;
        });

    Probe* a = AddProbe(*CreateObject("A"));
    AddProbe(*CreateObject("B"));
    engine::SceneObject* p = CreateObject("P");
    Probe* persistent = AddProbe(*p);
    engine::SceneManager::MarkPersistent(*p);
    a->onStart = [](Probe& self) {
        (void)self.StartRoutine(Repeat(&self, "r", engine::NextFrame{}));
    };
    persistent->onStart = a->onStart;
    a->onUpdate = [](Probe&) {
        if (HookLog::Frame() == 2) {
            engine::SceneManager::LoadScene("Next");
        }
    };
    const engine::Ref<Probe> oldRef(a);
    const engine::Ref<Probe> persistentRef(persistent);
    Step(4);

    EXPECT_EQ(HookLog::LinesOfFrame(2),
              (Lines{"2 A.fixed", "2 B.fixed", "2 P.fixed", "2 A.update", "2 B.update", "2 P.update", "2 A.r",
                     "2 P.r", "2 A.late", "2 B.late", "2 P.late"}));
    const Lines switchFrame = {
        "3 A.disable", "3 B.disable", "3 A.destroy", "3 B.destroy", // the old scene goes
        "3 C.create",  "3 C.enable",  "3 D.create",  "3 D.enable",  // the new one comes (E is inactive)
        "3 C.start",   "3 D.start",                                 // first-frame hooks after both
        "3 C.fixed",   "3 D.fixed",   "3 P.fixed",                  // active scene, then persistent
        "3 C.update",  "3 D.update",  "3 P.update",  "3 P.r",       // the old scene's routine is gone
        "3 C.late",    "3 D.late",    "3 P.late",
    };
    EXPECT_EQ(HookLog::LinesOfFrame(3), switchFrame);
    EXPECT_EQ(engine::SceneManager::ActiveScene().GetName(), "Next");
    EXPECT_FALSE(oldRef);
    ASSERT_TRUE(persistentRef);
    EXPECT_EQ(persistentRef->GetSceneObject().GetScene(), &engine::SceneManager::PersistentScene());
    EXPECT_EQ(HookLog::LinesOfFrame(4).size(), 10u);
}

} // namespace
} // namespace veltra::test
