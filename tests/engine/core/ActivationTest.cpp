/*
 * Checks when component hooks run as objects and components are switched on and off or moved
 * between parents. A test arranges objects carrying probes, which write a line such as "2
 * Pooled.create" into the shared HookLog, and compares the log with an exact list. The leading
 * number counts frames since the last HookLog::Clear, so 0 marks a hook that ran inside the call
 * itself, before the next Step. Creation, enable and disable hooks show up at the moment of the
 * change, while start, update and late hooks wait for a frame.
 */
#include "engine/core/SceneObject.h"
#include "tests/engine/core/Probe.h"
#include "tests/support/SceneFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace veltra::test {
namespace {

using engine::SceneObject;
using Lines = std::vector<std::string>;

class ActivationTest : public SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        RegisterProbe();
        frameDelta = 1.0f / 60.0f; // the first frame has no fixed step
        HookLog::Clear();
    }

    // Frames of 1/60 s bring a fixed step from the second one on (0.033 s against a 0.02 s step),
    // so tests that run several frames drop those lines and their expected lists hold only the
    // hooks under test.
    static Lines WithoutFixedSteps() {
        Lines lines;
        for (const std::string& line : HookLog::Lines()) {
            if (!line.ends_with(".fixed")) {
                lines.push_back(line);
            }
        }
        return lines;
    }

    /// An inactive object with a probe that has received no hook.
    SceneObject* Inactive(const std::string& name) {
        SceneObject* object = CreateObject(name);
        // Deactivation has to come before the probe is added: on an active object the add itself
        // would run the creation and enable hooks, and the object would no longer count as never
        // activated.
        object->SetActive(false);
        AddProbe(*object);
        return object;
    }
};

TEST_F(ActivationTest, AddingAComponentToAnActiveObjectRunsCreationAndEnableInsideTheAdd) {
    SceneObject* crate = CreateObject("Crate");
    HookLog::Clear();
    Probe* probe = AddProbe(*crate);
    EXPECT_EQ(HookLog::Lines(), (Lines{"0 Crate.create", "0 Crate.enable"}));
    EXPECT_TRUE(probe->HasBeenCreated());
    EXPECT_FALSE(probe->HasStarted());
    // The single frame lasts 1/60 s, shorter than a fixed step, so the unfiltered log can be
    // compared here.
    Step(1);
    EXPECT_EQ(HookLog::Lines(),
              (Lines{"0 Crate.create", "0 Crate.enable", "1 Crate.start", "1 Crate.update", "1 Crate.late"}));
}

TEST_F(ActivationTest, ObjectCreatedInactiveGetsItsCreationHookOnFirstActivation) {
    SceneObject* pooled = Inactive("Pooled");
    HookLog::Clear();
    Step(2);
    EXPECT_TRUE(HookLog::Lines().empty());
    pooled->SetActive(true);
    Step(1);
    // Switching off and on within frame 3 adds only a disable and an enable line. Creation and
    // start happen once in a component's life, so neither may appear again.
    pooled->SetActive(false);
    pooled->SetActive(true);
    EXPECT_EQ(WithoutFixedSteps(),
              (Lines{"2 Pooled.create", "2 Pooled.enable", "3 Pooled.start", "3 Pooled.update",
                     "3 Pooled.late", "3 Pooled.disable", "3 Pooled.enable"}));
}

TEST_F(ActivationTest, ActiveInHierarchyFollowsEveryAncestor) {
    SceneObject* rack = Inactive("Rack");
    SceneObject* rifle = CreateObject("Rifle");
    rifle->GetTransform().SetParent(&rack->GetTransform());
    // The probe is added while the inactive rack is already the parent, so its creation hook is
    // held back although the rifle's own flag is on.
    AddProbe(*rifle);
    SceneObject* scope = Inactive("Scope");
    scope->GetTransform().SetParent(&rifle->GetTransform());
    HookLog::Clear();
    EXPECT_TRUE(rifle->ActiveSelf());
    EXPECT_FALSE(rifle->ActiveInHierarchy());

    // One call activates the whole branch, parent before child, and stops at the scope, whose own
    // flag is still off.
    rack->SetActive(true);
    EXPECT_TRUE(rifle->ActiveInHierarchy());
    EXPECT_FALSE(scope->ActiveInHierarchy());
    EXPECT_EQ(HookLog::Lines(),
              (Lines{"0 Rack.create", "0 Rack.enable", "0 Rifle.create", "0 Rifle.enable"}));
    scope->SetActive(true);
    EXPECT_EQ(HookLog::Lines().back(), "0 Scope.enable");
    // The scope keeps its own flag when an ancestor goes inactive. That is why ActiveSelf stays
    // true below while ActiveInHierarchy turns false.
    rack->SetActive(false);
    EXPECT_EQ(Lines(HookLog::Lines().end() - 3, HookLog::Lines().end()),
              (Lines{"0 Rack.disable", "0 Rifle.disable", "0 Scope.disable"}));
    EXPECT_FALSE(scope->ActiveInHierarchy());
    EXPECT_TRUE(scope->ActiveSelf());
}

