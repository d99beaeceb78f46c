/*
 * Runs small physics scenes and checks which trigger and collision callbacks each side of a pair
 * receives, how often and in what order. Record() gives an object a log; a test steps the world
 * and then reads event strings that carry the other object's name. The trigger tests share one
 * drifting ball and one volume, and differ in what is destroyed, disabled or created during the
 * overlap. The later tests build their own scenes for static and kinematic pairs, contact data and
 * ignored pairs.
 */
#include "engine/core/Object.h"
#include "engine/physics/Physics.h"
#include "tests/engine/physics/PhysicsTest.h"

#include <gtest/gtest.h>

#include <cmath>

namespace veltra::test {
namespace {

using namespace engine;

/// A ball gliding along +z at 2 m/s without gravity through a trigger volume at z = 0.
class PhysicsTriggerTest : public PhysicsTest {
protected:
    // The zone spans z = -0.5 to 0.5 and the ball's radius is 0.25, so they overlap while its
    // centre is within 0.75 of z = 0. Starting at z = -2 with 2 m/s, that is from about 0.63 s to
    // 1.38 s, and after RunSeconds(1.0f) the ball is in the middle.
    void SetUp() override {
        PhysicsTest::SetUp();
        zone = CreateTrigger("Zone", {0, 1, 0}, {2, 2, 1});
        zoneLog = &Record(zone->GetSceneObject());
        ball = CreateBall("Ball", {0, 1, -2}, 0.25f);
        ball->SetUseGravity(false);
        ballLog = &Record(ball->GetSceneObject());
        ball->SetVelocity({0, 0, 2});
    }

