/*
 * Tests how rigid bodies respond to forces, gravity, drag, constraints, sleep and direct changes
 * of their transform. Expected values come from closed formulas such as v = F / m * t, with
 * tolerances for the stepwise integration. Velocities after impulses are partly read without a
 * step, since those act at once, while positions need simulated time. Most tests rely on the
 * fixture's frame being one physics step; the interpolation test breaks that link on purpose.
 * Tests with several cases switch the body off at the end, because the next one starts in the same
 * region.
 */
#include "engine/core/Time.h"
#include "engine/physics/Physics.h"
#include "tests/engine/physics/PhysicsTest.h"

#include <algorithm>
#include <gtest/gtest.h>

#include <cmath>

namespace veltra::test {
namespace {

using namespace engine;

// The tolerance applies to each axis separately, not to the length of the difference.
void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

TEST_F(PhysicsTest, ExplosionPushesAwayWithLinearFalloff) {
    struct Case {
        const char* name;
        Vector3 position;
        float radius;
        float upwards;
        ForceMode mode;
        Vector3 expectedVelocity;
    };

    constexpr float kForce = 10.0f;
    constexpr float kMass = 2.0f;
    // The falloff is 1 - distance / radius: 2.5 m out of 5 leaves 0.5, so 10 * 0.5 / 2 = 2.5 m/s,
    // and 1 m out of 5 leaves 0.8. Distance is measured to the body's centre, not to its surface.
    // The lift changes only the direction: the falloff still uses the true distance, 1 - 4 / 8 =
    // 0.5.
    const Case cases[] = {
        {"halfway out along x", {2.5f, 0, 0}, 5, 0, ForceMode::Impulse, {kForce * 0.5f / kMass, 0, 0}},
        {"close behind along -z", {0, 0, -1}, 5, 0, ForceMode::Impulse, {0, 0, -kForce * 0.8f / kMass}},
        {"at the edge", {5, 0, 0}, 5, 0, ForceMode::Impulse, {0, 0, 0}},
        {"outside the radius", {6, 0, 0}, 5, 0, ForceMode::Impulse, {0, 0, 0}},
        {"radius zero: no falloff", {8, 0, 0}, 0, 0, ForceMode::Impulse, {kForce / kMass, 0, 0}},
        // The explosion is taken as 3 m lower for the direction: (4, 3) normalised is (0.8, 0.6).
        {"lifted by the modifier",
         {4, 0, 0},
         8,
         3,
         ForceMode::Impulse,
         Vector3(0.8f, 0.6f, 0) * (kForce * 0.5f / kMass)},
        {"velocity change ignores mass",
         {2.5f, 0, 0},
         5,
         0,
         ForceMode::VelocityChange,
         {kForce * 0.5f, 0, 0}},
    };
    const Vector3 origin(0, 10, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rigidbody* body = CreateBall("Target", origin + c.position, 0.25f, kMass);
        body->SetUseGravity(false);
        body->AddExplosionForce(kForce, origin, c.radius, c.upwards, c.mode);
        // Read without a step: impulse and velocity change act immediately, and gravity has had no
        // chance to add to the result.
        ExpectNear(body->GetVelocity(), c.expectedVelocity, 1e-4f);
        body->GetSceneObject().SetActive(false);
    }
}

TEST_F(PhysicsTest, ForceModesChangeVelocityAsDocumented) {
    struct Case {
        ForceMode mode;
        const char* name;
        Vector3 afterOneStep;
    };

    constexpr float kMass = 2.0f;
    const Vector3 push(4, 0, 0);
    // For a push of 4 on 2 kg, the first two modes act over the step of 1/60 s and give about
    // 0.033 and 0.067 m/s. The last two ignore the step length and give 2 and 4 m/s. Acceleration
    // and velocity change also ignore the mass.
    const Case cases[] = {
        {ForceMode::Force, "force", push / kMass * kStep},
        {ForceMode::Acceleration, "acceleration", push * kStep},
        {ForceMode::Impulse, "impulse", push / kMass},
        {ForceMode::VelocityChange, "velocity change", push},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rigidbody* body = CreateBall("Body", {0, 10, 0}, 0.5f, kMass);
        body->SetUseGravity(false);
        body->SetAngularDrag(0.0f);
        body->AddForce(push, c.mode);
        Step(1);
        ExpectNear(body->GetVelocity(), c.afterOneStep, 1e-4f);
        body->GetSceneObject().SetActive(false);
    }
}

TEST_F(PhysicsTest, ForceAtAPointOffTheCentreAlsoTurns) {
    Rigidbody* body = CreateBall("Body", {0, 10, 0}, 0.5f, 1.0f);
    body->SetUseGravity(false);
    // The point is 1 m along +x from the centre, so the torque is (1, 0, 0) x (0, 0, 1) = (0, -1,
    // 0): purely about y, with nothing left for x. The linear part is the same as for a push
    // through the centre.
    body->AddForceAtPosition({0, 0, 1}, {1, 10, 0}, ForceMode::Impulse);
    EXPECT_NEAR(body->GetVelocity().z, 1.0f, 1e-4f);
    // A push along +z at +x turns the body about -y.
    EXPECT_LT(body->GetAngularVelocity().y, -0.1f);
    EXPECT_NEAR(body->GetAngularVelocity().x, 0.0f, 1e-4f);
}

TEST_F(PhysicsTest, KinematicBodyFollowsItsTransformAndCarriesOthers) {
    CreateFloor(-5.0f);
    SceneObject* liftObject = CreateObject("Lift");
    auto* deck = liftObject->AddComponent<BoxCollider>();
    deck->SetSize({3, 0.2f, 3});
    auto* lift = liftObject->AddComponent<Rigidbody>();
    // The lift is moved by its transform alone; gravity and the weight of the load must not shift
    // it.
    lift->SetKinematic(true);
    // A ball despite its name: radius 0.2 on a deck whose top is 0.1 above the lift's centre gives
    // a resting height of 0.3.
    Rigidbody* crate = CreateBall("Crate", {0, 0.7f, 0}, 0.2f);
    RunSeconds(0.5f);
    const float restingHeight = crate->GetPosition().y;
    EXPECT_NEAR(restingHeight, 0.1f + 0.2f, 0.02f);
    for (int frame = 1; frame <= 60; ++frame) {
        // 0.02 m per frame over 60 frames raises the lift by 1.2 m.
        lift->GetTransform().SetPosition({0, frame * 0.02f, 0});
        Step(1);
        EXPECT_NEAR(lift->GetPosition().y, frame * 0.02f, 1e-5f);
        // Physics never writes a kinematic body's transform.
        EXPECT_NEAR(lift->GetTransform().GetPosition().y, frame * 0.02f, 1e-6f);
    }
    // No velocity was ever set. It is derived from the moved transform, 0.02 m per 1/60 s = 1.2
    // m/s, and it is what carries the load along.
    EXPECT_NEAR(lift->GetVelocity().y, 0.02f / kStep, 0.01f);
    EXPECT_NEAR(crate->GetPosition().y, restingHeight + 1.2f, 0.05f);
    RaycastHit hit;
    // At x = 1 the ray passes the ball and meets the deck, which reaches out to 1.5.
    ASSERT_TRUE(Physics::Raycast({1, 5, 0}, {0, -1, 0}, hit));
    EXPECT_EQ(hit.collider.Get(), deck);
    EXPECT_EQ(hit.rigidbody.Get(), lift);
    EXPECT_NEAR(hit.point.y, 1.2f + 0.1f, 1e-3f);
}

TEST_F(PhysicsTest, FrozenAxesStayPut) {
    Rigidbody* body = CreateBall("Body", {0, 10, 0});
    // Gravity stays on, so the frozen y axis has to hold against both the fall and the upward push
    // of 5 m/s. The x axis stays free and covers 3 m in one second.
    body->SetConstraints(RigidbodyConstraints::FreezePositionY | RigidbodyConstraints::FreezeRotation);
    body->AddForce({3, 5, 0}, ForceMode::VelocityChange);
    body->AddTorque({2, 2, 2}, ForceMode::VelocityChange);
    RunSeconds(1.0f);
    EXPECT_NEAR(body->GetPosition().y, 10.0f, 1e-4f);
    EXPECT_NEAR(body->GetPosition().x, 3.0f, 0.05f);
    EXPECT_NEAR(Angle(body->GetRotation(), IdentityRotation()), 0.0f, 1e-3f);
}

TEST_F(PhysicsTest, BodiesAtRestFallAsleepAndWakeWhenPushed) {
    CreateFloor();
    // Placed touching the floor, so the 4 s below are spent at rest rather than falling.
    Rigidbody* ball = CreateBall("Ball", {0, 0.5f, 0});
    EXPECT_FALSE(ball->IsSleeping());
    RunSeconds(4.0f);
    EXPECT_TRUE(ball->IsSleeping());
    ball->AddForce({1, 0, 0}, ForceMode::VelocityChange);
    // The push wakes the body at once, not at the next step.
    EXPECT_FALSE(ball->IsSleeping());
    Step(1);
    EXPECT_GT(ball->GetPosition().x, 0.0f);
    ball->Sleep();
    EXPECT_TRUE(ball->IsSleeping());
    // Putting a body to sleep also drops its speed, so a later wake-up does not resume the old
    // motion.
    EXPECT_EQ(ball->GetVelocity(), Vector3(0.0f));
    ball->WakeUp();
    EXPECT_FALSE(ball->IsSleeping());
}

TEST_F(PhysicsTest, GravityAndDragShapeTheFall) {
    Rigidbody* floating = CreateBall("Floating", {0, 10, 0});
    floating->SetUseGravity(false);
    Rigidbody* falling = CreateBall("Falling", {5, 10, 0});
    Rigidbody* dragged = CreateBall("Dragged", {10, 10, 0});
    dragged->SetUseGravity(false);
    dragged->SetDrag(1.0f);
    // With drag 1 and no gravity the speed decays exponentially: 4 * e^-1 is about 1.47 m/s after
    // one second.
    dragged->SetVelocity({0, 0, 4});
    RunSeconds(1.0f);
    EXPECT_NEAR(floating->GetPosition().y, 10.0f, 1e-5f);
    EXPECT_NEAR(falling->GetVelocity().y, -9.81f, 0.05f);
    // Drag 1 loses about 63% of the speed per second.
    EXPECT_NEAR(dragged->GetVelocity().z, 4.0f * std::exp(-1.0f), 0.05f);

    Physics::SetGravity({0, 0, 5});
    // The body already moves when gravity changes, so only the gain in speed over the next second
    // is compared: 5 m/s² for 60 steps.
    const float before = falling->GetVelocity().z;
    Step(60);
    EXPECT_NEAR(falling->GetVelocity().z - before, 5.0f, 0.05f);
    EXPECT_NEAR(floating->GetVelocity().z, 0.0f, 1e-5f);
}

TEST_F(PhysicsTest, WritingTheTransformTeleportsADynamicBody) {
    Rigidbody* body = CreateBall("Body", {0, 10, 0});
    body->SetUseGravity(false);
    body->SetVelocity({1, 0, 0});
    Step(10);
    // The step first adopts the written pose and then moves on from it with the unchanged
    // velocity: 50 + 1/60. The old path has no influence.
    body->GetTransform().SetPosition({50, 3, 0});
    Step(1);
    EXPECT_NEAR(body->GetPosition().x, 50.0f + kStep, 1e-3f);
    EXPECT_NEAR(body->GetPosition().y, 3.0f, 1e-4f);
    EXPECT_NEAR(body->GetVelocity().x, 1.0f, 1e-4f);
    // On this dynamic body it acts as a jump too: after one step the body is at the target plus
    // one step of its own motion, and the transform shows the same.
    body->MovePosition({-4, 2, 0});
    Step(1);
    EXPECT_NEAR(body->GetTransform().GetPosition().x, -4.0f + kStep, 1e-3f);
}

TEST_F(PhysicsTest, SwitchingKinematicHoldsAndReleasesABody) {
    Rigidbody* body = CreateBall("Body", {0, 10, 0});
    RunSeconds(0.5f);
    const float heldAt = body->GetPosition().y;
    // While kinematic the body ignores gravity and stays where it was, but it does not count as
    // sleeping.
    body->SetKinematic(true);
    RunSeconds(0.5f);
    EXPECT_NEAR(body->GetPosition().y, heldAt, 1e-4f);
    EXPECT_FALSE(body->IsSleeping());
    body->SetKinematic(false);
    // Starting from zero makes the fall predictable whatever speed the switch leaves: 0.5 * 9.81 *
    // 0.5² is about 1.23 m.
    body->SetVelocity({0, 0, 0});
    RunSeconds(0.5f);
    EXPECT_NEAR(body->GetPosition().y, heldAt - 0.5f * 9.81f * 0.25f, 0.1f);
}

TEST_F(PhysicsTest, ColliderTurnedIntoATriggerStopsBlocking) {
    BoxCollider* floor = CreateFloor();
    Rigidbody* ball = CreateBall("Ball", {0, 0.5f, 0});
    // The recorder sits on the floor, so the events name the ball. It is added before the first
    // step, in time for the first contact.
    CallbackLog& log = Record(floor->GetSceneObject());
    RunSeconds(0.5f);
    EXPECT_NEAR(ball->GetPosition().y, 0.5f, 0.02f);
    EXPECT_EQ(log.Count("CollisionEnter:Ball"), 1);
    floor->SetTrigger(true);
    // One second of free fall is almost 5 m, enough to leave the 1 m thick slab completely, so the
    // trigger exit falls within this time too.
    RunSeconds(1.0f);
    EXPECT_LT(ball->GetPosition().y, -2.0f);
    // The solid contact ended and the volume saw the ball pass through it.
    EXPECT_EQ(log.Count("CollisionExit:Ball"), 1);
    EXPECT_EQ(log.Count("TriggerEnter:Ball"), 1);
    EXPECT_EQ(log.Count("TriggerExit:Ball"), 1);
}

/// With 0.02 s physics steps and 1/60 s frames some frames run no step at all.
TEST_F(PhysicsTest, InterpolationSmoothsThePoseBetweenSteps) {
    // Six frames last 0.1 s, which is five physics steps, so about one frame in six runs none.
    // Step(n) below counts frames, not physics steps.
    Time::SetFixedDeltaTime(0.02f);

    struct Case {
        RigidbodyInterpolation interpolation;
        bool everyFrameMoves;
    };

    for (const Case c :
         {Case{RigidbodyInterpolation::None, false}, Case{RigidbodyInterpolation::Interpolate, true},
          Case{RigidbodyInterpolation::Extrapolate, true}}) {
        SCOPED_TRACE(static_cast<int>(c.interpolation));
        Rigidbody* body = CreateBall("Body", {0, 10, 0});
        body->SetUseGravity(false);
        body->SetInterpolation(c.interpolation);
        body->SetVelocity({3, 0, 0});
        // Lets a few physics steps pass first, so that there are earlier poses to smooth between.
        Step(5);
        int stillFrames = 0;
        float largestJump = 0.0f;
        float last = body->GetTransform().GetPosition().x;
        for (int frame = 0; frame < 30; ++frame) {
            Step(1);
            const float x = body->GetTransform().GetPosition().x;
            // An exact comparison on purpose: without smoothing, a frame without a step leaves the
            // transform untouched, bit for bit.
            stillFrames += x == last ? 1 : 0;
            largestJump = std::max(largestJump, x - last);
            last = x;
            // The world simulates the last step's pose; interpolation trails it, extrapolation leads it.
            if (c.interpolation == RigidbodyInterpolation::Interpolate) {
                EXPECT_LE(x, body->GetPosition().x + 1e-5f);
            } else if (c.interpolation == RigidbodyInterpolation::Extrapolate) {
                EXPECT_GE(x, body->GetPosition().x - 1e-5f);
            } else {
                // Without smoothing the transform shows the simulated pose itself, so no tolerance
                // is needed.
                EXPECT_EQ(x, body->GetPosition().x);
            }
        }
        if (c.everyFrameMoves) {
            EXPECT_EQ(stillFrames, 0);
            // At 3 m/s a whole physics step is a jump of 0.06 m, while a smoothed frame moves
            // about 3 / 60 = 0.05 m. Staying below 0.06 shows that steps are spread over frames.
            EXPECT_LT(largestJump, 3.0f * 0.02f);
        } else {
            EXPECT_GT(stillFrames, 0);
        }
        body->GetSceneObject().SetActive(false);
    }
}

} // namespace
} // namespace veltra::test
