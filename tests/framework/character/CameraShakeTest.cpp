/*
 * Exercises camera shakes, from the noise of a single shake up to shakes played on a camera in a
 * running scene. The plain tests drive a Shake by hand: Initialize sets its times and scatters its
 * sample points, then each noise update moves a point, spends time and returns the weighted
 * offset. The scene tests hand shakes to a CameraShake component, advance whole frames and compare
 * the camera's transform and the list of shakes still playing. The same fixture also runs a bob
 * cycle as a routine and loads named shakes from a JSON resource.
 */
#include "framework/character/CameraShake.h"

#include "engine/anim/AnimationCurve.h"
#include "engine/core/Transform.h"
#include "engine/data/Resources.h"
#include "framework/character/LerpControlledBob.h"
#include "framework/character/ShakeMapping.h"
#include "tests/support/SceneFixture.h"

#include <algorithm>
#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace VeltraFPSRuntime::test {
namespace {

using engine::AnimationCurve;
using engine::Vector3;
using Shake = CameraShake::Shake;
using ShakeProperty = CameraShake::ShakeProperty;
using Target = CameraShake::Shake::Target;

// Compares axis by axis with an absolute tolerance, which also works where the expected value is
// 0. A failing axis does not keep the others from being checked.
void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance = 1e-5f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

/// The centred noise of the three axes at sample point `at`, as the shake reads the noise field.
Vector3 CentredNoise(const Vector3& at) {
    // The second coordinates 0, 1 and 2 give each axis its own row of the noise, so equal sample
    // values can still yield different offsets. Perlin noise is centred on 0.5, and subtracting
    // that lets the shake swing to both sides of rest.
    return {engine::PerlinNoise(at.x, 0.0f) - 0.5f, engine::PerlinNoise(at.y, 1.0f) - 0.5f,
            engine::PerlinNoise(at.z, 2.0f) - 0.5f};
}

// Settings are amplitude, frequency, duration and blend curve. The sample point moves by frequency
// times elapsed time, and the centred noise there is scaled by the amplitude and by the curve at
// the spent share of the life. In the third case x goes from 0.3 to 0.3 + 3 * 0.5 = 1.8.
TEST(ShakeNoise, EachStepMovesTheSamplePointAndWeighsTheCentredNoiseByTheBlendCurve) {
    struct Case {
        const char* name;
        ShakeProperty settings;
        Vector3 start;
        float deltaTime;
        int steps;
        Vector3 expected;
    };

    const AnimationCurve fadeOut = AnimationCurve::Linear(0.0f, 1.0f, 1.0f, 0.0f);
    const AnimationCurve constant = AnimationCurve::Constant(0.0f, 1.0f, 1.0f);
    // The first case lands on whole numbers, 0.5 + 4 * 0.125 = 1 on each axis, where Perlin noise
    // has its middle value. The second spends 2 * 0.25 s, its whole life of 0.5 s, so the curve
    // has reached 0 whatever the noise is.
    const Case cases[] = {
        {"lattice points are the noise's centre",
         {2.0f, 4.0f, 1.0f, constant},
         {0.5f, 0.5f, 0.5f},
         0.125f,
         1,
         {0.0f, 0.0f, 0.0f}},
        {"the end of a fading life weighs nothing",
         {3.0f, 7.0f, 0.5f, fadeOut},
         {0.3f, 1.7f, 4.2f},
         0.25f,
         2,
         {0.0f, 0.0f, 0.0f}},
        {"a constant blend keeps amplitude times the centred noise",
         {2.0f, 3.0f, 2.0f, constant},
         {0.3f, 5.7f, 10.1f},
         0.25f,
         2,
         CentredNoise({1.8f, 7.2f, 11.6f}) * 2.0f},
        {"halfway through a linear fade the noise is halved",
         {4.0f, 2.0f, 1.0f, fadeOut},
         {0.3f, 5.7f, 10.1f},
         0.25f,
         2,
         CentredNoise({1.3f, 6.7f, 11.1f}) * 4.0f * 0.5f},
    };
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.name);
        // The target is the position alone, so default settings do for the rotation channel.
        Shake shake(Target::Position, entry.settings, ShakeProperty());
        shake.Initialize();
        // Has to follow Initialize, which draws random sample points and would overwrite the
        // chosen start.
        shake.SetPositionNoiseOffset(entry.start);
        Vector3 noise{0.0f};
        for (int step = 0; step < entry.steps; ++step) {
            noise = shake.UpdatePositionNoise(entry.deltaTime);
        }
        ExpectNear(noise, entry.expected);
        // The getter repeats the result of the last update without moving the sample point again.
        ExpectNear(shake.GetPositionNoise(), entry.expected);
        EXPECT_FLOAT_EQ(shake.GetPositionTimeRemaining(),
                        entry.settings.GetDuration() - entry.deltaTime * static_cast<float>(entry.steps));
    }
}

