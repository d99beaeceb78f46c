/*
 * Checks how surface materials change contacts: first the plain arithmetic that merges two surface
 * values, then simulated balls and crates whose rebound height or sliding distance must fall
 * inside a window. The simulated tests build a material through the fixture's helper, attach it to
 * one side of a contact, step the world and measure the body's motion. Their cases share one scene
 * and reuse the same spot, so moving objects are switched off when a case ends. The last test uses
 * no material and counts the debug lines drawn for static, trigger and kinematic colliders.
 */
#include "engine/data/Resources.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsMaterial.h"
#include "tests/engine/physics/PhysicsTest.h"

#include <algorithm>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace veltra::test {
namespace {

using namespace engine;

TEST(PhysicsMaterialCombine, PicksTheRuleOfTheStrongerMode) {
    struct Case {
        PhysicsMaterialCombine mode;
        float expected;
    };

    for (const Case c :
         {Case{PhysicsMaterialCombine::Average, 0.5f}, Case{PhysicsMaterialCombine::Minimum, 0.2f},
          Case{PhysicsMaterialCombine::Multiply, 0.16f}, Case{PhysicsMaterialCombine::Maximum, 0.8f}}) {
        // From 0.2 and 0.8 the modes give (0.2 + 0.8) / 2 = 0.5, 0.2, 0.2 * 0.8 = 0.16 and 0.8.
        // The four results differ, so swapping two modes cannot go unnoticed.
        EXPECT_NEAR(CombineSurfaceValues(0.2f, 0.8f, c.mode), c.expected, 1e-6f);
    }
}

class PhysicsMaterialTest : public PhysicsTest {
protected:
    /// A material owned by the resource cache (cleared with the engine).
    PhysicsMaterial* Material(float friction, float bounciness, PhysicsMaterialCombine combine) {
        auto material = std::make_unique<PhysicsMaterial>();
        material->SetFriction(friction);
        material->SetBounciness(bounciness);
        material->SetFrictionCombine(combine);
        material->SetBounceCombine(combine);
        // The counter gives each material of a test its own cache path: test-0.json, then
        // test-1.json.
        const std::string path = "data/physics/test-" + std::to_string(materialCount++) + ".json";
        return static_cast<PhysicsMaterial*>(Resources::Add(path, std::move(material)));
    }

