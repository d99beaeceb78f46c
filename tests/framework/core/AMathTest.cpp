/*
 * Pins the edge cases of the AMath helpers, from angle wrapping and rounding to centres, nearest
 * points and random positions. The pure functions come first, several through tables whose row
 * name goes into the trace, so that a failing row names itself. The scene fixture serves the
 * helpers that work on transforms and scene objects, and the random ones, which are sampled many
 * times because a single draw proves little.
 */
#include "framework/core/AMath.h"

#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "tests/support/SceneFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

namespace VeltraFPSRuntime::test {
namespace {

// Whole turns come off first and the limits apply afterwards: 725 loses 720 and becomes 5, where
// clamping alone would give 90. Exactly one turn is left as it is, so 720 under wide limits ends
// at 360 and not at 0.
TEST(AMathTest, ClampAngleBringsTheAngleIntoOneTurnBeforeClamping) {
    struct Case {
        const char* name;
        float angle;
        float min;
        float max;
        float expected;
    };

    const Case cases[] = {
        {"two turns and 5", 725.0f, -90.0f, 90.0f, 5.0f},
        {"minus one turn and 40", -400.0f, -90.0f, 90.0f, -40.0f},
        {"two turns stop at one", 720.0f, -1000.0f, 1000.0f, 360.0f},
        {"minus two turns stop at minus one", -720.0f, -1000.0f, 1000.0f, -360.0f},
        {"one turn is kept", 360.0f, -1000.0f, 1000.0f, 360.0f},
        {"inside, clamped high", 100.0f, -90.0f, 90.0f, 90.0f},
        {"inside, clamped low", -100.0f, -90.0f, 90.0f, -90.0f},
        {"inside, kept", 45.0f, -90.0f, 90.0f, 45.0f},
        {"many turns", 3610.0f, -90.0f, 90.0f, 10.0f},
        {"infinity clamps", std::numeric_limits<float>::infinity(), -90.0f, 90.0f, 90.0f},
    };
    // No number of turns brings infinity into range, so that row makes sure the wrap neither runs
    // on for ever nor yields NaN before the upper limit applies.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FLOAT_EQ(AMath::ClampAngle(c.angle, c.min, c.max), c.expected);
    }
}

TEST(AMathTest, AllocatePartRoundsHalvesToTheEvenPart) {
    struct Case {
        const char* name;
        float value;
        float part;
        float expected;
    };

    const Case cases[] = {
        {"a quarter in halves rounds down to even 0", 0.25f, 2.0f, 0.0f},
        {"three quarters in halves rounds up to even 2", 0.75f, 2.0f, 1.0f},
        {"1.25 in halves rounds to even 2", 1.25f, 2.0f, 1.0f},
        {"2.5 whole rounds to 2", 2.5f, 1.0f, 2.0f},
        {"3.5 whole rounds to 4", 3.5f, 1.0f, 4.0f},
        {"below half rounds down", 0.3f, 4.0f, 0.25f},
        {"negative half rounds to 0", -0.25f, 2.0f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FLOAT_EQ(AMath::AllocatePart(c.value, c.part), c.expected);
    }
}

// The share is value * 100 / maxValue with halves rounded to even: 3 of 8 is 37.5 and gives 38, 5
// of 8 is 62.5 and gives 62. Results may pass 100, and a maximum of 0 gives 0 instead of a
// division. The large row needs more than int arithmetic, because 2000000000 * 100 does not fit an
// int.
TEST(AMathTest, GetPersentRoundsExactlyWithHalvesToEven) {
    struct Case {
        const char* name;
        int value;
        int maxValue;
        int expected;
    };

    const Case cases[] = {
        {"a third", 1, 3, 33},
        {"two thirds", 2, 3, 67},
        {"12.5 to even 12", 1, 8, 12},
        {"37.5 to even 38", 3, 8, 38},
        {"62.5 to even 62", 5, 8, 62},
        {"all", 5, 5, 100},
        {"none", 0, 5, 0},
        {"over", 3, 2, 150},
        {"negative half", -1, 8, -12},
        {"no maximum", 1, 0, 0},
        {"large values", 2000000000, 2000000000, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(AMath::GetPersent(c.value, c.maxValue), c.expected);
    }
    EXPECT_FLOAT_EQ(AMath::GetPersent(1.0f, 4.0f), 25.0f);
}

TEST(AMathTest, SmallPredicatesAndNumbers) {
    // Both ends belong to the range, in the float and the int form alike.
    EXPECT_TRUE(AMath::InRange(5.0f, 5.0f, 6.0f));
    EXPECT_TRUE(AMath::InRange(6, 5, 6));
    EXPECT_FALSE(AMath::InRange(7, 5, 6));
    EXPECT_FALSE(AMath::InRange(4.99f, 5.0f, 6.0f));
    EXPECT_TRUE(AMath::Approximately(1.0f, 1.05f, 0.1f));
    EXPECT_FALSE(AMath::Approximately(1.0f, 1.1f, 0.1f)) << "the tolerance itself is not approximately";
    // The upper bound is already outside, so 3 in 0 to 3 starts again at 0. Going past it drops
    // the excess too: 4.5 in 1 to 4 gives 1, not 1.5.
    EXPECT_EQ(AMath::Loop(3, 0, 3), 0);
    EXPECT_EQ(AMath::Loop(2, 0, 3), 2);
    EXPECT_FLOAT_EQ(AMath::Loop(4.5f, 1.0f, 4.0f), 1.0f);
    EXPECT_FLOAT_EQ(AMath::Difference(2.0f, 5.0f), 3.0f);
    EXPECT_TRUE(AMath::IsDivisble(9, 3));
    EXPECT_FALSE(AMath::IsDivisble(10, 3));
    // A divisor of 0 has to be answered before any remainder is taken.
    EXPECT_FALSE(AMath::IsDivisble(1, 0));
    // The smallest int divided by -1 overflows, so a plain % is undefined for this pair although
    // the remainder is 0 in arithmetic.
    EXPECT_TRUE(AMath::IsDivisble(std::numeric_limits<int>::min(), -1));
    EXPECT_EQ(AMath::GetSettedBitCount(0), 0);
    EXPECT_EQ(AMath::GetSettedBitCount(0b1011), 3);
    // A negative int is widened to 64 bits together with its sign, so -1 counts 64 set bits and
    // not 32.
    EXPECT_EQ(AMath::GetSettedBitCount(-1), 64);
    EXPECT_FLOAT_EQ(AMath::Clamp(7.0f, RangedFloat(2.0f, 5.0f)), 5.0f) << "the limit 6 plays no part";
    EXPECT_FLOAT_EQ(AMath::Clamp(1.5f, RangedFloat(2.0f, 5.0f)), 2.0f);
}

TEST(AMathTest, NormalizeAngleAndClampRotation) {
    // Each axis is brought within a half turn of zero on its own: 270 - 360 = -90, -200 + 360 =
    // 160, and 90 is kept.
    const engine::Vector3 normalized = AMath::NormalizeAngle({270.0f, -200.0f, 90.0f});
    EXPECT_FLOAT_EQ(normalized.x, -90.0f);
    EXPECT_FLOAT_EQ(normalized.y, 160.0f);
    EXPECT_FLOAT_EQ(normalized.z, 90.0f);

    const engine::Quaternion pitched = engine::AngleAxis(80.0f, engine::Vectors::Right);
    const engine::Quaternion clamped = AMath::ClampRotation(pitched, -45.0f, 45.0f);
    // The result is scaled to make w equal to 1, so it is not of unit length. Its x is then the
    // tangent of half the pitch, and 2 * atan(x) gives the angle back; at the 45 degree limit x is
    // about 0.414.
    EXPECT_FLOAT_EQ(clamped.w, 1.0f);
    EXPECT_NEAR(2.0f * engine::kRad2Deg * std::atan(clamped.x), 45.0f, 1e-4f);
    const engine::Quaternion inside =
        AMath::ClampRotation(engine::AngleAxis(30.0f, engine::Vectors::Right), -45.0f, 45.0f);
    EXPECT_NEAR(2.0f * engine::kRad2Deg * std::atan(inside.x), 30.0f, 1e-4f);
}

TEST(AMathTest, CentersAndNearestPoints) {
    // The coordinates add up to 6 on each axis, so the mean of the three points is 2 throughout.
    const std::vector<engine::Vector3> points{{0, 2, 0}, {4, 4, 0}, {2, 0, 6}};
    const engine::Vector3 center = AMath::CenterOfVectors(points);
    EXPECT_FLOAT_EQ(center.x, 2.0f);
    EXPECT_FLOAT_EQ(center.y, 2.0f);
    EXPECT_FLOAT_EQ(center.z, 2.0f);
    EXPECT_FLOAT_EQ(AMath::HorizontalCenterOfVectors(points).y, 0.0f);
    // An empty list gives the zero vector instead of a division by a count of 0.
    EXPECT_EQ(AMath::CenterOfVectors(std::vector<engine::Vector3>{}), engine::Vectors::Zero);

    // The first two points are equally far from the origin, so only a strictly nearer point may
    // replace the one found before.
    const std::vector<engine::Vector3> tied{{1, 0, 0}, {-1, 0, 0}, {3, 0, 0}};
    EXPECT_EQ(AMath::GetNearestVector(engine::Vectors::Zero, tied), engine::Vector3(1, 0, 0))
        << "the earlier on ties";
    EXPECT_EQ(AMath::GetNearestVector(engine::Vectors::Zero, std::vector<engine::Vector3>{}),
              engine::Vectors::Zero);
}

class AMathSceneTest : public veltra::test::SceneFixture {};

TEST_F(AMathSceneTest, TransformHelpersSkipMissingEntries) {
    engine::Transform& near = CreateObject("Near")->GetTransform();
    engine::Transform& far = CreateObject("Far")->GetTransform();
    near.SetPosition({1, 1, 0});
    far.SetPosition({5, 3, 0});
    // The null entry must be left out of the count as well as the sum: x is (5 + 1) / 2 = 3, where
    // dividing by three would give 2.
    const std::vector<engine::Transform*> transforms{&far, nullptr, &near};

    const engine::Vector3 center = AMath::CenterOfVectors(transforms);
    EXPECT_FLOAT_EQ(center.x, 3.0f);
    EXPECT_FLOAT_EQ(center.y, 2.0f);
    EXPECT_FLOAT_EQ(AMath::HorizontalCenterOfVectors(transforms).y, 0.0f);
    EXPECT_EQ(AMath::GetNearestTransform(engine::Vectors::Zero, transforms), &near);
    // With nothing but null entries there is no nearest transform, and the answer is null.
    EXPECT_EQ(AMath::GetNearestTransform(engine::Vectors::Zero, std::vector<engine::Transform*>{nullptr}),
              nullptr);
}

TEST_F(AMathSceneTest, SetActiveChildrenSetsDirectChildrenOnly) {
    engine::SceneObject* parent = CreateObject("Parent");
    engine::SceneObject* child = CreateObject("Child");
    engine::SceneObject* grandchild = CreateObject("Grandchild");
    child->GetTransform().SetParent(&parent->GetTransform());
    grandchild->GetTransform().SetParent(&child->GetTransform());
    // Switched off beforehand, so that the last check can show it was turned on by the call made
    // on its direct parent.
    grandchild->SetActive(false);

    AMath::SetActiveChildren(*parent, false);
    EXPECT_TRUE(parent->ActiveSelf());
    EXPECT_FALSE(child->ActiveSelf());
    // The child itself is still inactive here. ActiveSelf reads an object's own flag, so the
    // grandchild reports true even below an inactive parent.
    AMath::SetActiveChildren(*child, true);
    EXPECT_TRUE(grandchild->ActiveSelf());
}

TEST_F(AMathSceneTest, RandomPositionsStayInTheirShapeAtTheCentresHeight) {
    const engine::Vector3 center{10.0f, 3.0f, -4.0f};
    for (int sample = 0; sample < 200; ++sample) {
        const engine::Vector3 inCircle = AMath::RandomPositionInCircle(center, 2.0f);
        EXPECT_FLOAT_EQ(inCircle.y, center.y);
        EXPECT_LE(glm::distance(inCircle, center), 2.0f + 1e-5f);

        // The sizes are full extents around the centre: a length of 4 reaches 2 either way, and a
        // width of 1 reaches 0.5.
        const engine::Vector3 inRectangle = AMath::RandomPositionInRectangle(center, 4.0f, 1.0f);
        EXPECT_FLOAT_EQ(inRectangle.y, center.y);
        EXPECT_LE(std::abs(inRectangle.x - center.x), 0.5f + 1e-5f) << "weight spans x";
        EXPECT_LE(std::abs(inRectangle.z - center.z), 2.0f + 1e-5f) << "length spans z";
    }
}

} // namespace
} // namespace VeltraFPSRuntime::test
