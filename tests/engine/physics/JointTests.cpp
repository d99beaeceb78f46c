/*
 * Simulates bodies held by character, hinge, fixed and spring joints and compares poses, angles
 * and forces with values worked out by hand. Link() makes a body; the test then adds a joint to it
 * and, where two links are joined, names the connected body. Without one, the joint holds its link
 * to a point in the world. Results are read after stepping, and tests that loop over whole setups
 * deactivate the old bodies before the next pass.
 */
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/FixedJoint.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/SpringJoint.h"
#include "tests/engine/physics/PhysicsTest.h"

#include <algorithm>
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace veltra::test {
namespace {

using namespace engine;

class PhysicsJointTest : public PhysicsTest {
protected:
    /// A 2 kg capsule link lying along x, `length` long, centred at `center`.
    Rigidbody* Link(const std::string& name, const Vector3& center, float length = 0.5f) {
        SceneObject* object = CreateObject(name);
        object->GetTransform().SetPosition(center);
        auto* capsule = object->AddComponent<CapsuleCollider>();
        // The long axis is local x, so the tests take half the length to either side on x as the
        // ends of a link.
        capsule->SetDirection(CapsuleDirection::X);
        capsule->SetRadius(0.1f);
        capsule->SetHeight(length);
        auto* body = object->AddComponent<Rigidbody>();
        body->SetMass(2.0f);
        return body;
    }
};

TEST_F(PhysicsJointTest, RagdollChainSettlesWithinItsLimits) {
    CreateFloor();
    constexpr int kLinks = 5;
    constexpr float kLength = 0.5f;
    // Ragdoll bones are usually nested: each link a child of the one before, written back parents first.
    for (const bool nested : {false, true}) {
        SCOPED_TRACE(nested ? "nested links" : "separate links");
        std::vector<Rigidbody*> links;
        std::vector<CharacterJoint*> joints;
        for (int i = 0; i < kLinks; ++i) {
            // Centres are one length apart, so neighbouring ends meet: link 0 ends at x = 0.25,
            // where link 1, centred at 0.5, begins.
            links.push_back(
                Link("Link" + std::to_string(i), {i * kLength, 1.5f, nested ? 3.0f : 0.0f}, kLength));
            if (i == 0) {
                continue;
            }
            Rigidbody* previous = links[static_cast<std::size_t>(i - 1)];
            // Moving a parent also moves its children, so a child's pose written before its
            // parent's would be shifted again. The nested pass covers this.
            if (nested) {
                links.back()->GetTransform().SetParent(&previous->GetTransform(), true);
            }
            auto* joint = links.back()->GetSceneObject().AddComponent<CharacterJoint>();
            joint->SetAnchor({-kLength * 0.5f, 0, 0});
            joint->SetConnectedBody(previous);
            joint->SetSwing1Limit(30.0f);
            joint->SetSwing2Limit(30.0f);
            joint->SetLowTwistLimit(-10.0f);
            joint->SetHighTwistLimit(10.0f);
            joints.push_back(joint);
        }
        // Spinning one end and throwing the other makes the chain bend and twist before it
        // settles.
        links.front()->SetAngularVelocity({0, 0, 3});
        links.back()->SetVelocity({0, 2, 1});
        RunSeconds(8.0f);
        for (int i = 0; i < kLinks; ++i) {
            SCOPED_TRACE(i);
            const Rigidbody* link = links[static_cast<std::size_t>(i)];
            EXPECT_TRUE(link->IsSleeping() || glm::length(link->GetVelocity()) < 0.05f);
            // A link lying on the floor has its centre at its radius, 0.1 m. Half of that allows
            // slight sinking but not falling through.
            EXPECT_GT(link->GetPosition().y, 0.05f);
            // The transform shows where the world has the body.
            EXPECT_LT(glm::length(link->GetTransform().GetPosition() - link->GetPosition()), 1e-4f);
            if (i == 0) {
                continue;
            }
            const Rigidbody* previous = links[static_cast<std::size_t>(i - 1)];
            const Transform& own = link->GetTransform();
            const Transform& other = previous->GetTransform();
            // The joined ends stay together.
            const Vector3 ownEnd = own.TransformPoint({-kLength * 0.5f, 0, 0});
            const Vector3 otherEnd = other.TransformPoint({kLength * 0.5f, 0, 0});
            EXPECT_LT(glm::length(ownEnd - otherEnd), 0.03f);
            // The bend between neighbours stays inside the swing cone (both swings at 30 degrees).
            const float bend =
                Angle(own.TransformDirection(Vectors::Right), other.TransformDirection(Vectors::Right));
            // Two swings of 30 degrees at right angles combine to about 42.4 degrees, and 3
            // degrees of slack make it 45.4.
            EXPECT_LT(bend, 30.0f * std::sqrt(2.0f) + 3.0f);
            EXPECT_FALSE(joints[static_cast<std::size_t>(i - 1)]->IsBroken());
        }
        for (Rigidbody* link : links) {
            link->GetSceneObject().SetActive(false);
        }
    }
}

TEST_F(PhysicsJointTest, HingeTurnsOnlyWithinItsLimits) {
    Rigidbody* door = Link("Door", {0.5f, 2, 0}, 1.0f);
    door->SetUseGravity(false);
    auto* hinge = door->GetSceneObject().AddComponent<HingeJoint>();
    // This end of the door is at (0, 2, 0) in the world. No body is connected, so the point stays
    // put.
    hinge->SetAnchor({-0.5f, 0, 0});
    hinge->SetAxis({0, 1, 0});
    hinge->SetUseLimits(true);
    hinge->SetLimits({-30.0f, 45.0f});
    Step(1);
    EXPECT_NEAR(hinge->GetAngle(), 0.0f, 0.5f);

    struct Push {
        float spin;
        float limit;
    };

    for (const Push push : {Push{4.0f, 45.0f}, Push{-4.0f, -30.0f}}) {
        SCOPED_TRACE(push.limit);
        door->SetAngularVelocity({0, push.spin, 0});
        // Starting at 0 makes the second pass skip the positive angles left over from the 45
        // degree stop.
        float extreme = 0.0f;
        for (int frame = 0; frame < 60; ++frame) {
            // The steady push holds the door against the stop; a single spin could bounce back and
            // end short of the limit.
            door->AddTorque({0, push.spin, 0}, ForceMode::Acceleration);
            Step(1);
            extreme =
                push.spin > 0 ? std::max(extreme, hinge->GetAngle()) : std::min(extreme, hinge->GetAngle());
        }
        EXPECT_NEAR(hinge->GetAngle(), push.limit, 3.0f);
        EXPECT_LT(std::abs(extreme), std::abs(push.limit) + 5.0f);
        // It turns about the hinge: the hinged end stays at the anchor.
        const Vector3 hingedEnd = door->GetTransform().TransformPoint({-0.5f, 0, 0});
        EXPECT_LT(glm::length(hingedEnd - Vector3(0, 2, 0)), 0.02f);
        // Turning about +y by a positive angle swings +x towards -z.
        const Vector3 tip = door->GetTransform().TransformPoint({0.5f, 0, 0});
        // The tip is 1 m from the hinge, so z is about -0.71 at 45 degrees and 0.5 at -30 degrees.
        EXPECT_NEAR(tip.z, -std::sin(push.limit * kDeg2Rad), 0.06f);
    }
    // A motor turns it the way its target velocity says.
    hinge->SetUseLimits(false);
    // The door still stands near -30 degrees. With the limits off and its spin cleared below, only
    // the motor can turn it, and 90 degrees per second should show as about 1.57 rad/s.
    hinge->SetMotor({90.0f, 50.0f});
    hinge->SetUseMotor(true);
    door->SetAngularVelocity({0, 0, 0});
    const float before = hinge->GetAngle();
    Step(20);
    EXPECT_GT(hinge->GetAngle(), before + 20.0f);
    EXPECT_NEAR(door->GetAngularVelocity().y, 90.0f * kDeg2Rad, 0.1f);
}

TEST_F(PhysicsJointTest, FixedJointBreaksAboveItsBreakForce) {
    struct Case {
        const char* name;
        float breakForce;
        bool breaks;
    };

    // A 2 kg link held against gravity needs about 19.6 N.
    for (const Case c : {Case{"weak", 10.0f, true}, Case{"strong", 60.0f, false}}) {
        SCOPED_TRACE(c.name);
        Rigidbody* weight = Link("Weight", {0, 5, 0});
        auto* joint = weight->GetSceneObject().AddComponent<FixedJoint>();
        joint->SetBreakForce(c.breakForce);
        // A joint that breaks is destroyed, which empties the reference. The raw pointer would
        // then dangle, so it is used below only in the case that holds.
        const Ref<FixedJoint> ref(joint);
        RunSeconds(0.5f);
        EXPECT_EQ(!ref, c.breaks);
        if (c.breaks) {
            EXPECT_LT(weight->GetPosition().y, 4.0f);
        } else {
            EXPECT_NEAR(weight->GetPosition().y, 5.0f, 0.01f);
            EXPECT_NEAR(joint->GetCurrentForce().y, 2.0f * 9.81f, 1.0f);
            EXPECT_FALSE(joint->IsBroken());
        }
        weight->GetSceneObject().SetActive(false);
    }
}

TEST_F(PhysicsJointTest, SpringHoldsAWeightBelowItsRestLength) {
    Rigidbody* weight = Link("Weight", {0, 3, 0});
    weight->SetMass(1.0f);
    auto* spring = weight->GetSceneObject().AddComponent<SpringJoint>();
    // Automatic placement would put the connected anchor at the link's own anchor instead of 1 m
    // above it.
    spring->SetAutoConfigureConnectedAnchor(false);
    spring->SetConnectedAnchor({0, 4, 0});
    spring->SetSpring(100.0f);
    spring->SetDamper(5.0f);
    // The weight starts exactly 1 m below the connected anchor, so the spring is slack at first
    // and pulls only once the weight sinks further.
    spring->SetMaxDistance(1.0f);
    spring->SetTolerance(0.0f);
    RunSeconds(6.0f);
    // At rest the spring's excess stretch carries the weight: m g / k = 0.098 m.
    EXPECT_NEAR(weight->GetPosition().y, 3.0f - 9.81f / 100.0f, 0.01f);
    EXPECT_NEAR(spring->GetCurrentForce().y, 9.81f, 0.2f);
}

TEST_F(PhysicsJointTest, ConnectedAnchorIsPlacedAtTheAnchorAutomatically) {
    Rigidbody* a = Link("A", {0, 5, 0});
    a->SetKinematic(true);
    Rigidbody* b = Link("B", {0.5f, 5, 0});
    auto* joint = b->GetSceneObject().AddComponent<CharacterJoint>();
    joint->SetAnchor({-0.25f, 0, 0});
    joint->SetConnectedBody(a);
    Step(1);
    // B's anchor is at (0.25, 5, 0) in the world, which is (0.25, 0, 0) seen from A. A is
    // kinematic, so gravity does not move that frame.
    const Vector3 expected =
        a->GetTransform().InverseTransformPoint(b->GetTransform().TransformPoint({-0.25f, 0, 0}));
    EXPECT_NEAR(joint->GetConnectedAnchor().x, expected.x, 1e-4f);
    EXPECT_NEAR(joint->GetConnectedAnchor().y, expected.y, 1e-4f);
}

} // namespace
} // namespace veltra::test
