/*
 * Checks how an agent's health drives its animator and its core: a hit starts the reaction
 * animation, a death switches the core off and a revival switches it on again. The fixture builds
 * the agent inactive, and Spawn activates it and runs the first frame, on which the health
 * subscribes to its own events. Tests that need those links call Spawn before dealing damage. The
 * tally hooks are static and shared between tests, so TearDown clears them.
 */
#include "framework/health/AIHealth.h"

#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Log.h"
#include "engine/data/Resources.h"
#include "framework/ai/AICore.h"
#include "tests/engine/anim/AnimationTestKit.h"
#include "tests/framework/core/FrameworkTestSupport.h"
#include "tests/support/SceneFixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace VeltraFPSRuntime::AI::test {
namespace {

using ::testing::ElementsAre;

// At one second, normalized time and seconds are the same number, so a start 0.1 s in reads as
// 0.1.
constexpr float kHitReactionLength = 1.0f;

/// An agent as its template is built: an animator whose controller has an idle and a one-second hit
/// reaction that returns to idle, the agent's core, and its health. Created by Spawn.
class AIHealthTest : public veltra::test::SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        agent = CreateObject("Enemy");
        agent->SetActive(false);
        animator = agent->AddComponent<engine::Animator>();
        animator->SetController(MakeController());
        core = agent->AddComponent<AICore>();
        health = agent->AddComponent<AIHealth>();
        // Keeps health where the hits leave it, however long a test runs.
        health->UseRegeneration(false);
    }

    // The hooks outlive a test, and those set here capture a local list by reference. Leaving one
    // in place would let a later death write to a list that is gone.
    void TearDown() override {
        AIHealth::SetEnemyDeadHook({});
        AIHealth::SetEnemyDeadTDmHook({});
        AIHealth::SetFriendlyKillHook({});
        SceneFixture::TearDown();
    }

    /// Activates the agent and runs its first frame.
    void Spawn() {
        agent->SetActive(true);
        Step();
    }

    static engine::AnimatorController* MakeController() {
        auto clip = [](const std::string& name, bool loop) {
            auto made = std::make_unique<engine::AnimationClip>();
            made->SetName(name);
            made->SetLength(kHitReactionLength);
            made->SetLooping(loop);
            return static_cast<engine::AnimationClip*>(
                engine::Resources::Add("test/" + name, std::move(made)));
        };
        // The transition has no conditions, so the exit time alone triggers it. A value of 1 means
        // the end of the clip, which lets the reaction play out before idle returns.
        engine::AnimatorStateTransition back = veltra::test::Transition("Idle", {});
        back.hasExitTime = true;
        back.exitTime = 1.0f;
        engine::AnimatorControllerLayer layer;
        layer.name = "Base";
        layer.states = {veltra::test::State("Idle", clip("Idle", true)),
                        veltra::test::State("Hit Reaction", clip("Hit Reaction", false), {back})};
        auto controller = std::make_unique<engine::AnimatorController>();
        controller->SetName("Agent");
        controller->AddLayer(layer);
        return static_cast<engine::AnimatorController*>(
            engine::Resources::Add("test/Agent.controller", std::move(controller)));
    }

    bool Reacting() { return animator->GetCurrentAnimatorStateInfo(0).IsName("Hit Reaction"); }

    engine::SceneObject* agent = nullptr;
    engine::Animator* animator = nullptr;
    AICore* core = nullptr;
    AIHealth* health = nullptr;
};

TEST_F(AIHealthTest, EveryHitPlaysTheReactionAtOnceATenthOfASecondIn) {
    Spawn();
    ASSERT_FALSE(Reacting());
    // No frame is run before the checks, so the new state and its start offset must be visible as
    // soon as the damage call returns.
    health->TakeDamage(10);
    ASSERT_TRUE(Reacting());
    EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.1f / kHitReactionLength, 1e-4f);

    // Entered 0.1 s in, the reaction has 0.9 s left, and 1.5 s leaves room for the return to idle.
    RunSeconds(1.5f);
    EXPECT_FALSE(Reacting()) << "back to idle when the reaction is over";
    health->TakeDamage(200);
    EXPECT_TRUE(Reacting()) << "the killing hit reacts too";
}

