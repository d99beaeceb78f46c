/*
 * Checks the component that links a navigation agent to an animator: it turns the agent's motion
 * into two animator parameters and keeps the body on the agent. Setup puts a soldier prefab on a
 * flat floor and adds the agent, an idle core and the bridge. The tests send the agent to a
 * destination, let simulated time pass and read the animator, the bridge's velocity and the body's
 * position. They also cover a core that is switched off, a frame without time and renamed
 * parameters.
 */
#include "framework/ai/AIAnimatorAgent.h"

#include "engine/anim/Animator.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/data/Instantiate.h"
#include "engine/data/Resources.h"
#include "engine/nav/NavMeshAgent.h"
#include "framework/ai/AIIdleBehaviour.h"
#include "tests/framework/ai/AITestSupport.h"

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

namespace VeltraFPSRuntime::AI::test {
namespace {

using engine::Vector3;

/// The soldier skeleton with its animator, a navigation agent, an idle core and the animator agent,
/// standing at the middle of a 20 x 20 m floor and facing +z.
class AIAnimatorAgentTest : public AIFixture {
protected:
    void SetUp() override {
        AIFixture::SetUp();
        BuildFloor();
        engine::SceneObject* rig = engine::Resources::LoadPrefab("animation/soldier/SoldierRig.json");
        ASSERT_NE(rig, nullptr);
        body = engine::Instantiate(*rig, Vector3(0.0f), engine::IdentityRotation());
        // The body stays inactive while the parts are added and set up, and is switched on once
        // all of them are in place.
        body->SetActive(false);
        agent = body->AddComponent<engine::NavMeshAgent>();
        agent->SetSpeed(2.0f);
        agent->SetAcceleration(20.0f);
        // The body must keep facing +z. If the agent turned it towards its path, walking to the
        // right would soon read as walking ahead.
        agent->UpdateRotation(false);
        core = body->AddComponent<AICore>();
        auto idle = std::make_shared<AIIdleBehaviour>();
        idle->SetName("Idle");
        core->SetBehaviours({idle});
        core->SetDefaultBehaviour("Idle");
        bridge = body->AddComponent<AIAnimatorAgent>();
        body->SetActive(true);
        // The animator comes with the prefab, so it is looked up and not added.
        animator = body->GetComponent<engine::Animator>();
        Step(1);
    }

