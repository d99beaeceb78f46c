/*
 * Checks the small value types that are compared, hashed, printed and saved: a float range held
 * within limits, and animator names stored with their hash. The animator types compare by hash
 * alone, so a change of name or a load has to refresh the hash or equality would answer for the
 * old name. The last test sends each type through JSON into a default-built object and compares
 * the result.
 */
#include "framework/core/AnimatorState.h"
#include "framework/core/AnimatorValue.h"
#include "framework/core/RangedFloat.h"
#include "tests/framework/core/FrameworkTestSupport.h"
#include "tests/support/SceneFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace VeltraFPSRuntime::test {
namespace {

TEST(RangedFloatTest, BoundsMoveOnlyAsFarAsTheLimits) {
    // Without explicit limits, they lie one below the minimum and one above the maximum: 2 - 1 = 1
    // and 5 + 1 = 6.
    RangedFloat range(2.0f, 5.0f);
    EXPECT_FLOAT_EQ(range.GetMinLimit(), 1.0f);
    EXPECT_FLOAT_EQ(range.GetMaxLimit(), 6.0f);

    struct Case {
        const char* name;
        float min;
        float max;
        float expectedMin;
        float expectedMax;
    };

    const Case cases[] = {
        {"below and above the limits", 0.0f, 10.0f, 1.0f, 6.0f},
        {"inside the limits", 3.0f, 4.0f, 3.0f, 4.0f},
        {"at the limits", 1.0f, 6.0f, 1.0f, 6.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh range per case keeps one case's bounds from carrying over into the next. In the
        // first case SetMin(0) stops at 1 and SetMax(10) stops at 6.
        RangedFloat moved(2.0f, 5.0f);
        moved.SetMin(c.min);
        moved.SetMax(c.max);
        EXPECT_FLOAT_EQ(moved.GetMin(), c.expectedMin);
        EXPECT_FLOAT_EQ(moved.GetMax(), c.expectedMax);
    }
}

TEST(RangedFloatTest, EqualityAndHashIgnoreTheLimits) {
    const RangedFloat a(2.0f, 5.0f);
    const RangedFloat b(2.0f, 5.0f, -100.0f, 100.0f);
    EXPECT_EQ(a, b);
    // Equal values must hash alike for unordered containers to find them, so the hash has to leave
    // out the limits just as equality does.
    EXPECT_EQ(std::hash<RangedFloat>{}(a), std::hash<RangedFloat>{}(b));
    EXPECT_NE(a, RangedFloat(2.0f, 5.5f));
    EXPECT_NE(a, RangedFloat(2.5f, 5.0f));
}

TEST(RangedFloatTest, TextFormNamesAllFour) {
    EXPECT_EQ(RangedFloat(2.0f, 5.5f).ToString(), "Min: 2, Max: 5.5, Min Limit: 1, Max Limit: 6.5");
    RangedFloat limited(0.0f, 1.0f, -0.25f, 2.0f);
    // Moving the upper limit from 2 to 3 leaves the maximum at 1, since it already lies within the
    // new limit.
    limited.SetMaxLimit(3.0f);
    EXPECT_EQ(limited.ToString(), "Min: 0, Max: 1, Min Limit: -0.25, Max Limit: 3");
}

TEST(AnimatorHashTest, IsThirtyTwoBitFnv1aReadAsInt) {
    // All three hashes have the top bit set, so as an int they are negative: 0xe40c292c is
    // 3826002220 unsigned and -468965076 signed.
    EXPECT_EQ(AnimatorHash(""), static_cast<int>(0x811c9dc5u));
    EXPECT_EQ(AnimatorHash("a"), static_cast<int>(0xe40c292cu));
    EXPECT_EQ(AnimatorHash("foobar"), static_cast<int>(0xbf9cf968u));
    static_assert(AnimatorHash("a") == static_cast<int>(0xe40c292cu), "usable at compile time");
}

TEST(AnimatorStateTest, AStateMadeFromANameCrossFadesOverATenthOnLayerZero) {
    const AnimatorState reload = "Reload";
    EXPECT_EQ(reload.GetName(), "Reload");
    EXPECT_EQ(reload.GetLayer(), 0);
    EXPECT_FLOAT_EQ(reload.GetFixedTime(), 0.1f);
    EXPECT_EQ(static_cast<int>(reload), AnimatorHash("Reload"));
    EXPECT_EQ(static_cast<std::string>(reload), "Reload");

    // The empty state has no fade time, unlike a state made from a name, which gets 0.1.
    EXPECT_FLOAT_EQ(AnimatorState::none.GetFixedTime(), 0.0f);
    EXPECT_EQ(AnimatorState::none.GetName(), "");
    EXPECT_EQ(AnimatorState::none.GetNameHash(), AnimatorHash(""));
}

TEST(AnimatorStateTest, EqualityComparesHashesOnly) {
    const AnimatorState fire("Fire", 2, 0.3f);
    EXPECT_EQ(fire, AnimatorState("Fire", 0, 0.0f)) << "layer and time play no part";
    EXPECT_EQ(fire, "Fire");
    EXPECT_EQ(fire, std::string("Fire"));
    EXPECT_NE(fire, "Reload");

    AnimatorState renamed = fire;
    // The copy starts with the hash of "Fire". If SetName changed only the text, the copy would
    // still equal "Fire" and the next two checks would fail.
    renamed.SetName("Reload");
    EXPECT_EQ(renamed.GetNameHash(), AnimatorHash("Reload"));
    EXPECT_EQ(renamed, "Reload");
}

TEST(AnimatorValueTest, KeepsTheHashOfItsName) {
    const AnimatorValue speed = "Speed";
    EXPECT_EQ(static_cast<int>(speed), AnimatorHash("Speed"));
    EXPECT_EQ(speed, "Speed");
    EXPECT_NE(speed, AnimatorValue::none);
    AnimatorValue changed = speed;
    changed.SetName("Direction");
    EXPECT_EQ(changed.GetNameHash(), AnimatorHash("Direction"));
}

class ValueTypesJsonTest : public veltra::test::SceneFixture {};

TEST_F(ValueTypesJsonTest, ValueTypesRoundTripAndRecomputeTheirHashes) {
    AnimatorState state("Crouch Walk", 1, 0.25f);
    // The target starts with default values, so the name, layer and time checked below must come
    // from the loaded text.
    AnimatorState loadedState;
    RoundTrip(state, loadedState);
    EXPECT_EQ(loadedState.GetName(), "Crouch Walk");
    EXPECT_EQ(loadedState.GetNameHash(), AnimatorHash("Crouch Walk"));
    EXPECT_EQ(loadedState.GetLayer(), 1);
    EXPECT_FLOAT_EQ(loadedState.GetFixedTime(), 0.25f);

    AnimatorValue loadedValue;
    RoundTrip(AnimatorValue("IsGrounded"), loadedValue);
    // This compares hashes, so it fails if loading restores the name without its hash.
    EXPECT_EQ(loadedValue, "IsGrounded");

    RangedFloat loadedRange;
    // A maximum of 2 would give a default upper limit of 3, so reading back 9 shows that the limit
    // is stored and not derived again.
    RoundTrip(RangedFloat(1.0f, 2.0f, 0.0f, 9.0f), loadedRange);
    EXPECT_EQ(loadedRange.ToString(), "Min: 1, Max: 2, Min Limit: 0, Max Limit: 9");
}

} // namespace
} // namespace VeltraFPSRuntime::test
