#include "engine/physics/CharacterMover.h"
#include "engine/physics/Physics.h"
#include "tests/engine/physics/PhysicsTest.h"

#include <algorithm>
#include <gtest/gtest.h>

#include <cmath>

namespace veltra::test {
namespace {

using namespace engine;

/// A mover standing on a floor at y = 0, walked by the test one physics step at a time.
class CharacterMoverTest : public PhysicsTest {
protected:
    void SetUp() override {
        PhysicsTest::SetUp();
        CreateFloor();
        mover = CreateMover("Player", {0, 0, 0});
        Settle();
    }

    /// Lets the mover drop onto what is below it.
    void Settle() {
        for (int i = 0; i < 5; ++i) {
            mover->Move({0, -0.2f, 0});
            Step(1);
        }
    }

    /// Moves `steps` times by `perStep` plus a little gravity, one physics step each; returns the last flags.
    CollisionFlags Walk(const Vector3& perStep, int steps) {
        CollisionFlags flags = CollisionFlags::None;
        for (int i = 0; i < steps; ++i) {
            flags = mover->Move(perStep + Vector3(0, -0.05f, 0));
            Step(1);
        }
        return flags;
    }

    Vector3 Feet() const { return mover->GetTransform().GetPosition(); }

    /// A box rotated about z by `degrees` whose top face rises from (startX, 0) towards +x.
    BoxCollider* CreateSlope(float startX, float degrees) {
        const float angle = degrees * kDeg2Rad;
        constexpr float kLength = 12.0f;
        const Vector3 center(startX + 0.5f * kLength * std::cos(angle) + 0.5f * std::sin(angle),
                             0.5f * kLength * std::sin(angle) - 0.5f * std::cos(angle), 0.0f);
        BoxCollider* slope = CreateBox("Slope", center, {kLength, 1, 6});
        slope->GetTransform().SetRotation(AngleAxis(degrees, Vectors::Forward));
        return slope;
    }

