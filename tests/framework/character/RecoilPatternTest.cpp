/*
 * Checks how kick and recoil settings are randomised, defaulted, saved and looked up. A
 * KickbackProperty yields position and rotation kicks, a RecoilPattern holds one of these beside
 * its recoil ranges and camera shake, and a RecoilMapping finds a pattern by ControllerState. The
 * tests climb that chain and end with the mapping data of the game itself.
 */
#include "framework/character/RecoilPattern.h"

#include "engine/data/Resources.h"
#include "framework/character/KickbackProperty.h"
#include "framework/character/RecoilMapping.h"
#include "tests/framework/core/FrameworkTestSupport.h"
#include "tests/support/SceneFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

namespace VeltraFPSRuntime::test {
namespace {

using engine::Vector3;

TEST(KickbackPropertyTest, AFixedKickIsTheStoredOneAndARandomOneStaysWithinIt) {
    KickbackProperty kick;
    kick.SetRandomizePosition(false);
    // With randomising off, repeated calls must agree exactly, so the default kick is compared
    // without a tolerance.
    for (int shot = 0; shot < 5; ++shot) {
        EXPECT_EQ(kick.GetKickbackPosition(), Vector3(0.01f, 0.01f, -0.01f));
    }
    kick.SetRandomizePosition(true);
    kick.SetRandomizeRotation(true);
    // Once randomised, only the size of each stored component matters: -4 on y bounds the result
    // to 4 either way, and 0 on z leaves nothing to draw from, so that axis stays 0.
    kick.SetKickbackRotation({2.0f, -4.0f, 0.0f});
    std::set<float> seen;
    for (int shot = 0; shot < 50; ++shot) {
        const Vector3 position = kick.GetKickbackPosition();
        const Vector3 rotation = kick.GetKickbackRotation();
        for (int axis = 0; axis < 3; ++axis) {
            // The small slack allows for float rounding at the edge of the range.
            EXPECT_LE(std::abs(position[axis]), 0.01f + 1e-7f);
        }
        EXPECT_LE(std::abs(rotation.x), 2.0f);
        EXPECT_LE(std::abs(rotation.y), 4.0f);
        EXPECT_EQ(rotation.z, 0.0f);
        seen.insert(position.z);
    }
    // Fifty draws may repeat a value by chance, so more than 40 distinct ones are enough; a kick
    // drawn once and then reused would leave a single entry.
    EXPECT_GT(seen.size(), 40u) << "each kick is drawn anew";
}

// Pins the values of a pattern that nothing has filled in. A RangedFloat carries a range and
// separate outer limits, so both are checked: the vertical impulse reaches up to 1.5 while its
// lower limit is -10.
TEST(RecoilPatternDefaults, AreTheRecordsInitialisers) {
    const RecoilPattern pattern;
    EXPECT_FLOAT_EQ(pattern.GetVerticalRecoilImpulse().GetMax(), 1.5f);
    EXPECT_FLOAT_EQ(pattern.GetVerticalRecoilImpulse().GetMinLimit(), -10.0f);
    EXPECT_FLOAT_EQ(pattern.GetClampVerticalRecoil().GetMax(), 5.0f);
    EXPECT_FLOAT_EQ(pattern.GetClampHorizontalRecoil().GetMin(), -2.0f);
    EXPECT_FLOAT_EQ(pattern.GetClampHorizontalRecoil().GetMaxLimit(), 180.0f);
    EXPECT_EQ(pattern.GetImpulseInputCompensate(), engine::Vector2(1.0f, 1.0f));
    EXPECT_TRUE(pattern.AutoReturn());
    EXPECT_FALSE(pattern.RandomVerticalCameraRecoil());
    EXPECT_TRUE(pattern.GetWeaponKickbackProperty().GetRandomizePosition());
    EXPECT_FLOAT_EQ(pattern.GetWeaponKickbackProperty().GetPositionSpeedOut(), 15.0f);
    const CameraShake::Shake& shake = pattern.GetShake();
    EXPECT_EQ(shake.GetTarget(), CameraShake::Shake::Target::Both);
    EXPECT_FLOAT_EQ(shake.GetPositionSettings().GetAmplitude(), 0.25f);
    EXPECT_FLOAT_EQ(shake.GetRotationSettings().GetFrequency(), 17.5f);
    EXPECT_FLOAT_EQ(shake.GetRotationSettings().GetDuration(), 0.15f);
    EXPECT_NEAR(shake.GetPositionSettings().GetBlendOverLifetime().Evaluate(1.0f), 1.0f, 1e-6f);
}

class RecoilMappingTest : public veltra::test::SceneFixture {};

TEST_F(RecoilMappingTest, APatternIsLookedUpByTheSingleControllerState) {
    RecoilMapping mapping;
    RecoilPattern crouched;
    // A maximum of 1 differs from the default of 1.5, so the lookup below shows which of the two
    // entries came back.
    crouched.SetVerticalRecoilImpulse(RangedFloat(-1.0f, 1.0f, -10.0f, 10.0f));
    mapping.Add(ControllerState::Idle, RecoilPattern());
    mapping.Add(ControllerState::Crouched, crouched);
    RecoilPattern found;
    ASSERT_TRUE(mapping.TryGetValue(ControllerState::Crouched, found));
    EXPECT_FLOAT_EQ(found.GetVerticalRecoilImpulse().GetMax(), 1.0f);
    EXPECT_FALSE(mapping.TryGetValue(ControllerState::Sprinting, found)) << "no entry, no pattern";
    // States can be joined with |, but a joined key finds nothing even though both of its parts
    // have entries.
    EXPECT_FALSE(mapping.TryGetValue(ControllerState::Idle | ControllerState::Crouched, found))
        << "keys are single states";
}

TEST_F(RecoilMappingTest, PatternsSurviveAWriteAndReadWithTheirStates) {
    RecoilMapping source;
    RecoilPattern zoomed;
    // The default is true, so a write or read that dropped this field would show up as true in the
    // copy.
    zoomed.AutoReturn(false);
    zoomed.SetReturnImpulseSpeed({2.0f, 3.0f});
    KickbackProperty kick;
    kick.SetKickbackPosition({0.0f, 0.02f, -0.03f});
    zoomed.SetWeaponKickbackProperty(kick);
    source.Add(ControllerState::Zooming, zoomed);
    source.Add(ControllerState::InAir, RecoilPattern());
    RecoilMapping copy;
    RoundTrip(source, copy);
    ASSERT_EQ(copy.GetMappingLength(), 2);
    const RecoilPattern& read = copy.GetValue(ControllerState::Zooming);
    EXPECT_FALSE(read.AutoReturn());
    EXPECT_EQ(read.GetReturnImpulseSpeed(), engine::Vector2(2.0f, 3.0f));
    // The kick above changed only its position, so this speed must come back with its default
    // value.
    EXPECT_EQ(read.GetWeaponKickbackProperty().GetPositionSpeedUp(), 10.0f);
    // With names in the saved text, stored mappings do not depend on the numeric values of the
    // enumerators.
    EXPECT_NE(WriteJson(source).find("\"Zooming\""), std::string::npos) << "states are saved by name";
}

TEST_F(RecoilMappingTest, TheGameMappingHasAPatternForEachWayOfMoving) {
    // This is the real data file, so editing the game's recoil values can make the test fail.
    const auto* mapping = engine::Resources::Load<RecoilMapping>("data/character/RecoilMapping.json");
    ASSERT_NE(mapping, nullptr);
    for (ControllerState state : {ControllerState::Idle, ControllerState::Walking, ControllerState::Running,
                                  ControllerState::Sprinting, ControllerState::InAir,
                                  ControllerState::Crouched, ControllerState::Zooming}) {
        EXPECT_TRUE(mapping->ContainsKey(state)) << static_cast<int>(state);
    }
    // Moving faster spreads wider; crouching and zooming steady the aim.
    const float idle = mapping->GetValue(ControllerState::Idle).GetVerticalBulletSpread().GetMax();
    // Only the order of the maxima is checked, not their values: the data can be tuned as long as
    // idle stays below sprinting and above both crouched and zooming.
    EXPECT_LT(idle, mapping->GetValue(ControllerState::Sprinting).GetVerticalBulletSpread().GetMax());
    EXPECT_GT(idle, mapping->GetValue(ControllerState::Crouched).GetVerticalBulletSpread().GetMax());
    EXPECT_GT(idle, mapping->GetValue(ControllerState::Zooming).GetVerticalBulletSpread().GetMax());
    EXPECT_TRUE(mapping->GetValue(ControllerState::InAir).RandomHorizontalCameraRecoil());
}

} // namespace
} // namespace VeltraFPSRuntime::test