// The sample points are random, so their range is checked and not their values. Two different
// durations show that each channel takes its time from its own settings.
TEST(ShakeNoise, InitialisingSetsTheTimesAndScattersTheSamplePoints) {
    Shake shake(Target::Both, {1.0f, 1.0f, 0.4f, AnimationCurve()}, {1.0f, 1.0f, 0.9f, AnimationCurve()});
    shake.Initialize();
    EXPECT_FLOAT_EQ(shake.GetPositionTimeRemaining(), 0.4f);
    EXPECT_FLOAT_EQ(shake.GetRotationTimeRemaining(), 0.9f);
    for (const Vector3 offset : {shake.GetPositionNoiseOffset(), shake.GetRotationNoiseOffset()}) {
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_GE(offset[axis], 0.0f);
            EXPECT_LE(offset[axis], 32.0f);
        }
    }
    EXPECT_NE(shake.GetPositionNoiseOffset(), shake.GetRotationNoiseOffset()) << "each component drawn anew";
}

// For Both the shorter channel decides, as both need time left. None watches no channel, so
// nothing can run out and the shake stays alive.
TEST(ShakeNoise, AShakeLivesWhileTheChannelsOfItsTargetHaveTimeLeft) {
    struct Case {
        Target target;
        bool alive;
    };

    // After 0.2 s the position channel (0.1 s) has run out and the rotation channel (0.3 s) has not.
    const Case cases[] = {
        {Target::Position, false}, {Target::Rotation, true}, {Target::Both, false}, {Target::None, true}};
    for (const Case& entry : cases) {
        SCOPED_TRACE(static_cast<int>(entry.target));
        Shake shake(entry.target, {1.0f, 1.0f, 0.1f, AnimationCurve()}, {1.0f, 1.0f, 0.3f, AnimationCurve()});
        shake.Initialize();
        EXPECT_TRUE(shake.IsAlive());
        // Both channels are advanced for each target, so the outcome depends on which of them
        // IsAlive looks at.
        shake.UpdatePositionNoise(0.2f);
        shake.UpdateRotationNoise(0.2f);
        EXPECT_EQ(shake.IsAlive(), entry.alive);
    }
}

// Each entry of others differs from base in one thing: amplitude, frequency, duration or curve.
// The curves of base and same are built separately, so they have to be compared and hashed by
// content.
TEST(ShakeProperties, EqualityAndHashCoverTheNumbersAndTheCurve) {
    const ShakeProperty base(0.25f, 7.5f, 0.15f, AnimationCurve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f));
    const ShakeProperty same(0.25f, 7.5f, 0.15f, AnimationCurve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f));
    const std::hash<ShakeProperty> hash;
    EXPECT_TRUE(base == same);
    EXPECT_EQ(hash(base), hash(same));
    const ShakeProperty others[] = {
        {0.5f, 7.5f, 0.15f, AnimationCurve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f)},
        {0.25f, 8.0f, 0.15f, AnimationCurve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f)},
        {0.25f, 7.5f, 0.3f, AnimationCurve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f)},
        {0.25f, 7.5f, 0.15f, AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f)},
    };
    for (const ShakeProperty& other : others) {
        EXPECT_FALSE(base == other);
        EXPECT_NE(hash(base), hash(other));
    }
}

