/*
 * Follows a pooled copy as it is popped, counts down its lifetime, returns and is popped again.
 * When the countdown ends the copy pushes itself, with the before and after callbacks around the
 * push; a direct call of Push runs neither. The tests take copies from the manager and move time
 * on with RunSeconds, checking shortly before and shortly after the moment a lifetime should end.
 */
#include "framework/core/pool/PoolObject.h"

#include "engine/core/Time.h"
#include "engine/data/Instantiate.h"
#include "tests/framework/pool/PoolTestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace VeltraFPSRuntime::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class PoolObjectTest : public PoolTest {
protected:
    /// Records the push callbacks of `pooled`, and whether it was still active when each ran.
    void Watch(PoolObject& pooled) {
        // The callback holds `pooled` by reference, so the copy must outlive it. Returning to the
        // pool keeps that true, as the copy is made idle and not destroyed.
        pooled.OnBeforePushCallback().Add([this, &pooled] {
            events.push_back(pooled.GetSceneObject().ActiveSelf() ? "before (active)" : "before (idle)");
        });
        pooled.OnAfterPushCallback().Add([this, &pooled] {
            events.push_back(pooled.GetSceneObject().ActiveSelf() ? "after (active)" : "after (idle)");
        });
    }

    // One entry per callback in the order they ran, so a single comparison covers order, number
    // and active state.
    std::vector<std::string> events;
};

TEST_F(PoolObjectTest, AnActiveCopyReturnsItselfAfterItsLifetimeWithItsCallbacksAroundThePush) {
    PoolObject* original = MakeTemplate("Grenade", 2.0f);
    engine::SceneObject* copy = Manager().CreateOrPop(original);
    ASSERT_NE(copy, nullptr);
    auto* pooled = copy->GetComponent<PoolObject>();
    Watch(*pooled);
    int designerBefore = 0;
    int designerAfter = 0;
    engine::EventList before;
    before.AddListener([&designerBefore](const engine::Value&) { ++designerBefore; });
    engine::EventList after;
    after.AddListener([&designerAfter](const engine::Value&) { ++designerAfter; });

    // The template's event lists are copied; these are set on the copy directly.
    struct Access : PoolObject {
        using PoolObject::SetOnAfterPushEvent;
        using PoolObject::SetOnBeforePushEvent;
    };

    (pooled->*&Access::SetOnBeforePushEvent)(before);
    (pooled->*&Access::SetOnAfterPushEvent)(after);

    // The two checks lie on either side of the 2 second lifetime: 1.9 seconds is too early, and
    // 1.9 + 0.2 = 2.1 is past it.
    RunSeconds(1.9f);
    EXPECT_TRUE(copy->ActiveSelf());
    EXPECT_THAT(events, IsEmpty());

    RunSeconds(0.2f);
    EXPECT_FALSE(copy->ActiveSelf());
    EXPECT_THAT(events, ElementsAre("before (active)", "after (idle)"));
    // The event lists set on the copy ran once each, for the same push as the code callbacks.
    EXPECT_EQ(designerBefore, 1);
    EXPECT_EQ(designerAfter, 1);
    EXPECT_EQ(Manager().GetPoolContainer(original)->GetLength(), 1);

    // Idle, it does not count down; popped again, the lifetime starts afresh.
    RunSeconds(3.0f);
    EXPECT_EQ(events.size(), 2u);
    EXPECT_EQ(Manager().CreateOrPop(original), copy);
    // The second life is measured from the second pop: still active after 1.5 seconds, returned by
    // 1.5 + 0.6 = 2.1.
    RunSeconds(1.5f);
    EXPECT_TRUE(copy->ActiveSelf());
    RunSeconds(0.6f);
    EXPECT_FALSE(copy->ActiveSelf());
    // Two events from each life, so callbacks added once stay in place while the copy goes back
    // and is popped again.
    EXPECT_EQ(events.size(), 4u);
}

TEST_F(PoolObjectTest, APushByOtherCodeCancelsTheCountdownAndRunsNoCallbacks) {
    PoolObject* original = MakeTemplate("Projectile", 1.0f);
    engine::SceneObject* copy = Manager().CreateOrPop(original);
    auto* pooled = copy->GetComponent<PoolObject>();
    Watch(*pooled);
    RunSeconds(0.5f);
    pooled->Push();
    EXPECT_FALSE(copy->ActiveSelf());

    EXPECT_EQ(Manager().CreateOrPop(original), copy);
    // The direct push and the second pop both fall at 0.5 seconds. This check is at 1.2, past the
    // old end at 1.0, and the next one at 1.6, past the new end at 1.5.
    RunSeconds(0.7f);
    EXPECT_TRUE(copy->ActiveSelf()) << "the first countdown would have ended by now";
    EXPECT_THAT(events, IsEmpty());
    RunSeconds(0.4f);
    EXPECT_FALSE(copy->ActiveSelf());
    // A single pair, from the countdown that ran out; the direct push before it added nothing.
    EXPECT_THAT(events, ElementsAre("before (active)", "after (idle)"));
}

TEST_F(PoolObjectTest, ANegativeLifetimeKeepsTheCopyInTheWorld) {
    PoolObject* original = MakeTemplate("Decal", -1.0f);
    engine::SceneObject* copy = Manager().CreateOrPop(original);
    RunSeconds(20.0f);
    EXPECT_TRUE(copy->ActiveInHierarchy());
    // The container exists but holds no idle copy, so the copy did not return during the twenty
    // seconds.
    EXPECT_EQ(Manager().GetPoolContainer(original)->GetLength(), 0);
}

TEST_F(PoolObjectTest, TheLifetimeIsGameTime) {
    PoolObject* original = MakeTemplate("Shell", 1.0f);
    engine::SceneObject* copy = Manager().CreateOrPop(original);
    // At scale 0 game time stands still, so three seconds of frames take nothing off the 1 second
    // lifetime.
    engine::Time::SetTimeScale(0.0f);
    RunSeconds(3.0f);
    EXPECT_TRUE(copy->ActiveSelf());
    // The whole second is still to run, and 1.1 seconds at normal speed cover it.
    engine::Time::SetTimeScale(1.0f);
    RunSeconds(1.1f);
    EXPECT_FALSE(copy->ActiveSelf());
}

TEST_F(PoolObjectTest, EveryCopyOfATemplateCarriesItsIdAndTemplatesDiffer) {
    PoolObject* first = MakeTemplate("A");
    PoolObject* second = MakeTemplate("B");
    EXPECT_EQ(first->GetPoolObjectID().size(), 7u);
    EXPECT_NE(first->GetPoolObjectID(), second->GetPoolObjectID());
    // Copied without the manager's help, which shows that the id travels with the component
    // itself.
    engine::SceneObject* copy = engine::Instantiate(first->GetSceneObject());
    EXPECT_EQ(copy->GetComponent<PoolObject>()->GetPoolObjectID(), first->GetPoolObjectID());
}

} // namespace
} // namespace VeltraFPSRuntime::test
