/*
 * Checks what happens between a call to engine::Destroy and the moment the object is freed.
 * Destroy without a delay only marks its target; the disable and destroy hooks and the release
 * come at the end of the frame, after the late hooks. The tests read this order from the shared
 * HookLog, whose line numbers count frames since the last Clear, and use Ref handles to see
 * whether an object is gone. Such a handle is taken before the Step that frees the object, because
 * the raw pointer is no longer usable afterwards.
 */
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "tests/engine/core/Probe.h"
#include "tests/support/SceneFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace veltra::test {
namespace {

using engine::Ref;
using engine::SceneObject;
using Lines = std::vector<std::string>;

class DestroyTest : public SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        RegisterProbe();
        frameDelta = 1.0f / 60.0f;
    }

    /// An object with a probe, already past its first frame.
    SceneObject* Started(const std::string& name, SceneObject* parent = nullptr) {
        SceneObject* object = CreateObject(name);
        if (parent != nullptr) {
            object->GetTransform().SetParent(&parent->GetTransform());
        }
        // With an active parent chain, the creation and enable hooks run inside this call. The
        // start hook comes with the next Step, so tests that compare whole frames step once and
        // clear the log first.
        AddProbe(*object);
        return object;
    }

    /// The log without the fixed-step lines, which these tests do not look at.
    static Lines WithoutFixedSteps() {
        Lines lines;
        for (const std::string& line : HookLog::Lines()) {
            if (!line.ends_with(".fixed")) {
                lines.push_back(line);
            }
        }
        return lines;
    }
};

TEST_F(DestroyTest, DestroyInsideAHookPassTakesEffectAtTheEndOfTheFrame) {
    SceneObject* early = Started("Early");
    SceneObject* killer = Started("Killer");
    SceneObject* late = Started("Late");
    Step(1);
    HookLog::Clear();
    killer->GetComponent<Probe>()->onUpdate = [&](Probe&) {
        // The hook runs again in frame 2, when both objects have been freed and the captured
        // pointers dangle. The frame check keeps Destroy from being called on them then.
        if (HookLog::Frame() == 1) {
            engine::Destroy(early);
            engine::Destroy(late);
        }
    };
    // The second frame shows that only the killer is left to receive hooks.
    Step(2);
    const Lines expected = {
        // Both are still live for the rest of the frame, so their hooks still run.
        "1 Early.update",
        "1 Killer.update",
        "1 Late.update",
        "1 Early.late",
        "1 Killer.late",
        "1 Late.late",
        // Freed in the order they were destroyed, each with its disable then destroy hook.
        "1 Early.disable",
        "1 Early.destroy",
        "1 Late.disable",
        "1 Late.destroy",
        "2 Killer.update",
        "2 Killer.late",
    };
    EXPECT_EQ(WithoutFixedSteps(), expected);
}

TEST_F(DestroyTest, DestroyingAParentTakesItsChildren) {
    SceneObject* tank = Started("Tank");
    SceneObject* turret = Started("Turret", tank);
    SceneObject* barrel = Started("Barrel", turret);
    SceneObject* bystander = Started("Bystander");
    Step(1);
    HookLog::Clear();
    // The mark reaches the whole subtree at once, down to the barrel two levels below, while
    // unrelated roots stay unmarked.
    engine::Destroy(tank);
    EXPECT_TRUE(tank->IsDestroyMarked());
    EXPECT_TRUE(barrel->IsDestroyMarked());
    EXPECT_FALSE(bystander->IsDestroyMarked());
    const Ref<SceneObject> barrelRef(barrel);
    const Ref<SceneObject> turretRef(turret);
    Step(1);
    const Lines expected = {
        "1 Tank.update",  "1 Turret.update",  "1 Barrel.update",  "1 Bystander.update",
        "1 Tank.late",    "1 Turret.late",    "1 Barrel.late",    "1 Bystander.late",
        "1 Tank.disable", "1 Turret.disable", "1 Barrel.disable", // every disable hook first,
        "1 Tank.destroy", "1 Turret.destroy", "1 Barrel.destroy", // then every destroy hook
    };
    EXPECT_EQ(WithoutFixedSteps(), expected);
    EXPECT_FALSE(barrelRef);
    EXPECT_FALSE(turretRef);
    // Only the bystander remains in the scene.
    EXPECT_EQ(ActiveScene().ObjectCount(), 1u);
}

TEST_F(DestroyTest, ChildDetachedAfterItsParentWasDestroyedGoesWithIt) {
    SceneObject* holster = Started("Holster");
    SceneObject* pistol = Started("Pistol", holster);
    Step(1);
    HookLog::Clear();
    engine::Destroy(holster);
    ASSERT_TRUE(pistol->IsDestroyMarked());
    // Still live and usable this frame: code may reparent what it has just destroyed.
    pistol->GetTransform().SetParent(nullptr);
    const Ref<SceneObject> pistolRef(pistol);
    Step(1);
    EXPECT_FALSE(pistolRef) << "the detached child was marked with its parent but never freed";
    // The order differs from a child that stays attached. The holster finishes both its hooks
    // before the pistol begins, so the detached child is freed as a tree of its own, yet still in
    // the same frame.
    const Lines tail(HookLog::Lines().end() - 4, HookLog::Lines().end());
    EXPECT_EQ(tail,
              (Lines{"1 Holster.disable", "1 Holster.destroy", "1 Pistol.disable", "1 Pistol.destroy"}));
    EXPECT_EQ(ActiveScene().ObjectCount(), 0u);
}