    BoxCollider* zone = nullptr;
    Rigidbody* ball = nullptr;
    // The logs are read even after their objects are destroyed, so a log has to outlive the object
    // it records.
    CallbackLog* zoneLog = nullptr;
    CallbackLog* ballLog = nullptr;
};

TEST_F(PhysicsTriggerTest, EnterThenStayEveryStepThenExit) {
    int stepsInside = 0;
    for (int frame = 0; frame < 150; ++frame) {
        Step(1);
        const float z = ball->GetPosition().z;
        // The 0.05 taken off the reach of 0.75 leaves out steps at the border, where the overlap
        // could go either way.
        if (std::abs(z) < 0.5f + 0.25f - 0.05f) {
            ++stepsInside;
        }
    }
    ASSERT_GE(zoneLog->events.size(), 3u);
    EXPECT_EQ(zoneLog->events.front(), "TriggerEnter:Ball");
    EXPECT_EQ(zoneLog->events.back(), "TriggerExit:Ball");
    EXPECT_EQ(zoneLog->Count("TriggerEnter:Ball"), 1);
    EXPECT_EQ(zoneLog->Count("TriggerExit:Ball"), 1);
    // One fewer is accepted because the step that begins the overlap reports an enter, not a stay.
    EXPECT_GE(zoneLog->Count("TriggerStay:Ball"), stepsInside - 1);
    EXPECT_EQ(ballLog->events.front(), "TriggerEnter:Zone");
    EXPECT_EQ(ballLog->events.back(), "TriggerExit:Zone");
    EXPECT_EQ(ballLog->Count("TriggerStay:Zone"), zoneLog->Count("TriggerStay:Ball"));
    // Triggers do not stop bodies.
    EXPECT_GT(ball->GetPosition().z, 2.5f);
    EXPECT_NEAR(ball->GetVelocity().z, 2.0f, 1e-4f);
    EXPECT_EQ(zoneLog->CountKind("CollisionEnter"), 0);
}

TEST_F(PhysicsTriggerTest, ObjectDestroyedInsideGetsNothingMoreAndTheVolumeSeesItLeave) {
    RunSeconds(1.0f);
    ASSERT_EQ(zoneLog->Count("TriggerEnter:Ball"), 1);
    // With the ball at rest in the middle, an exit can come only from its destruction.
    ball->SetVelocity({0, 0, 0});
    const std::size_t ballEvents = ballLog->events.size();
    Destroy(&ball->GetSceneObject());
    Step(1);
    EXPECT_EQ(ballLog->events.size(), ballEvents);
    EXPECT_EQ(zoneLog->Count("TriggerExit:Ball"), 1);
    EXPECT_EQ(zoneLog->events.back(), "TriggerExit:Ball");
    const std::size_t zoneEvents = zoneLog->events.size();
    Step(5);
    EXPECT_EQ(zoneLog->events.size(), zoneEvents);
}

TEST_F(PhysicsTriggerTest, VolumeDestroyingItselfOnEnterLetsTheBodyLeave) {
    zone->GetSceneObject().GetComponent<CallbackRecorder>()->destroySelfOnTriggerEnter = true;
    RunSeconds(1.0f);
    EXPECT_EQ(zoneLog->events, (std::vector<std::string>{"TriggerEnter:Ball"}));
    EXPECT_EQ(ballLog->Count("TriggerEnter:Zone"), 1);
    EXPECT_EQ(ballLog->Count("TriggerExit:Zone"), 1);
    EXPECT_EQ(ballLog->events.back(), "TriggerExit:Zone");
}

TEST_F(PhysicsTriggerTest, DisabledReceiversStillHearInactiveOnesDoNot) {
    zone->GetSceneObject().GetComponent<CallbackRecorder>()->SetEnabled(false);
    RunSeconds(1.0f);
    EXPECT_EQ(zoneLog->Count("TriggerEnter:Ball"), 1);
    ball->SetVelocity({0, 0, 0});
    const std::size_t zoneEvents = zoneLog->events.size();
    // Deactivating the zone ends the pair: the ball hears it leave, the inactive zone hears nothing.
    zone->GetSceneObject().SetActive(false);
    // No step has run since the zone was deactivated, so the exit must be delivered inside
    // SetActive() itself.
    EXPECT_EQ(ballLog->events.back(), "TriggerExit:Zone");
    Step(3);
    EXPECT_EQ(zoneLog->events.size(), zoneEvents);
}

/// Creates a static box in its first trigger enter and destroys the body that entered.
class Spawner : public Component {
public:
    // Also serves as the flag that limits the work to the first enter.
    SceneObject* spawned = nullptr;

protected:
    void OnTriggerEnter(Collider& other) override {
        if (spawned != nullptr) {
            return;
        }
        spawned = SceneObject::Create("Spawned");
        spawned->GetTransform().SetPosition({5, 1, 5});
        spawned->AddComponent<BoxCollider>();
        Destroy(&other.GetSceneObject());
    }
};

TEST_F(PhysicsTriggerTest, ReceiversMayCreateAndDestroyObjects) {
    auto* spawner = zone->GetSceneObject().AddComponent<Spawner>();
    RunSeconds(1.0f);
    ASSERT_NE(spawner->spawned, nullptr);
    // The first ray drops onto the new box, which shows that it joined the physics world. The
    // second follows the ball's track and ignores triggers, since the zone would otherwise be hit;
    // it finds nothing once the ball is gone.
    EXPECT_TRUE(Physics::Raycast({5, 5, 5}, {0, -1, 0}));
    EXPECT_FALSE(Physics::Raycast({0, 1, -5}, {0, 0, 1}, 10.0f, kAllLayers, QueryTriggerInteraction::Ignore));
    EXPECT_EQ(zoneLog->Count("TriggerExit:Ball"), 1);
}

TEST_F(PhysicsTest, StaticCollidersDoNotReportEachOther) {
    BoxCollider* zone = CreateTrigger("Zone", {0, 0, 0}, {2, 2, 2});
    CallbackLog* log = &Record(zone->GetSceneObject());
    CreateBox("Pillar", {0, 0, 0}, {1, 1, 1});
    RunSeconds(0.5f);
    EXPECT_TRUE(log->events.empty());
}

TEST_F(PhysicsTest, KinematicBodiesTriggerStaticVolumes) {
    BoxCollider* zone = CreateTrigger("Zone", {0, 0, 0}, {2, 2, 2});
    CallbackLog* log = &Record(zone->GetSceneObject());
    Rigidbody* platform = CreateBall("Platform", {0, 0, 5});
    platform->SetKinematic(true);
    for (int frame = 0; frame < 100; ++frame) {
        // The last position is 5 - 99 * 0.1 = -4.9, past the far side. Steps of 0.1 m cannot jump
        // over a zone 2 m deep.
        platform->GetTransform().SetPosition({0, 0, 5.0f - frame * 0.1f});
        Step(1);
    }
    EXPECT_EQ(log->Count("TriggerEnter:Platform"), 1);
    EXPECT_EQ(log->Count("TriggerExit:Platform"), 1);
}

TEST_F(PhysicsTest, LandingReportsCollisionEnterStayAndExit) {
    BoxCollider* floor = CreateFloor();
    CallbackLog* floorLog = &Record(floor->GetSceneObject());
    Rigidbody* ball = CreateBall("Ball", {0, 2.5f, 0}, 0.5f, 2.0f);
    CallbackLog* ballLog = &Record(ball->GetSceneObject());
    RunSeconds(1.5f);
    ASSERT_EQ(ballLog->Count("CollisionEnter:Floor"), 1);
    ASSERT_EQ(floorLog->Count("CollisionEnter:Ball"), 1);
    EXPECT_GT(ballLog->Count("CollisionStay:Floor"), 5);

    const Collision& landing = ballLog->collisions.front();
    EXPECT_EQ(landing.collider.Get(), floor);
    EXPECT_FALSE(landing.rigidbody);
    EXPECT_EQ(landing.transform.Get(), &floor->GetTransform());
    ASSERT_FALSE(landing.contacts.empty());
    EXPECT_NEAR(landing.contacts.front().normal.y, 1.0f, 0.01f);
    EXPECT_NEAR(landing.contacts.front().point.y, 0.0f, 0.05f);
    // Falling 2 m: about 6.3 m/s at impact.
    EXPECT_NEAR(glm::length(landing.relativeVelocity), std::sqrt(2.0f * 9.81f * 2.0f), 0.4f);
    // The velocity is the other side's minus the receiver's: 0 - (-6.3) = 6.3 for the ball and
    // -6.3 for the floor. The normal points towards the receiver, so it flips as well.
    EXPECT_GT(landing.relativeVelocity.y, 0.0f);
    EXPECT_GT(landing.impulse.y, 0.0f);

    const Collision& seenByFloor = floorLog->collisions.front();
    EXPECT_EQ(seenByFloor.rigidbody.Get(), ball);
    EXPECT_NEAR(seenByFloor.contacts.front().normal.y, -1.0f, 0.01f);
    EXPECT_LT(seenByFloor.relativeVelocity.y, 0.0f);

    ball->GetTransform().SetPosition({0, 5, 0});
    Step(2);
    EXPECT_EQ(ballLog->Count("CollisionExit:Floor"), 1);
    EXPECT_EQ(floorLog->Count("CollisionExit:Ball"), 1);
}

TEST_F(PhysicsTest, LayerMatrixAndIgnoredPairsLetBodiesPassThrough) {
    constexpr int kDebris = 9;
    constexpr int kGround = 10;

    struct Case {
        const char* name;
        bool ignoreLayers;
        bool ignorePair;
        bool landsOnFloor;
    };

    const Case cases[] = {
        {"colliding layers", false, false, true},
        {"ignored layer pair", true, false, false},
        {"ignored collider pair", false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Physics::ResetSettings();
        BoxCollider* floor = CreateFloor(0.0f, kGround);
        Rigidbody* ball = CreateBall("Ball", {0, 1, 0}, 0.5f, 1.0f, kDebris);
        CallbackLog* log = &Record(ball->GetSceneObject());
        Physics::IgnoreLayerCollision(kDebris, kGround, c.ignoreLayers);
        Physics::IgnoreCollision(*ball->GetSceneObject().GetComponent<Collider>(), *floor, c.ignorePair);
        // The colliders are passed in swapped order, so an ignored pair must not depend on which
        // comes first.
        EXPECT_EQ(Physics::GetIgnoreCollision(*floor, *ball->GetSceneObject().GetComponent<Collider>()),
                  c.ignorePair);
        RunSeconds(1.0f);
        // A ball that lands rests at y = 0.5, while one that passes through falls about 4.9 m in
        // the second and ends near y = -3.9.
        EXPECT_EQ(ball->GetPosition().y > 0.0f, c.landsOnFloor);
        EXPECT_EQ(log->Count("CollisionEnter:Floor"), c.landsOnFloor ? 1 : 0);
        // These objects outlast the loop pass. Left active, the first case's floor would catch the
        // third case's ball, which ignores only its own floor.
        floor->GetSceneObject().SetActive(false);
        ball->GetSceneObject().SetActive(false);
    }
}

} // namespace
} // namespace veltra::test