    int materialCount = 0;
};

TEST_F(PhysicsMaterialTest, BouncinessDecidesTheRebound) {
    CreateFloor();

    struct Case {
        const char* name;
        float bounciness;
        float minimumPeak;
        float maximumPeak;
    };

    // The ball's centre falls 2.5 m, from 3 to its resting height of 0.5. Keeping 0.9 of the speed
    // keeps 0.81 of the height, so the ideal peak is about 0.5 + 0.81 * 2.5 = 2.5; the window
    // leaves room for losses in the solver.
    const Case cases[] = {{"dead", 0.0f, 0.0f, 0.55f}, {"bouncy", 0.9f, 1.3f, 3.0f}};
    for (const Case c : cases) {
        SCOPED_TRACE(c.name);
        Rigidbody* ball = CreateBall("Ball", {0, 3, 0}, 0.5f);
        // The floor gets no material here; Maximum makes the ball's 0.9 count even if the floor's
        // own value is lower.
        ball->GetSceneObject().GetComponent<SphereCollider>()->SetMaterial(
            Material(0.6f, c.bounciness, PhysicsMaterialCombine::Maximum));
        // Fall to the floor, then record the highest point after the first impact.
        bool bounced = false;
        // Stays 0 when the ball never rises faster than 0.5 m/s. That satisfies the dead case's
        // minimum of 0 but fails the bouncy case.
        float peak = 0.0f;
        // 150 frames are 2.5 s; the fall takes about 0.7 s and the rise after a 0.9 rebound about
        // as long.
        for (int frame = 0; frame < 150; ++frame) {
            Step(1);
            if (ball->GetVelocity().y > 0.5f) {
                bounced = true;
            }
            // Without this condition the starting height of 3 would count as the peak.
            if (bounced) {
                peak = std::max(peak, ball->GetPosition().y);
            }
        }
        EXPECT_GE(peak, c.minimumPeak);
        EXPECT_LE(peak, c.maximumPeak);
        ball->GetSceneObject().SetActive(false);
    }
}

TEST_F(PhysicsMaterialTest, FrictionDecidesHowFarABoxSlides) {
    struct Case {
        const char* name;
        float friction;
        PhysicsMaterialCombine combine;
        float minimum;
        float maximum;
    };

    // From 6 m/s: friction 1 stops a box within 1.9 m, the default 0.6 within 3.1 m, none not at all.
    const Case cases[] = {{"rubber", 1.0f, PhysicsMaterialCombine::Maximum, 1.0f, 2.5f},
                          {"default", 0.6f, PhysicsMaterialCombine::Average, 2.6f, 3.6f},
                          {"ice", 0.0f, PhysicsMaterialCombine::Minimum, 5.5f, 100.0f}};
    for (const Case c : cases) {
        SCOPED_TRACE(c.name);
        BoxCollider* floor = CreateFloor();
        // Only the floor gets the material. The crate keeps its default, so the mode decides which
        // side counts: Maximum lets the 1.0 win, Minimum the 0.
        floor->SetMaterial(Material(c.friction, 0.0f, c.combine));
        // Flat enough not to tip over while it slides.
        BoxCollider* crate = CreateBox("Crate", {-10, 0.1f, 0}, {0.6f, 0.2f, 0.6f});
        auto* body = crate->GetSceneObject().AddComponent<Rigidbody>();
        body->SetVelocity({6, 0, 0});
        // At friction 0.6 the crate loses about 5.9 m/s each second and stops after roughly 1 s.
        // Without friction it covers about 9 m, from x = -10 to -1, still on the slab that ends at
        // x = 20.
        RunSeconds(1.5f);
        const float travelled = body->GetPosition().x + 10.0f;
        EXPECT_GE(travelled, c.minimum);
        EXPECT_LE(travelled, c.maximum);
        // The next case lays its own floor in the same place, so this one must not stay active
        // beneath the crate.
        floor->GetSceneObject().SetActive(false);
        crate->GetSceneObject().SetActive(false);
    }
}

TEST_F(PhysicsTest, DebugLinesOutlineEachColliderInItsKindsColour) {
    CreateBox("Static", {0, 0, 0}, {2, 2, 2});
    CreateTrigger("Zone", {5, 0, 0}, {1, 1, 1});
    Rigidbody* ball = CreateBall("Ball", {-5, 0, 0});
    ball->SetUseGravity(false);
    ball->SetKinematic(true);
    int staticLines = 0;
    int triggerLines = 0;
    int kinematicLines = 0;
    for (const DebugLine& line : Physics::DebugLines()) {
        // Colours are compared exactly and are the only sign of a collider's kind; a line in
        // another colour is not counted.
        if (line.color == Color{1.0f, 0.85f, 0.2f, 1.0f}) {
            ++triggerLines;
            EXPECT_LE(std::abs(line.from.x - 5.0f), 0.5001f);
            EXPECT_LE(std::abs(line.to.x - 5.0f), 0.5001f);
        } else if (line.color == Color{0.35f, 0.8f, 0.35f, 1.0f}) {
            ++staticLines;
            EXPECT_NEAR(glm::length(line.to - line.from), 2.0f, 1e-4f);
            EXPECT_LE(std::abs(line.from.x), 1.0001f);
        } else if (line.color == Color{0.4f, 0.6f, 1.0f, 1.0f}) {
            ++kinematicLines;
            EXPECT_LE(glm::length(line.from - Vector3(-5, 0, 0)), 0.5001f);
        }
    }
    // A box has 12 edges, each drawn once; the ball's curves need more segments than that.
    EXPECT_EQ(staticLines, 12);
    EXPECT_EQ(triggerLines, 12);
    EXPECT_GT(kinematicLines, 12);
}

} // namespace
} // namespace veltra::test
