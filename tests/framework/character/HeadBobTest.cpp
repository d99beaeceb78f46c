/*
 * Checks the head bob in both of its forms, an effect that moves a camera pivot and a helper that
 * only computes the offset, together with the camera dip played on landing. The bob tests share a
 * pivot and settings chosen so that a single frame gives offsets that can be worked out by hand.
 * Each test calls SetSettings and Initialize on its own effect and then scrolls it directly, so
 * the bob needs no controller. The landing test instead runs a routine on a host component and
 * steps the scene frame by frame.
 */
#include "framework/character/HeadBob.h"

#include "engine/core/Transform.h"
#include "engine/data/Resources.h"
#include "framework/character/CameraHeadBobEffect.h"
#include "framework/character/CameraLandingEffect.h"
#include "framework/character/HeadBobSettings.h"
#include "tests/support/SceneFixture.h"

#include <algorithm>
#include <gtest/gtest.h>

#include <memory>

namespace VeltraFPSRuntime::test {
namespace {

using engine::Vector2;
using engine::Vector3;
using State = ControllerState;

// The curve peaks at 0.5, bottoms out at 1.5 and repeats every 2 units. The later samples show the
// wrap: 2.5 reads like 0.5 and 3.5 like 1.5.
TEST(HeadBobSettingsCurve, TheDefaultCurveIsOneCycleThatRepeats) {
    const engine::AnimationCurve curve = HeadBobSettings::DefaultCurve();
    const float times[] = {0.0f, 0.5f, 1.0f, 1.5f, 2.0f, 2.5f, 3.5f, 4.0f};
    const float values[] = {0.0f, 1.0f, 0.0f, -1.0f, 0.0f, 1.0f, -1.0f, 0.0f};
    for (std::size_t index = 0; index < std::size(times); ++index) {
        SCOPED_TRACE(times[index]);
        EXPECT_NEAR(curve.Evaluate(times[index]), values[index], 1e-5f);
    }
}

/// A camera pivot 1.6 m up and head-bob settings whose scroll reaches the curves' peaks in one frame:
/// in 1/60 s the x curve is read at 0.5 (value 1) and the y curve at 1.5 (value -1). The multipliers
/// keep frequency 1 and differ in amplitude, and the pivot follows the offset fully in one frame.
class HeadBobTest : public veltra::test::SceneFixture {
protected:
    // Every state gets a different amplitude, so choosing the wrong multiplier shows up as a wrong
    // offset. The pivot's z of 0.2 is not zero, which lets the tests see that bobbing leaves depth
    // alone.
    void SetUp() override {
        SceneFixture::SetUp();
        pivot = &CreateObject("FPCamera")->GetTransform();
        pivot->SetLocalPosition({0.0f, 1.6f, 0.2f});
        peaks->SetXFrequency(30.0f);
        peaks->SetYFrequency(90.0f);
        peaks->SetSpeed(60.0f);
        peaks->SetWalkMultiplier({0.5f, 1.0f});
        peaks->SetRunMultiplier({0.4f, 1.0f});
        peaks->SetSprintMultiplier({1.0f, 1.0f});
        peaks->SetCrouchMultiplier({0.2f, 1.0f});
        peaks->SetZoomMultiplier({0.1f, 1.0f});
        // Time::DeltaTime() is the frame delta from here on.
        Step();
    }