// The death runs in two stages. The designer event fires while the core is still on. The dead
// callback follows, where the agent's own subscription from its first frame comes before the late
// one made here, so the late one finds the core off.
TEST_F(AIHealthTest, DeathSwitchesTheCoreOffAfterTheCreationSubscribersAndWakeUpOn) {
    std::vector<bool> seen;
    core->OnEnabledCallback().Add([&seen](bool value) { seen.push_back(value); });
    Spawn();
    std::vector<std::string> order;
    health->GetOnDeathEvent().AddListener([this, &order](const engine::Value&) {
        order.push_back(core->Enabled() ? "designer, core on" : "designer, core off");
    });
    health->OnDeadCallback().Add([this, &order] {
        order.push_back(core->Enabled() ? "late subscriber, core on" : "late subscriber, core off");
    });

    health->TakeDamage(100);
    EXPECT_FALSE(core->Enabled());
    EXPECT_THAT(order, ElementsAre("designer, core on", "late subscriber, core off"));
    // A hit on the dead must not report a second switch-off, and raising health above zero wakes
    // the core. Hence the recorded pair of one false and one true.
    health->TakeDamage(100);
    health->SetHealth(100);
    EXPECT_TRUE(core->Enabled());
    EXPECT_THAT(seen, ElementsAre(false, true));
}

// Activates without the frame that Spawn would run, so the agent has not yet subscribed to its own
// death.
TEST_F(AIHealthTest, BeforeItsFirstFrameADeathLeavesTheCoreAlone) {
    agent->SetActive(true);
    health->TakeDamage(100);
    EXPECT_TRUE(core->Enabled()) << "the agent subscribes on its first frame";
}

TEST_F(AIHealthTest, DesRemovesTheBodyThreeSecondsLater) {
    Spawn();
    // Bound to the death in scene data.
    health->GetOnDeathEvent().AddCall({engine::Ref<engine::Object>(health), "Des", {}, false});
    // A reference turns false once its object is destroyed, which the plain agent pointer cannot
    // show. The two runs add up to 3.1 s and bracket the three-second delay.
    const engine::Ref<engine::SceneObject> body(agent);
    health->TakeDamage(100);
    RunSeconds(2.9f);
    EXPECT_TRUE(body);
    RunSeconds(0.2f);
    EXPECT_FALSE(body);
}

TEST_F(AIHealthTest, TallyOperationsBoundToTheDeathForwardToTheGameLayer) {
    std::vector<std::string> calls;
    AIHealth::SetEnemyDeadHook([&calls] { calls.push_back("enemydead"); });
    AIHealth::SetEnemyDeadTDmHook([&calls] { calls.push_back("enemydeadTDm"); });
    AIHealth::SetFriendlyKillHook([&calls] { calls.push_back("friendlykill"); });
    Spawn();
    // The order here differs from the order in which the hooks were set, so the result shows that
    // calls run in the order they were bound.
    for (const char* operation : {"enemydeadTDm", "enemydead", "friendlykill"}) {
        health->GetOnDeathEvent().AddCall({engine::Ref<engine::Object>(health), operation, {}, false});
    }
    // Drops whatever was logged while spawning, so the final check sees the lines of the two hits
    // alone.
    engine::Log::ClearCapture();
    health->TakeDamage(100);
    // The agent is already dead, so this hit must not run the bound calls again.
    health->TakeDamage(100);
    EXPECT_THAT(calls, ElementsAre("enemydeadTDm", "enemydead", "friendlykill"));
    EXPECT_THAT(VeltraFPSRuntime::test::LoggedLines(engine::LogLevel::Info), ElementsAre("Test"));
}

// Calls the operations directly on a living agent: an empty hook is skipped, and none of the three
// touches health.
TEST_F(AIHealthTest, WithoutHooksTheTallyOperationsDoNothing) {
    Spawn();
    health->enemydeadTDm();
    health->friendlykill();
    health->enemydead();
    EXPECT_TRUE(health->IsAlive());
}

// The death has no animator to play on and no core to switch. The default reaction state is
// checked as well; its 0.1 s is the offset seen in the first test.
TEST_F(AIHealthTest, AnAgentWithoutAnimatorOrCoreStillDies) {
    engine::SceneObject* bare = CreateObject("Bare");
    auto* bareHealth = bare->AddComponent<AIHealth>();
    Step();
    bareHealth->TakeDamage(100);
    EXPECT_FALSE(bareHealth->IsAlive());
    EXPECT_EQ(bareHealth->GetHitReactionState().GetName(), "Hit Reaction");
    EXPECT_EQ(bareHealth->GetHitReactionState().GetLayer(), 0);
    EXPECT_FLOAT_EQ(bareHealth->GetHitReactionState().GetFixedTime(), 0.1f);
}

} // namespace
} // namespace VeltraFPSRuntime::AI::test