TEST_F(ActivationTest, ActiveInHierarchyFollowsEveryReparenting) {
    SceneObject* armoury = CreateObject("Armoury");
    SceneObject* locker = Inactive("Locker");
    SceneObject* pistol = CreateObject("Pistol");
    SceneObject* magazine = CreateObject("Magazine");
    // The magazine is the object asked about, yet it is never changed itself after this line. The
    // later changes happen one or more levels above it, so its answer has to follow its ancestors.
    magazine->GetTransform().SetParent(&pistol->GetTransform());
    pistol->GetTransform().SetParent(&armoury->GetTransform());
    // Besides checking the setup, this reads the answer once before the first move, so that a
    // remembered value would exist and could go stale.
    ASSERT_TRUE(magazine->ActiveInHierarchy());

    // Each answer is asked for right after one change, so a remembered answer that outlived its
    // hierarchy shows here.
    pistol->GetTransform().SetParent(&locker->GetTransform());
    EXPECT_FALSE(magazine->ActiveInHierarchy()) << "moved under an inactive object";
    locker->SetActive(true);
    EXPECT_TRUE(magazine->ActiveInHierarchy());
    armoury->SetActive(false);
    EXPECT_TRUE(magazine->ActiveInHierarchy()) << "its old parent no longer counts";
    pistol->GetTransform().SetParent(&armoury->GetTransform());
    EXPECT_FALSE(magazine->ActiveInHierarchy());
    pistol->GetTransform().SetParent(nullptr);
    EXPECT_TRUE(magazine->ActiveInHierarchy()) << "a root is active by its own flag";
}

TEST_F(ActivationTest, DisabledComponentIsCreatedButNotEnabledUntilEnabled) {
    SceneObject* turret = CreateObject("Turret");
    turret->SetActive(false);
    Probe* probe = AddProbe(*turret);
    // The component is disabled while its object is still inactive, so the later activation finds
    // it with creation pending but enable not allowed.
    probe->SetEnabled(false);
    HookLog::Clear();
    turret->SetActive(true);
    Step(1);
    EXPECT_EQ(WithoutFixedSteps(), (Lines{"0 Turret.create"}));
    // Enabling happens after frame 1, hence "1 Turret.enable", and the start hook follows in frame
    // 2 just ahead of the first update.
    probe->SetEnabled(true);
    Step(1);
    EXPECT_EQ(WithoutFixedSteps(), (Lines{"0 Turret.create", "1 Turret.enable", "2 Turret.start",
                                          "2 Turret.update", "2 Turret.late"}));
}

TEST_F(ActivationTest, ComponentDisabledBeforeItsFirstFrameStartsWhenEnabledAgain) {
    Probe* probe = AddProbe(*CreateObject("Mine"));
    // The object was active when the probe was added, so creation and enable have already run.
    // Disabling now, before a frame has passed, leaves the start hook owed, and two frames go by
    // without it.
    probe->SetEnabled(false);
    Step(2);
    probe->SetEnabled(true);
    Step(1);
    EXPECT_EQ(WithoutFixedSteps(), (Lines{"0 Mine.create", "0 Mine.enable", "0 Mine.disable", "2 Mine.enable",
                                          "3 Mine.start", "3 Mine.update", "3 Mine.late"}));
}

TEST_F(ActivationTest, TakingAnObjectOutOfAnInactiveContainerActivatesIt) {
    SceneObject* pool = Inactive("Pool");
    SceneObject* bullet = CreateObject("Bullet");
    bullet->GetTransform().SetParent(&pool->GetTransform());
    AddProbe(*bullet);
    HookLog::Clear();
    // Becoming a root runs the overdue creation and enable hooks inside SetParent, which is why
    // they carry frame 0.
    bullet->GetTransform().SetParent(nullptr);
    EXPECT_TRUE(bullet->ActiveInHierarchy());
    Step(1);
    EXPECT_EQ(WithoutFixedSteps(), (Lines{"0 Bullet.create", "0 Bullet.enable", "1 Bullet.start",
                                          "1 Bullet.update", "1 Bullet.late"}));
}

TEST_F(ActivationTest, PuttingAnObjectIntoAnInactiveContainerDeactivatesIt) {
    SceneObject* holster = Inactive("Holster");
    SceneObject* pistol = CreateObject("Pistol");
    AddProbe(*pistol);
    // This frame gets the start hook out of the way, so the final list can show that it does not
    // run a second time.
    Step(1);
    HookLog::Clear();
    pistol->GetTransform().SetParent(&holster->GetTransform());
    // A fixed step is due in this frame (2/60 s has passed 0.02 s), so the unfiltered comparison
    // also shows that an inactive object gets no fixed hook.
    Step(1);
    EXPECT_EQ(HookLog::Lines(), (Lines{"0 Pistol.disable"}));
    // Drawn again: enable, and no second creation or first-frame hook.
    pistol->GetTransform().SetParent(nullptr);
    Step(1);
    EXPECT_EQ(WithoutFixedSteps(),
              (Lines{"0 Pistol.disable", "1 Pistol.enable", "2 Pistol.update", "2 Pistol.late"}));
}

TEST_F(ActivationTest, HookThatDeactivatesItsObjectStopsTheRestOfTheActivation) {
    SceneObject* trap = CreateObject("Trap");
    trap->SetActive(false);
    Probe* first = AddProbe(*trap, "first");
    AddProbe(*trap, "second");
    // The callback must be in place before the activation below. With the object inactive,
    // creation has not run yet, so it can still be caught.
    first->onCreate = [](Probe& self) {
        self.GetSceneObject().SetActive(false);
    };
    HookLog::Clear();
    trap->SetActive(true);
    // After the first probe's creation hook turns the object off, neither that probe's enable hook
    // nor the second probe's creation hook may follow.
    EXPECT_EQ(HookLog::Lines(), (Lines{"0 Trap:first.create"}));
    EXPECT_FALSE(trap->ActiveSelf());
}

} // namespace
} // namespace veltra::test