// Puts a CameraShake on a camera raised to 1.6, so a shake that replaced the position instead of
// adding to it would show.
class CameraShakeTest : public veltra::test::SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        cameraObject = CreateObject("Camera");
        cameraObject->GetTransform().SetLocalPosition(start);
        cameraShake = cameraObject->AddComponent<CameraShake>();
    }

    const Vector3 start{0.0f, 1.6f, 0.0f};
    engine::SceneObject* cameraObject = nullptr;
    CameraShake* cameraShake = nullptr;
};

// Each test builds a new camera, so Instance has to refer to the component made in this test's
// SetUp.
TEST_F(CameraShakeTest, TheSingletonIsTheShakeOnTheCamera) {
    EXPECT_EQ(CameraShake::Instance(), cameraShake);
}

TEST_F(CameraShakeTest, PlayingAShakeAddsItsNoiseToTheTransformLateInTheFrame) {
    const AnimationCurve constant = AnimationCurve::Constant(0.0f, 1.0f, 1.0f);
    cameraShake->AddShake(Shake(Target::Both, {0.5f, 5.0f, 1.0f, constant}, {10.0f, 5.0f, 1.0f, constant}));
    Step();
    ASSERT_EQ(cameraShake->GetShakes().size(), 1u);
    // The noise is read from the shake in the component's list, because its sample points are
    // random and the offset cannot be known beforehand.
    const Shake& shake = cameraShake->GetShakes().front();
    EXPECT_NE(shake.GetPositionNoise(), Vector3(0.0f));
    ExpectNear(cameraObject->GetTransform().GetLocalPosition(), start + shake.GetPositionNoise());
    // Different Euler angles can describe the same orientation, so both sides are turned into
    // rotations and the angle between them is compared.
    const Vector3 angles = cameraObject->GetTransform().GetLocalEulerAngles();
    const engine::Quaternion expected = engine::EulerToRotation(shake.GetRotationNoise());
    EXPECT_LT(engine::Angle(engine::EulerToRotation(angles), expected), 1e-2f);
}

TEST_F(CameraShakeTest, ABothShakeEndsWhenEitherChannelRunsOut) {
    cameraShake->AddShake(
        Shake(Target::Both, {0.5f, 5.0f, 0.1f, AnimationCurve()}, {2.0f, 5.0f, 1.0f, AnimationCurve()}));
    // Frames last 1/60 s. Seven of them make 0.117 s, past the position channel's 0.1 s, while the
    // rotation channel still has about 0.88 s left.
    Step(5);
    EXPECT_EQ(cameraShake->GetShakes().size(), 1u) << "0.083 s of the 0.1 s position channel";
    Step(2);
    EXPECT_TRUE(cameraShake->GetShakes().empty());
}

TEST_F(CameraShakeTest, AShakeOfNothingStaysAndMovesNothing) {
    cameraShake->AddShake(
        Shake(Target::None, {1.0f, 5.0f, 0.1f, AnimationCurve()}, {1.0f, 5.0f, 0.1f, AnimationCurve()}));
    // Two seconds, twenty times the duration in the settings, to show that the time of an
    // untargeted channel does not end the shake.
    Step(120);
    EXPECT_EQ(cameraShake->GetShakes().size(), 1u);
    EXPECT_EQ(cameraObject->GetTransform().GetLocalPosition(), start);
}