TEST_F(DestroyTest, DestroyWithDelayWaitsForScaledTime) {
    SceneObject* grenade = Started("Grenade");
    Step(1);
    HookLog::Clear();
    // 0.09 s at 1/60 s frames comes due in the 6th frame (0.1 s).
    engine::Destroy(grenade, 0.09f);
    // A delayed destroy sets no mark until it is due, so the object counts as fully alive in the
    // meantime.
    EXPECT_FALSE(grenade->IsDestroyMarked());
    const Ref<SceneObject> ref(grenade);
    // Five frames make 0.083 s, just short of the 0.09 s delay.
    Step(5);
    EXPECT_TRUE(ref);
    Step(1);
    EXPECT_FALSE(ref);
    const Lines lines = WithoutFixedSteps();
    // In the frame where the delay runs out the object still gets its update and late hooks, and
    // goes at the end like one destroyed without a delay.
    const Lines lastFrame(lines.end() - 4, lines.end());
    EXPECT_EQ(lastFrame,
              (Lines{"6 Grenade.update", "6 Grenade.late", "6 Grenade.disable", "6 Grenade.destroy"}));
}

TEST_F(DestroyTest, DelayedDestroyIsFrozenAtTimeScaleZero) {
    SceneObject* grenade = Started("Grenade");
    const Ref<SceneObject> ref(grenade);
    engine::Destroy(grenade, 0.05f);
    engine::Time::SetTimeScale(0.0f);
    // A whole second of frames passes, twenty times the delay, but scaled time stands still and
    // the countdown with it.
    RunSeconds(1.0f);
    EXPECT_TRUE(ref);
    engine::Time::SetTimeScale(1.0f);
    // Once time moves again, 0.1 s is enough for the 0.05 s delay to run out.
    RunSeconds(0.1f);
    EXPECT_FALSE(ref);
}

TEST_F(DestroyTest, DestroyHookThatDestroysAnotherObjectIsHandledInTheSameFrame) {
    SceneObject* mine = Started("Mine");
    SceneObject* crate = Started("Crate");
    // The crate is destroyed while the end-of-frame pass is already freeing the mine. The pass has
    // to pick up targets added during its own work, or the crate would live on into frame 2.
    mine->GetComponent<Probe>()->onDestroy = [crate](Probe&) {
        engine::Destroy(crate);
    };
    Step(1);
    HookLog::Clear();
    engine::Destroy(mine);
    const Ref<SceneObject> crateRef(crate);
    Step(1);
    EXPECT_FALSE(crateRef);
    const Lines tail(HookLog::Lines().end() - 4, HookLog::Lines().end());
    EXPECT_EQ(tail, (Lines{"1 Mine.disable", "1 Mine.destroy", "1 Crate.disable", "1 Crate.destroy"}));
}

TEST_F(DestroyTest, ComponentDestroyedAloneLeavesItsObjectAndSiblings) {
    SceneObject* soldier = CreateObject("Soldier");
    Probe* weapon = AddProbe(*soldier, "weapon");
    AddProbe(*soldier, "health");
    Step(1);
    HookLog::Clear();
    // Passing a component rather than its object limits the destruction to that component; the
    // sibling goes on receiving hooks in frame 2.
    engine::Destroy(weapon);
    const Ref<Probe> weaponRef(weapon);
    Step(2);
    EXPECT_FALSE(weaponRef);
    ASSERT_EQ(soldier->Components().size(), 2u); // the transform and "health"
    // With "weapon" gone, the lookup by type finds the remaining probe.
    EXPECT_EQ(soldier->GetComponent<Probe>()->label, "health");
    const Lines expected = {
        "1 Soldier:weapon.update", "1 Soldier:health.update",  "1 Soldier:weapon.late",
        "1 Soldier:health.late",   "1 Soldier:weapon.disable", "1 Soldier:weapon.destroy",
        "2 Soldier:health.update", "2 Soldier:health.late",
    };
    EXPECT_EQ(WithoutFixedSteps(), expected);
}

TEST_F(DestroyTest, ObjectThatWasNeverActiveGetsNoHooks) {
    SceneObject* pooled = CreateObject("Pooled");
    pooled->SetActive(false);
    AddProbe(*pooled);
    HookLog::Clear();
    // Disable and destroy hooks answer earlier enable and creation hooks. This probe never had
    // those, so it leaves silently, but the object is still removed from the scene.
    engine::Destroy(pooled);
    Step(1);
    EXPECT_TRUE(HookLog::Lines().empty());
    EXPECT_EQ(ActiveScene().ObjectCount(), 0u);
}

TEST_F(DestroyTest, DestroyingTwiceIsHarmlessAndTransformsAreRefused) {
    SceneObject* crate = Started("Crate");
    Step(1);
    // The capture is emptied first so that the count below covers only the refusal.
    engine::Log::ClearCapture();
    // Destroying a transform is answered with one error line and leaves the object unmarked.
    engine::Destroy(&crate->GetTransform());
    ASSERT_EQ(engine::Log::Captured().size(), 1u);
    EXPECT_EQ(engine::Log::Captured().front().level, engine::LogLevel::Error);
    EXPECT_FALSE(crate->IsDestroyMarked());
    HookLog::Clear();
    engine::Destroy(crate);
    // The object is marked but not yet freed, so the pointer is still valid for this second call.
    engine::Destroy(crate);
    engine::Destroy(static_cast<engine::Object*>(nullptr));
    // Two frames are run so that a second queued destruction would have time to show up as an
    // extra destroy hook.
    Step(2);
    int destroyHooks = 0;
    for (const std::string& line : HookLog::Lines()) {
        destroyHooks += line.ends_with(".destroy") ? 1 : 0;
    }
    EXPECT_EQ(destroyHooks, 1);
}

} // namespace
} // namespace veltra::test