    CharacterMover* mover = nullptr;
};

TEST_F(CharacterMoverTest, WalksOnFlatGroundTouchingOnlyBelow) {
    EXPECT_TRUE(mover->IsGrounded());
    // Created touching the floor it stays there; once moved, it keeps the skin width above it.
    EXPECT_GE(Feet().y, -1e-4f);
    EXPECT_LE(Feet().y, mover->GetSkinWidth() + 0.01f);
    const CollisionFlags flags = Walk({0.1f, 0, 0}, 20);
    EXPECT_EQ(flags, CollisionFlags::Below);
    EXPECT_NEAR(Feet().x, 2.0f, 1e-3f);
    EXPECT_NEAR(Feet().y, mover->GetSkinWidth(), 0.02f);
    EXPECT_NEAR(mover->GetVelocity().x, 0.1f / kStep, 0.01f);
    EXPECT_NEAR(mover->GetVelocity().y, 0.0f, 0.5f);
}

TEST_F(CharacterMoverTest, ClimbsAStepLowerThanTheStepOffset) {
    CreateBox("Step", {3, 0.125f, 0}, {2, 0.25f, 4});
    const CollisionFlags flags = Walk({0.05f, 0, 0}, 60);
    EXPECT_TRUE(HasAny(flags, CollisionFlags::Below));
    EXPECT_GT(Feet().x, 2.8f);
    EXPECT_NEAR(Feet().y, 0.25f + mover->GetSkinWidth(), 0.03f);
}

TEST_F(CharacterMoverTest, StopsAtAStepHigherThanTheStepOffset) {
    CreateBox("Ledge", {3, 0.25f, 0}, {2, 0.5f, 4});
    const CollisionFlags flags = Walk({0.05f, 0, 0}, 60);
    EXPECT_EQ(flags, CollisionFlags::Sides | CollisionFlags::Below);
    EXPECT_LT(Feet().x, 2.0f - mover->GetRadius() + 0.01f);
    EXPECT_GT(Feet().x, 2.0f - mover->GetRadius() - mover->GetSkinWidth() - 0.02f);
    EXPECT_LT(Feet().y, 0.15f);
}

TEST_F(CharacterMoverTest, SlidesAlongAWall) {
    CreateBox("Wall", {2, 1, 0}, {1, 2, 20});
    const CollisionFlags flags = Walk({0.1f, 0, 0.1f}, 30);
    EXPECT_EQ(flags, CollisionFlags::Sides | CollisionFlags::Below);
    // Pressed against the face at x = 1.5, still moving along it.
    EXPECT_NEAR(Feet().x, 1.5f - mover->GetRadius() - mover->GetSkinWidth(), 0.02f);
    EXPECT_GT(Feet().z, 2.9f);
    EXPECT_NEAR(mover->GetVelocity().x, 0.0f, 0.05f);
    EXPECT_NEAR(mover->GetVelocity().z, 0.1f / kStep, 0.1f);
}

TEST_F(CharacterMoverTest, WalksUpASlopeWithinTheLimitButNotASteeperOne) {
    struct SlopeCase {
        const char* name;
        float degrees;
        bool climbs;
    };

    const SlopeCase cases[] = {{"gentle", 30.0f, true}, {"steep", 60.0f, false}};
    for (const SlopeCase& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NEAR(mover->GetSlopeLimit(), 45.0f, 1e-6f);
        BoxCollider* slope = CreateSlope(1.0f, c.degrees);
        const CollisionFlags flags = Walk({0.05f, 0, 0}, 80);
        if (c.climbs) {
            EXPECT_GT(Feet().y, 0.8f);
            EXPECT_GT(Feet().x, 2.5f);
            EXPECT_TRUE(HasAny(flags, CollisionFlags::Below));
        } else {
            EXPECT_LT(Feet().y, 0.3f);
            EXPECT_LT(Feet().x, 1.5f);
            EXPECT_TRUE(HasAny(flags, CollisionFlags::Sides));
        }
        slope->GetSceneObject().SetActive(false);
        mover->GetTransform().SetPosition({0, 0, 0});
        Settle();
    }
}

TEST_F(CharacterMoverTest, HitsALowCeilingAbove) {
    CreateBox("Ceiling", {0, 2.8f, 0}, {4, 1, 4});
    // Top of the capsule at 2 + skin; the ceiling's underside at 2.3.
    const CollisionFlags flags = mover->Move({0, 1.0f, 0});
    EXPECT_TRUE(HasAny(flags, CollisionFlags::Above));
    EXPECT_FALSE(mover->IsGrounded());
    EXPECT_NEAR(Feet().y + 2.0f, 2.3f - mover->GetSkinWidth(), 0.02f);
    const CollisionFlags free = mover->Move({0.0f, 0.0f, 3.0f});
    EXPECT_FALSE(HasAny(free, CollisionFlags::Above));
}

TEST_F(CharacterMoverTest, CrouchingLetsItPassUnderALowObstacle) {
    // The underside of the duct is at 1.4 m.
    CreateBox("Duct", {3, 2.4f, 0}, {2, 2, 4});
    Walk({0.05f, 0, 0}, 60);
    EXPECT_LT(Feet().x, 2.0f - mover->GetRadius() + 0.01f);
    // The standing capsule is hit by a ray at head height, the crouched one is not.
    EXPECT_TRUE(Physics::Raycast(Feet() + Vector3(0, 1.7f, -3), {0, 0, 1}, 6.0f));

    mover->SetHeight(1.2f);
    mover->SetCenter({0, 0.6f, 0});
    EXPECT_FALSE(Physics::Raycast(Feet() + Vector3(0, 1.7f, -3), {0, 0, 1}, 6.0f));
    EXPECT_TRUE(Physics::Raycast(Feet() + Vector3(0, 0.6f, -3), {0, 0, 1}, 6.0f));
    Walk({0.05f, 0, 0}, 60);
    EXPECT_GT(Feet().x, 4.0f);
    EXPECT_NEAR(Feet().y, mover->GetSkinWidth(), 0.02f);
}

TEST_F(CharacterMoverTest, ReportsEveryColliderItTouchesInsideMove) {
    CallbackLog* recorder = &Record(mover->GetSceneObject());
    BoxCollider* wall = CreateBox("Wall", {1.4f, 1, 0}, {1, 2, 4});
    // The floor is touched on the way down, the wall on the way along.
    mover->Move({0.5f, -0.1f, 0});
    EXPECT_GE(recorder->Count("ControllerHit:Wall"), 1);
    EXPECT_GE(recorder->Count("ControllerHit:Floor"), 1);
    bool sawWall = false;
    for (const ControllerHit& hit : recorder->controllerHits) {
        if (hit.collider.Get() != wall) {
            continue;
        }
        sawWall = true;
        EXPECT_EQ(hit.controller.Get(), mover);
        EXPECT_NEAR(hit.normal.x, -1.0f, 0.01f);
        EXPECT_NEAR(hit.moveDirection.x, 1.0f, 1e-4f);
        EXPECT_NEAR(hit.point.x, 0.9f, 0.01f);
        EXPECT_LE(hit.moveLength, 0.5f);
        EXPECT_FALSE(hit.rigidbody);
    }
    EXPECT_TRUE(sawWall);
}

TEST_F(CharacterMoverTest, WritingTheTransformTeleportsIt) {
    CreateBox("Wall", {3, 1, 0}, {1, 2, 20});
    mover->GetTransform().SetPosition({5, 0.08f, 0});
    Walk({0.05f, 0, 0}, 10);
    EXPECT_GT(Feet().x, 5.4f);
    EXPECT_TRUE(mover->IsGrounded());
}

TEST_F(CharacterMoverTest, EntersStaysInAndLeavesATrigger) {
    BoxCollider* zone = CreateTrigger("Zone", {3, 1, 0}, {1, 2, 4});
    CallbackLog* zoneRecorder = &Record(zone->GetSceneObject());
    CallbackLog* moverRecorder = &Record(mover->GetSceneObject());
    // The mover walks through the volume: triggers do not block it.
    Walk({0.05f, 0, 0}, 120);
    EXPECT_GT(Feet().x, 5.9f);
    EXPECT_EQ(zoneRecorder->Count("TriggerEnter:Player"), 1);
    EXPECT_EQ(zoneRecorder->Count("TriggerExit:Player"), 1);
    EXPECT_GT(zoneRecorder->Count("TriggerStay:Player"), 10);
    EXPECT_EQ(zoneRecorder->events.front(), "TriggerEnter:Player");
    EXPECT_EQ(zoneRecorder->events.back(), "TriggerExit:Player");
    EXPECT_EQ(moverRecorder->Count("TriggerEnter:Zone"), 1);
    EXPECT_EQ(moverRecorder->Count("TriggerExit:Zone"), 1);
    EXPECT_EQ(moverRecorder->Count("ControllerHit:Zone"), 0);
}

TEST_F(CharacterMoverTest, BlocksDynamicBodies) {
    Rigidbody* ball = CreateBall("Ball", {-3, 0.25f, 0}, 0.25f);
    ball->SetVelocity({4, 0, 0});
    float furthest = -3.0f;
    for (int frame = 0; frame < 120; ++frame) {
        Step(1);
        furthest = std::max(furthest, ball->GetPosition().x);
    }
    // The capsule's side is at x = -0.5: the ball may dent it on impact but bounces back out.
    EXPECT_GT(furthest, -1.2f);
    EXPECT_LT(furthest, -0.5f);
    EXPECT_LT(ball->GetPosition().x, -0.5f - 0.25f + 0.01f);
}

TEST_F(CharacterMoverTest, ShortMovesDoNothing) {
    const Vector3 before = Feet();
    mover->SetMinMoveDistance(0.01f);
    mover->Move({0.005f, 0, 0});
    EXPECT_EQ(Feet(), before);
    EXPECT_EQ(mover->GetVelocity(), Vector3(0.0f));
    mover->Move({0.02f, 0, 0});
    EXPECT_NEAR(Feet().x, before.x + 0.02f, 1e-4f);
}

} // namespace
} // namespace veltra::test