    engine::Transform* pivot = nullptr;
    // Owned here and handed to the effects as a raw pointer, so it has to outlive them; they are
    // locals of the test bodies.
    std::unique_ptr<HeadBobSettings> peaks = std::make_unique<HeadBobSettings>();
};

struct BobCase {
    const char* name;
    Vector2 input;
    State state;
    /// The multiplier's amplitude times the direction factor.
    float scale;
};

// The rows pin down which rule wins when several could apply. Zooming beats running (0.1, not 0.4)
// and crouching beats both walking and sprinting (0.2). A direction factor applies only to input
// along a single axis, so the diagonal {0.6, -0.8} keeps the plain walking amplitude of 0.5.
const BobCase kBobCases[] = {
    {"walking forward", {0.0f, 1.0f}, State::Walking, 0.5f},
    {"running straight back takes the backward factor", {0.0f, -1.0f}, State::Running, 0.4f * 0.5f},
    {"sprinting sideways takes the side factor", {1.0f, 0.0f}, State::Sprinting, 1.0f * 0.75f},
    {"diagonally back is not straight back", {0.6f, -0.8f}, State::Walking, 0.5f},
    {"running while zooming bobs as zooming", {0.0f, 1.0f}, State::Running | State::Zooming, 0.1f},
    {"walking crouched bobs as crouched", {0.0f, 1.0f}, State::Walking | State::Crouched, 0.2f},
    {"sprinting crouched bobs as crouched", {0.0f, 1.0f}, State::Sprinting | State::Crouched, 0.2f},
};

TEST_F(HeadBobTest, TheOffsetFollowsTheStateMultiplierAndTheDirectionFactor) {
    for (const BobCase& entry : kBobCases) {
        SCOPED_TRACE(entry.name);
        // The previous case left the pivot displaced, and Initialize takes the pivot's current
        // position as the rest position, so it is put back first.
        pivot->SetLocalPosition({0.0f, 1.6f, 0.2f});
        CameraHeadBobEffect effect;
        effect.SetSettings(peaks.get());
        effect.Initialize(pivot, 0.5f, 0.75f);
        effect.ScrollHeadBob(entry.input, entry.state);
        EXPECT_NEAR(effect.GetXScroll(), 0.5f, 1e-6f);
        EXPECT_NEAR(effect.GetYScroll(), 1.5f, 1e-6f);
        // The x curve reads 1 and the y curve -1, so the pivot goes right and down by 0.05 and 0.1
        // times the scale. Running straight back has scale 0.4 * 0.5 = 0.2, which gives x = 0.01
        // and y = 1.6 - 0.02 = 1.58.
        const Vector3 expected{0.05f * entry.scale, 1.6f - 0.1f * entry.scale, 0.2f};
        EXPECT_NEAR(effect.GetFinalOffset().x, expected.x, 1e-6f);
        EXPECT_NEAR(effect.GetFinalOffset().y, expected.y, 1e-6f);
        EXPECT_NEAR(pivot->GetLocalPosition().x, expected.x, 1e-6f);
        EXPECT_NEAR(pivot->GetLocalPosition().y, expected.y, 1e-6f);
        EXPECT_FLOAT_EQ(pivot->GetLocalPosition().z, 0.2f);
    }
}

// The helper is given a rest position instead of a transform. The fixture's pivot is checked after
// the loop to show that none of the cases touched it.
TEST_F(HeadBobTest, TheHelperComputesTheSameOffsetWithoutMovingAnything) {
    for (const BobCase& entry : kBobCases) {
        SCOPED_TRACE(entry.name);
        HeadBob bob;
        bob.SetSettings(peaks.get());
        bob.Initialize({0.0f, 1.6f, 0.2f}, 0.5f, 0.75f);
        bob.ScrollHeadBob(entry.input, entry.state);
        EXPECT_NEAR(bob.GetFinalOffset().x, 0.05f * entry.scale, 1e-6f);
        EXPECT_NEAR(bob.GetFinalOffset().y, 1.6f - 0.1f * entry.scale, 1e-6f);
    }
    EXPECT_EQ(pivot->GetLocalPosition(), Vector3(0.0f, 1.6f, 0.2f));
}

// InAir has no multiplier of its own. The effect then leaves both its scroll and the pivot as they
// were, while the helper goes on with amplitude and frequency 1: x = 0.05 and y = 1.6 - 0.1 = 1.5.
// Resetting the helper returns its offset to the rest position.
TEST_F(HeadBobTest, AStateWithoutMultiplierStopsTheEffectButTheHelperUsesOnes) {
    CameraHeadBobEffect effect;
    effect.SetSettings(peaks.get());
    effect.Initialize(pivot, 0.5f, 0.75f);
    effect.ScrollHeadBob({0.0f, 1.0f}, State::InAir);
    EXPECT_EQ(effect.GetXScroll(), 0.0f);
    EXPECT_EQ(pivot->GetLocalPosition(), Vector3(0.0f, 1.6f, 0.2f));

    HeadBob bob;
    bob.SetSettings(peaks.get());
    bob.Initialize({0.0f, 1.6f, 0.2f}, 0.5f, 0.75f);
    bob.ScrollHeadBob({0.0f, 1.0f}, State::InAir);
    EXPECT_NEAR(bob.GetFinalOffset().x, 0.05f, 1e-6f);
    EXPECT_NEAR(bob.GetFinalOffset().y, 1.5f, 1e-6f);
    EXPECT_FALSE(bob.IsResetted());
    bob.ResetHeadBob();
    EXPECT_TRUE(bob.IsResetted());
    EXPECT_EQ(bob.GetFinalOffset(), Vector3(0.0f, 1.6f, 0.2f));
}

TEST_F(HeadBobTest, WithoutInputThePivotEasesBackToItsDefault) {
    HeadBobSettings easing;
    CameraHeadBobEffect effect;
    effect.SetSettings(&easing);
    effect.Initialize(pivot, 0.5f, 0.75f);
    effect.SetCameraHeight(1.0f);
    // Moved only after Initialize, so the rest position keeps x = 0 and the pivot has a distance
    // to ease back over.
    pivot->SetLocalPosition({0.3f, 1.6f, 0.2f});
    effect.ScrollHeadBob({0.0f, 0.0f}, State::Idle);
    EXPECT_EQ(effect.GetFinalOffset(), Vector3(0.0f, 1.0f, 0.2f));
    // The default speed 10 covers a sixth of the way in a 1/60 s frame.
    EXPECT_NEAR(pivot->GetLocalPosition().x, 0.25f, 1e-6f);
    // Height eases towards the 1.0 given to SetCameraHeight, not the initial 1.6: 1.6 - 0.6 / 6 =
    // 1.5. Likewise x goes from 0.3 to 0.25.
    EXPECT_NEAR(pivot->GetLocalPosition().y, 1.5f, 1e-6f);
}

// Scroll grows by curve frequency times multiplier frequency times frame time. With the defaults,
// one sprinting frame adds 4 * 1.25 / 60 to y, and a walking frame then adds 4 * 0.75 / 60 on top.
// A change of state therefore continues the cycle from where it was instead of restarting or
// rescaling it.
TEST_F(HeadBobTest, TheMultiplierFrequencyScalesTheScroll) {
    HeadBobSettings defaults;
    CameraHeadBobEffect effect;
    effect.SetSettings(&defaults);
    effect.Initialize(pivot, 0.5f, 0.75f);
    effect.ScrollHeadBob({0.0f, 1.0f}, State::Sprinting);
    EXPECT_NEAR(effect.GetXScroll(), 2.0f * 1.25f / 60.0f, 1e-6f);
    EXPECT_NEAR(effect.GetYScroll(), 4.0f * 1.25f / 60.0f, 1e-6f);
    effect.ScrollHeadBob({0.0f, 1.0f}, State::Walking);
    EXPECT_NEAR(effect.GetYScroll(), 4.0f * (1.25f + 0.75f) / 60.0f, 1e-6f);
}

TEST_F(HeadBobTest, WithoutSettingsNothingMoves) {
    CameraHeadBobEffect effect;
    effect.Initialize(pivot, 0.5f, 0.75f);
    effect.ScrollHeadBob({0.0f, 1.0f}, State::Walking);
    // Idle input takes the ease-back path, which has to cope with missing settings just as the
    // bobbing path does.
    effect.ScrollHeadBob({0.0f, 0.0f}, State::Idle);
    EXPECT_EQ(pivot->GetLocalPosition(), Vector3(0.0f, 1.6f, 0.2f));
}

TEST_F(HeadBobTest, TheGameHeadBobLoopsItsCurves) {
    const auto* settings = engine::Resources::Load<HeadBobSettings>("data/character/HeadBobSettings.json");
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(settings->GetYCurve().postWrap, engine::CurveWrap::Loop);
    // Far beyond the first cycle: 12.5 is six cycles of 2 units plus 0.5, where the curve peaks.
    EXPECT_NEAR(settings->GetYCurve().Evaluate(12.5f), 1.0f, 1e-5f);
    EXPECT_FLOAT_EQ(settings->GetSprintMultiplier().frequency, 1.25f);
}

/// Runs routines for the tests.
class RoutineHost final : public engine::Component {};

// The first case lies between the limits, and the other two hit the lower and the upper one. The
// pivot starts at x = 0.05 to show that the dip changes height only and keeps a sideways offset
// already there.
TEST_F(HeadBobTest, TheLandingDipDeepensWithTheTimeInTheAirWithinItsLimits) {
    struct Case {
        const char* name;
        float inAirTime;
        float depth;
    };

    const Case cases[] = {
        {"0.6 s in the air dips 0.3", 0.6f, 0.3f},
        {"a short hop dips at least 0.1", 0.1f, 0.1f},
        {"a long fall dips at most 0.4", 3.0f, 0.4f},
    };
    auto* host = CreateObject("Host")->AddComponent<RoutineHost>();
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.name);
        pivot->SetLocalPosition({0.05f, 1.6f, 0.2f});
        // Lives for one iteration while its routine runs on the host, so the frame loop below
        // steps past the whole dip before the iteration ends.
        CameraLandingEffect landing;
        landing.Initialize(pivot);
        ASSERT_TRUE(host->StartRoutine(landing.PlayEffect(entry.inAirTime)));
        float lowest = pivot->GetLocalPosition().y;
        // 0.35 s of dip is 21 frames.
        for (int frame = 0; frame < 22; ++frame) {
            Step();
            lowest = std::min(lowest, pivot->GetLocalPosition().y);
            EXPECT_FLOAT_EQ(pivot->GetLocalPosition().x, 0.05f);
        }
        // Height is sampled once per frame and may miss the exact bottom, hence the 1% allowance
        // here. The bound below it catches a dip that goes too deep.
        EXPECT_LE(lowest, 1.6f - entry.depth * 0.99f);
        EXPECT_GE(lowest, 1.6f - entry.depth - 1e-5f);
        EXPECT_FLOAT_EQ(pivot->GetLocalPosition().y, 1.6f) << "back where it started";
    }
}

} // namespace
} // namespace VeltraFPSRuntime::test