    engine::SceneObject* body = nullptr;
    engine::NavMeshAgent* agent = nullptr;
    AICore* core = nullptr;
    AIAnimatorAgent* bridge = nullptr;
    engine::Animator* animator = nullptr;
};

TEST_F(AIAnimatorAgentTest, SpeedAndDirectionFollowTheAgentsMotionInTheBodysFrame) {
    EXPECT_FALSE(agent->UpdatePosition()) << "the agent leaves moving the body to the bridge";

    struct Case {
        const char* name;
        Vector3 destination;
        float speed;
        float direction;
    };

    // The body faces +z, so motion along z shows as speed and motion along x as direction, each
    // with its sign. The targets lie 9 m out on a floor that ends at 10 m.
    const Case cases[] = {
        {"ahead", {0.0f, 0.0f, 9.0f}, 2.0f, 0.0f},
        {"to the right", {9.0f, 0.0f, 0.0f}, 0.0f, 2.0f},
        {"to the left", {-9.0f, 0.0f, 0.0f}, 0.0f, -2.0f},
        {"behind", {0.0f, 0.0f, -9.0f}, -2.0f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        agent->Warp(Vector3(0.0f));
        // Lets the motion of the previous case die out, since all cases share one body.
        Step(30);
        ASSERT_TRUE(agent->SetDestination(c.destination));
        // At 20 m/s² the agent reaches 2 m/s after 0.1 s and covers about 3 m in this time, so it
        // is still at full speed when the values are read.
        RunSeconds(1.5f);
        EXPECT_NEAR(animator->GetFloat("Speed"), c.speed, 0.1f);
        EXPECT_NEAR(animator->GetFloat("Direction"), c.direction, 0.1f);
        // The bridge's velocity holds the forward part in y and the sideways part in x.
        EXPECT_NEAR(bridge->GetVelocity().y, c.speed, 0.1f);
        EXPECT_NEAR(bridge->GetVelocity().x, c.direction, 0.1f);
        const Vector3 expected = agent->GetNextPosition() + Vector3(0.0f, bridge->GetDefaultOffset(), 0.0f);
        EXPECT_LT(glm::distance(body->GetTransform().GetPosition(), expected), 1e-4f)
            << "the body stands on the agent, lowered by the offset";
        EXPECT_FLOAT_EQ(agent->GetBaseOffset(), -0.16f);
    }
}

TEST_F(AIAnimatorAgentTest, ArrivingBringsTheLocomotionToRest) {
    agent->SetStoppingDistance(0.2f);
    ASSERT_TRUE(agent->SetDestination({0.0f, 0.0f, 4.0f}));
    // The 4 m take about 2 s at 2 m/s, so after 1 s the agent is in mid-walk. The 3 s that follow
    // leave ample time to arrive and settle.
    RunSeconds(1.0f);
    EXPECT_GT(animator->GetFloat("Speed"), 1.5f);
    RunSeconds(3.0f);
    // Slightly more than the stopping distance of 0.2, since the agent halts on reaching that
    // distance and not on the target itself.
    EXPECT_LT(agent->GetRemainingDistance(), 0.25f);
    EXPECT_NEAR(animator->GetFloat("Speed"), 0.0f, 0.05f);
    EXPECT_NEAR(body->GetTransform().GetPosition().z, 4.0f, 0.25f);
}

TEST_F(AIAnimatorAgentTest, ASwitchedOffCoreLeavesTheBodyToTheAnimationAndTheAgentFollows) {
    ASSERT_TRUE(agent->SetDestination({0.0f, 0.0f, 9.0f}));
    RunSeconds(1.0f);
    core->Enabled(false);
    RunSeconds(1.0f);
    EXPECT_NEAR(animator->GetFloat("Speed"), 0.0f, 0.05f) << "a stopped agent makes no displacement";
    // Something else (a fall, a push) moves the body: it is not pulled back, and the agent comes along.
    const Vector3 pushed = body->GetTransform().GetPosition() + Vector3(3.0f, 0.0f, 0.0f);
    // Moves the body directly, behind the agent's back. If the bridge still drove the body, it
    // would snap back by 3 m in the next frames.
    body->GetTransform().SetPosition(pushed);
    Step(2);
    EXPECT_LT(glm::distance(body->GetTransform().GetPosition(), pushed), 0.05f);
    // Height is left out of the comparison, as the body stands at an offset from the agent.
    EXPECT_LT(std::abs(agent->GetNextPosition().x - pushed.x), 0.05f);
    EXPECT_LT(std::abs(agent->GetNextPosition().z - pushed.z), 0.05f);
}

TEST_F(AIAnimatorAgentTest, AFrameWithoutTimeKeepsTheVelocity) {
    ASSERT_TRUE(agent->SetDestination({0.0f, 0.0f, 9.0f}));
    RunSeconds(1.0f);
    const engine::Vector2 walking = bridge->GetVelocity();
    EXPECT_GT(walking.y, 1.5f);
    // With no time passing, displacement over time has no meaningful value, so the bridge has to
    // keep its last velocity, bit for bit.
    engine::Time::SetTimeScale(0.0f);
    Step(3);
    // The time scale is static state and must be back at 1 before the next test.
    engine::Time::SetTimeScale(1.0f);
    EXPECT_EQ(bridge->GetVelocity(), walking);
}

TEST_F(AIAnimatorAgentTest, TheParametersAreTheConfiguredOnes) {
    bridge->Crouching(true);
    EXPECT_TRUE(animator->GetBool("IsCrouching"));
    // Gives the animator time to finish the transition into the crouch state.
    RunSeconds(0.5f);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Crouch"));
    bridge->Crouching(false);

    // The two names are swapped, so forward motion must now appear under Direction while Speed
    // stays near zero. This shows that the bridge writes to the configured names and not to fixed
    // ones.
    bridge->SetSpeedParameter("Direction");
    bridge->SetDirectionParameter("Speed");
    ASSERT_TRUE(agent->SetDestination({0.0f, 0.0f, 9.0f}));
    RunSeconds(1.0f);
    EXPECT_GT(animator->GetFloat("Direction"), 1.5f) << "the forward speed goes to the named parameter";
    EXPECT_NEAR(animator->GetFloat("Speed"), 0.0f, 0.1f);
    // The streamed message is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(Problems().empty()) << Problems().front();
}

} // namespace
} // namespace VeltraFPSRuntime::AI::test