TEST_F(CameraShakeTest, AFadingShakeEndsWithoutOffset) {
    // A blend curve that ends at 0: the last played frame adds (almost) nothing.
    const AnimationCurve fadeOut = AnimationCurve::Linear(0.0f, 1.0f, 1.0f, 0.0f);
    cameraShake->AddShake(Shake(Target::Position, {1.0f, 3.0f, 0.5f, fadeOut}, {}));
    std::vector<float> sizes;
    while (!cameraShake->GetShakes().empty()) {
        const Vector3 before = cameraObject->GetTransform().GetLocalPosition();
        Step();
        // Measures how far the camera moved during this frame, not how far it is from its start.
        sizes.push_back(glm::length(cameraObject->GetTransform().GetLocalPosition() - before));
        // Keeps a shake that does not end from looping forever; 0.5 s should take about 30 frames.
        ASSERT_LT(sizes.size(), 60u);
    }
    ASSERT_GE(sizes.size(), 30u);
    EXPECT_LT(sizes.back(), 0.01f);
    EXPECT_GT(*std::max_element(sizes.begin(), sizes.begin() + 10), 0.02f) << "it did shake early on";
}

/// Runs routines for the tests.
class RoutineHost final : public engine::Component {};

TEST_F(CameraShakeTest, ABobCycleRisesAndFallsOverItsDurationAndEndsAtZero) {
    // 1/32 s is exact in binary, so four frames add up to exactly 0.125 s and rounding cannot
    // shift the turning point. The Step before the routine starts puts the new frame length into
    // effect.
    frameDelta = 1.0f / 32.0f;
    Step();
    LerpControlledBob bob;
    bob.SetBobDuration(0.125f);
    bob.SetBobAmount(0.05f);
    auto* host = CreateObject("Host")->AddComponent<RoutineHost>();
    ASSERT_TRUE(host->StartRoutine(bob.PlayBobCycle()));
    std::vector<float> offsets{bob.GetOffset()};
    for (int frame = 0; frame < 9; ++frame) {
        Step();
        offsets.push_back(bob.GetOffset());
    }
    // The offset climbs by 0.05 / 4 = 0.0125 a frame for four frames and falls the same way for
    // four. The tenth value shows that it stays at 0 afterwards.
    const std::vector<float> expected = {0.0f,    0.0125f, 0.025f,  0.0375f, 0.05f,
                                         0.0375f, 0.025f,  0.0125f, 0.0f,    0.0f};
    ASSERT_EQ(offsets.size(), expected.size());
    for (std::size_t frame = 0; frame < expected.size(); ++frame) {
        SCOPED_TRACE(frame);
        EXPECT_NEAR(offsets[frame], expected[frame], 1e-6f);
    }
}

// Ties the test to the shipped data: changing the number of shakes, their names or the values
// compared here in the JSON file means changing this test too.
TEST_F(CameraShakeTest, TheShakeMappingNamesTheGameShakes) {
    const auto* mapping = engine::Resources::Load<ShakeMapping>("data/character/ShakeMapping.json");
    ASSERT_NE(mapping, nullptr);
    EXPECT_EQ(mapping->GetMappingLength(), 3);
    Shake fire;
    ASSERT_TRUE(mapping->TryGetValue("Fire", fire));
    EXPECT_EQ(fire.GetTarget(), Target::Both);
    EXPECT_FLOAT_EQ(fire.GetRotationSettings().GetAmplitude(), 1.2f);
    EXPECT_FLOAT_EQ(mapping->GetValue("Explosion").GetPositionSettings().GetDuration(), 0.8f);
    EXPECT_EQ(mapping->GetValue("Hit").GetTarget(), Target::Rotation);
    EXPECT_FALSE(mapping->ContainsKey("Footstep"));

    cameraShake->AddShake(mapping->GetValue("Explosion"));
    Step();
    EXPECT_NE(cameraObject->GetTransform().GetLocalPosition(), start);
}

} // namespace
} // namespace VeltraFPSRuntime::test
