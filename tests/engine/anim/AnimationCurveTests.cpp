/*
 * Checks curve evaluation, wrapping and key order, and the range and continuity of the Perlin
 * noise function. Expected curve values are worked out by hand from the key values and tangents.
 * The noise has no such table, so it is walked in small steps and judged by its bounds, its
 * largest jump and its spread.
 */
#include "engine/anim/AnimationCurve.h"

#include <gtest/gtest.h>

namespace {

using engine::AnimationCurve;
using engine::CurveWrap;

TEST(AnimationCurve, ReadsItsKeysAndEasesBetweenThem) {
    const AnimationCurve ease = AnimationCurve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f);
    const AnimationCurve line = AnimationCurve::Linear(0.0f, 0.0f, 2.0f, 4.0f);

    struct Case {
        const char* name;
        // Held by reference, so the two curves above must outlive the table.
        const AnimationCurve& curve;
        float time;
        float expected;
    };

    // With flat end tangents the ease follows 3t^2 - 2t^3: at t = 0.25 that is 0.1875 - 0.03125 =
    // 0.15625, below the 0.25 of a straight line.
    const Case cases[] = {
        {"ease start", ease, 0.0f, 0.0f},          {"ease end", ease, 1.0f, 1.0f},
        {"ease middle", ease, 0.5f, 0.5f},         {"ease quarter is slow", ease, 0.25f, 0.15625f},
        {"ease clamps before", ease, -1.0f, 0.0f}, {"ease clamps after", ease, 3.0f, 1.0f},
        {"linear middle", line, 1.0f, 2.0f},       {"linear quarter", line, 0.5f, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(c.curve.Evaluate(c.time), c.expected, 1e-5f);
    }
}

TEST(AnimationCurve, WrapsPastItsEnds) {
    AnimationCurve curve = AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
    curve.postWrap = CurveWrap::Loop;
    EXPECT_NEAR(curve.Evaluate(1.25f), 0.25f, 1e-5f);
    EXPECT_NEAR(curve.Evaluate(3.5f), 0.5f, 1e-5f);
    // Ping-pong runs the second pass backwards, so 1.25 reads the curve at 0.75.
    curve.postWrap = CurveWrap::PingPong;
    EXPECT_NEAR(curve.Evaluate(1.25f), 0.75f, 1e-5f);
    curve.preWrap = CurveWrap::Loop;
    EXPECT_NEAR(curve.Evaluate(-0.25f), 0.75f, 1e-5f);
}

TEST(AnimationCurve, KeysStaySortedAndEmptyCurvesReadZero) {
    AnimationCurve curve;
    EXPECT_EQ(curve.Evaluate(1.0f), 0.0f);
    curve.AddKey({2.0f, 5.0f, 0.0f, 0.0f});
    // A single key gives its value at times before it as well.
    EXPECT_EQ(curve.Evaluate(0.0f), 5.0f);
    // Added after a later key on purpose, to show that insertion sorts by time. With flat tangents
    // the midpoint of 1 and 5 is 3.
    curve.AddKey({0.0f, 1.0f, 0.0f, 0.0f});
    ASSERT_EQ(curve.Length(), 2u);
    EXPECT_EQ(curve.Keys().front().time, 0.0f);
    EXPECT_FLOAT_EQ(curve.Duration(), 2.0f);
    EXPECT_NEAR(curve.Evaluate(1.0f), 3.0f, 1e-5f);
}

TEST(PerlinNoise, StaysInRangeIsSmoothAndRepeatable) {
    float previous = engine::PerlinNoise(0.0f, 3.3f);
    float lowest = 1.0f;
    float highest = 0.0f;
    for (int step = 1; step < 4000; ++step) {
        const float x = static_cast<float>(step) * 0.01f;
        const float value = engine::PerlinNoise(x, 3.3f);
        EXPECT_GE(value, 0.0f);
        EXPECT_LE(value, 1.0f);
        EXPECT_LT(std::abs(value - previous), 0.05f) << "jump at x = " << x;
        lowest = std::min(lowest, value);
        highest = std::max(highest, value);
        previous = value;
    }
    // Without these two bounds a constant 0.5 would pass the range and jump checks.
    EXPECT_LT(lowest, 0.3f);
    EXPECT_GT(highest, 0.7f);
    // Gradient noise is zero at whole-number coordinates, which the 0 to 1 mapping puts at 0.5.
    EXPECT_FLOAT_EQ(engine::PerlinNoise(2.0f, 5.0f), 0.5f);
    EXPECT_EQ(engine::PerlinNoise(12.34f, 56.78f), engine::PerlinNoise(12.34f, 56.78f));
}

} // namespace
