/*
 * Drives a spawned player with simulated mouse and keys, frame by frame, and checks how the camera
 * control turns input into view angles, recoil, zoom and roll. Look input and recoil change a
 * desired pitch and yaw at once, while the character and camera approach these over several
 * frames, so tests read either the desired value or the settled transform. Expected numbers come
 * from a frame of 1/60 second. Settings that matter from the start are passed in the SpawnPlayer
 * callback, and the helpers need a spawned player.
 */
#include "framework/character/CameraControl.h"

#include "engine/core/Time.h"
#include "framework/character/CameraDuplicator.h"
#include "framework/character/FOVAnimationSettings.h"
#include "tests/framework/character/PlayerFixture.h"

#include <algorithm>
#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace VeltraFPSRuntime::test {
namespace {

using engine::KeyCode;
using engine::Vector3;

class CameraControlTest : public PlayerFixture {
protected:
    CameraControl& Control() { return *player->GetCameraControl(); }

    // The desired vector holds pitch in y and yaw in x, in degrees. It is where the view is
    // heading, and the transforms may still lag behind it.
    float Pitch() { return Control().GetDesiredVector().y; }

    float Yaw() { return Control().GetDesiredVector().x; }

    /// Degrees the camera looks above the horizon.
    float CameraElevation() const {
        // For a unit vector, y is the sine of the elevation. Rounding could push it just past 1,
        // where asin gives NaN, hence the clamp.
        return std::asin(std::clamp(camera->Forward().y, -1.0f, 1.0f)) * engine::kRad2Deg;
    }
};

TEST_F(CameraControlTest, ThePitchStopsAtTheLimitsUnlessUnclamped) {
    struct Case {
        const char* name;
        bool clamp;
        float input;
        float pitch;
    };

    // Two seconds at 125 degrees per second.
    const Case cases[] = {
        {"looking up stops at 90", true, 1.0f, 90.0f},
        {"looking down stops at -90", true, -1.0f, -90.0f},
        {"without the limit the pitch goes on", false, 1.0f, 250.0f},
    };
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.name);
        SpawnPlayer({0.0f, 0.0f, 0.0f}, [&entry](FPCController& controller) {
            controller.GetCameraControl()->ClampVerticalRotation(entry.clamp);
        });
        Step();
        Axis("Mouse Y", entry.input);
        Step(120);
        Axis("Mouse Y", 0.0f);
        EXPECT_NEAR(Pitch(), entry.pitch, 0.01f);
        // An elevation lies between -90 and 90, so the unclamped pitch of 250 has no equal to
        // compare with. The extra 30 frames let the camera catch up with the desired pitch.
        if (entry.clamp) {
            Step(30);
            EXPECT_NEAR(CameraElevation(), entry.pitch, 0.5f);
        }
        // The next case spawns another player, so this one is switched off first and takes no
        // further part.
        player->GetSceneObject().SetActive(false);
        Step();
    }
}

TEST_F(CameraControlTest, TheViewFollowsTheLookInputByTheSmoothingRate) {
    SpawnPlayer();
    Step();
    Axis("Mouse X", 1.0f);
    Step();
    const float first = 125.0f / 60.0f;
    EXPECT_NEAR(Yaw(), first, 1e-4f);
    // The character turns a third of the way (rate 20 over 1/60 s).
    EXPECT_NEAR(player->GetTransform().GetEulerAngles().y, first / 3.0f, 1e-3f);
    Step();
    // The desired yaw is now 4.167 and the character stands at 0.694. A third of the remaining
    // 3.472 takes it to about 1.852.
    EXPECT_NEAR(player->GetTransform().GetEulerAngles().y,
                first / 3.0f + (2.0f * first - first / 3.0f) / 3.0f, 1e-3f);
    Axis("Mouse X", 0.0f);
    Step(60);
    EXPECT_NEAR(player->GetTransform().GetEulerAngles().y, 2.0f * first, 1e-3f);
    EXPECT_NEAR(camera->GetLocalEulerAngles().x, 0.0f, 1e-3f)
        << "the yaw turns the character, not the camera";
}

TEST_F(CameraControlTest, TheStartingPitchIsTheCamerasEulerAngleReadAsLookingUp) {
    struct Case {
        const char* name;
        float placedPitch;
        float startingPitch;
    };

    // An angle of -5 is read back as 355, which the upper limit then cuts to 90.
    const Case cases[] = {
        {"placed level", 0.0f, 0.0f},
        {"placed 10 degrees down starts 10 up", 10.0f, 10.0f},
        {"placed slightly up starts at the limit", -5.0f, 90.0f},
    };
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.name);
        SpawnPlayer({0.0f, 0.0f, 0.0f}, [this, &entry](FPCController&) {
            camera->SetLocalEulerAngles({entry.placedPitch, 0.0f, 0.0f});
        });
        Step(60);
        EXPECT_NEAR(Pitch(), entry.startingPitch, 1e-3f);
        EXPECT_NEAR(CameraElevation(), entry.startingPitch, 0.05f);
        player->GetSceneObject().SetActive(false);
        Step();
    }
}

TEST_F(CameraControlTest, TheCameraGlidesFromThePivotToItsPlace) {
    const Vector3 place{0.0f, 0.1f, 0.3f};
    SpawnPlayer({0.0f, 0.0f, 0.0f}, [this, place](FPCController&) { camera->SetLocalPosition(place); });
    Step();
    // The glide has a rate of 12.5, so the first frame covers 12.5 / 60, about 21 percent, of the
    // way from the pivot.
    EXPECT_NEAR(glm::length(camera->GetLocalPosition() - place * (12.5f / 60.0f)), 0.0f, 1e-5f);
    Step(120);
    EXPECT_NEAR(glm::length(camera->GetLocalPosition() - place), 0.0f, 1e-4f);
}

TEST_F(CameraControlTest, ClampingTheYawHoldsTheViewInARange) {
    SpawnPlayer();
    Axis("Mouse X", 1.0f);
    Step(60);
    // A second of input has taken the yaw to about 125, past both ranges. No Step follows either
    // call, so the clamp must act on the desired yaw immediately.
    Control().ClampHorizontalRotation(RangedFloat(-30.0f, 30.0f));
    EXPECT_FLOAT_EQ(Yaw(), 30.0f);
    Control().ClampHorizontalRotation(-10.0f, 10.0f);
    EXPECT_FLOAT_EQ(Yaw(), 10.0f);
}

class RecoilTest : public CameraControlTest {
protected:
    void SetUp() override {
        CameraControlTest::SetUp();
        SpawnPlayer();
        // The view settles before its pitch is recorded, because the recoil tests measure their
        // kicks from start.
        Step(5);
        start = Pitch();
    }

    /// Runs `frames` frames and returns the highest pitch above the start.
    float RunAndTrackPeak(int frames) {
        // The peak begins at zero, so a view that only sinks below start reports 0 rather than a
        // negative value.
        float peak = 0.0f;
        for (int frame = 0; frame < frames; ++frame) {
            Step();
            peak = std::max(peak, Pitch() - start);
        }
        return peak;
    }

    float start = 0.0f;
};

TEST_F(RecoilTest, AShotKicksTheViewUpByTheImpulseMaximumAndHoldsIt) {
    const RecoilPattern pattern;
    Control().AddRecoil(pattern);
    Step(60);
    const float kicked = Pitch() - start;
    EXPECT_GE(kicked, 1.5f);
    EXPECT_LT(kicked, 1.6f) << "the last step of the kick may pass the impulse a little";
    Step(240);
    EXPECT_FLOAT_EQ(Pitch() - start, kicked) << "held until the series of shots stops";
}

TEST_F(RecoilTest, WhenTheShotsStopTheViewReturnsOrTheRecoilIsDropped) {
    struct Case {
        const char* name;
        bool autoReturn;
        bool returns;
    };

    const Case cases[] = {{"auto return brings the view back", true, true},
                          {"without auto return the view stays where the kick left it", false, false}};
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.name);
        RecoilPattern pattern;
        pattern.AutoReturn(entry.autoReturn);
        const float before = Pitch();
        Control().AddRecoil(pattern);
        Step(60);
        const float kicked = Pitch();
        // This ends the series of shots. With auto return the pitch goes back to its value before
        // the kick; without it the kick is forgotten and becomes part of the view.
        Control().ReturnRecoil();
        Step(120);
        EXPECT_NEAR(Pitch(), entry.returns ? before : kicked, 0.01f);
        // A new shot starts from nothing again.
        Control().AddRecoil(pattern);
        Step(60);
        // The second kick is measured from where the view came to rest and must be as large as the
        // first. Recoil left over from the first would change that size.
        EXPECT_NEAR(Pitch() - (entry.returns ? before : kicked), kicked - before, 0.01f);
        Control().ReturnRecoil();
        Step(120);
    }
}

TEST_F(RecoilTest, AccumulatedRecoilStopsAtTheClampRange) {
    const RecoilPattern pattern;
    for (int shot = 0; shot < 20; ++shot) {
        Control().AddRecoil(pattern);
        Step(5);
    }
    // The last shot is still playing out when the loop ends, so the peak is tracked for another
    // second.
    const float peak = RunAndTrackPeak(60);
    EXPECT_GE(peak, 5.0f);
    EXPECT_LT(peak, 5.3f) << "20 shots of 1.5 would be 30";
}

TEST_F(RecoilTest, PullingDownAgainstTheKickUsesItUp) {
    RecoilPattern pattern;
    Control().AddRecoil(pattern);
    // One frame of full downward input is about 2.08 degrees, more than the whole kick of 1.5.
    Axis("Mouse Y", -1.0f);
    Step();
    Axis("Mouse Y", 0.0f);
    Step(120);
    const float lookedDown = 125.0f / 60.0f;
    // Adding the downward look back leaves only the recoil. A pitch 1.48 below start, for example,
    // means that 0.6 of the kick remained.
    const float recoil = Pitch() - start + lookedDown;
    EXPECT_GT(recoil, 0.3f);
    EXPECT_LT(recoil, 1.0f) << "the pull of about 2 degrees took the kick of 1.5 down to about 0.6";
}

TEST_F(RecoilTest, HorizontalRecoilReturnsByItselfWithAutoReturn) {
    RecoilPattern pattern;
    // A vertical impulse of zero leaves the pitch alone, as the last check confirms. Equal bounds
    // fix the horizontal impulse at 0.5 instead of a random value.
    pattern.SetVerticalRecoilImpulse(RangedFloat(0.0f, 0.0f, -10.0f, 10.0f));
    pattern.SetHorizontalRecoilImpulse(RangedFloat(0.5f, 0.5f, -10.0f, 10.0f));
    Control().AddRecoil(pattern);
    float peak = 0.0f;
    for (int frame = 0; frame < 120; ++frame) {
        Step();
        // The yaw is back near zero by the end, so its peak has to be caught while the frames run.
        peak = std::max(peak, Yaw());
    }
    EXPECT_GE(peak, 0.5f);
    EXPECT_NEAR(Yaw(), 0.0f, 0.01f) << "back without ReturnRecoil";
    EXPECT_NEAR(Pitch(), start, 1e-5f);
}

TEST_F(CameraControlTest, HoldingZoomZoomsInAndReleasingZoomsOut) {
    SpawnPlayer();
    std::vector<std::pair<bool, float>> calls;
    const CallbackId subscription = Control().OnZoomCallback().Add(
        [&calls](bool zoomed, float fieldOfView) { calls.emplace_back(zoomed, fieldOfView); });
    Step();
    Key(KeyCode::Mouse1, true);
    Step();
    EXPECT_TRUE(Control().IsZooming());
    // A quarter of a second from 75 to 50 along a line: one fifteenth per frame, the first at once.
    EXPECT_NEAR(cameraComponent->fieldOfView, 75.0f - 25.0f / 15.0f, 1e-3f);
    Step(6);
    // With the frame already taken, six more make seven fifteenths: 75 - 11.67 = 63.33.
    EXPECT_NEAR(cameraComponent->fieldOfView, 75.0f - 25.0f * 7.0f / 15.0f, 1e-3f);
    Step(20);
    EXPECT_FLOAT_EQ(cameraComponent->fieldOfView, 50.0f);
    Key(KeyCode::Mouse1, false);
    Step(30);
    EXPECT_FALSE(Control().IsZooming());
    EXPECT_FLOAT_EQ(cameraComponent->fieldOfView, 75.0f);
    // One call per change, not per frame, and each carries the field of view being headed for
    // rather than the current one.
    const std::vector<std::pair<bool, float>> expected = {{true, 50.0f}, {false, 75.0f}};
    EXPECT_EQ(calls, expected);
    // The callback refers to the local vector, so it is removed before that vector goes out of
    // scope.
    Control().OnZoomCallback().Remove(subscription);
}

TEST_F(CameraControlTest, WithTriggerZoomEachPressToggles) {
    SpawnPlayer({0.0f, 0.0f, 0.0f}, [](FPCController& controller) {
        controller.GetCameraControl()->SetZoomHandleType(InputHandleType::Trigger);
    });
    Step();
    Tap(KeyCode::Mouse1);
    Step(30);
    EXPECT_TRUE(Control().IsZooming());
    EXPECT_FLOAT_EQ(cameraComponent->fieldOfView, 50.0f);
    Tap(KeyCode::Mouse1);
    Step(30);
    EXPECT_FALSE(Control().IsZooming());
    EXPECT_FLOAT_EQ(cameraComponent->fieldOfView, 75.0f);
}

TEST_F(CameraControlTest, AFalseZoomConditionBlocksZoomingInButTheReleaseStillZoomsOut) {
    SpawnPlayer();
    int calls = 0;
    const CallbackId listener = Control().OnZoomCallback().Add([&calls](bool, float) { ++calls; });
    const CallbackId allow = Control().ZoomCondition().Add([] { return true; });
    const CallbackId refuse = Control().ZoomCondition().Add([] { return false; });
    // 70 is neither the normal nor the zoomed view, so it shows both that the refused press starts
    // no animation and that the release does.
    cameraComponent->fieldOfView = 70.0f;
    Key(KeyCode::Mouse1, true);
    Step(30);
    EXPECT_FALSE(Control().IsZooming()) << "the last condition answers";
    EXPECT_FLOAT_EQ(cameraComponent->fieldOfView, 70.0f);
    Key(KeyCode::Mouse1, false);
    Step(30);
    EXPECT_FLOAT_EQ(cameraComponent->fieldOfView, 75.0f) << "zooming out animates to the default view";
    // The view was never zoomed in, so the release animates it without announcing a zoom change.
    EXPECT_EQ(calls, 0);
    // With the refusal gone, the condition that answers true is the last one left and decides.
    Control().ZoomCondition().Remove(refuse);
    Tap(KeyCode::Mouse1);
    EXPECT_TRUE(Control().IsZooming());
    EXPECT_EQ(calls, 1);
    Control().ZoomCondition().Remove(allow);
    Control().OnZoomCallback().Remove(listener);
}

TEST_F(CameraControlTest, ANewFieldOfViewChangeStartsFromWhereTheViewIs) {
    SpawnPlayer();
    Step();
    Control().ZoomIn();
    Step(5);
    const float midway = cameraComponent->fieldOfView;
    EXPECT_NEAR(midway, 75.0f - 25.0f * 6.0f / 15.0f, 1e-3f);
    Control().ZoomOut();
    // The animation restarts from the current view and takes its first step inside the call: from
    // 65, a fifteenth of the 10 degrees back gives about 65.67.
    EXPECT_NEAR(cameraComponent->fieldOfView, midway + (75.0f - midway) / 15.0f, 1e-3f);
    Step(20);
    EXPECT_FLOAT_EQ(cameraComponent->fieldOfView, 75.0f);
}

TEST_F(CameraControlTest, StrafingRollsThePivotAgainstTheMovementAndLevelsOnRelease) {
    SpawnPlayer();
    Step();
    const auto roll = [this] {
        // Euler angles are read from 0 to 360, so a roll of -2 appears as 358 and is folded back
        // to a signed value.
        float z = pivot->GetEulerAngles().z;
        return z > 180.0f ? z - 360.0f : z;
    };
    Key(KeyCode::D, true);
    Step();
    // A rate of 3 covers a twentieth of the way in one frame, so the first step towards -2 is
    // -0.1.
    EXPECT_NEAR(roll(), -2.0f * 3.0f / 60.0f, 1e-3f);
    Step(180);
    EXPECT_NEAR(roll(), -2.0f, 0.01f);
    Key(KeyCode::D, false);
    Key(KeyCode::A, true);
    // The roll now crosses from -2 to 2. After three seconds less than a thousandth of those 4
    // degrees is left, well within the tolerance.
    Step(180);
    EXPECT_NEAR(roll(), 2.0f, 0.01f);
    Key(KeyCode::A, false);
    Step(180);
    EXPECT_NEAR(roll(), 0.0f, 0.01f);
}

TEST_F(CameraControlTest, ADuplicatedCameraFollowsTheMainCamerasFieldOfView) {
    SpawnPlayer();
    engine::SceneObject* weaponCamera = CreateObject("WeaponCamera");
    auto* own = weaponCamera->AddComponent<engine::Camera>();
    auto* duplicator = weaponCamera->AddComponent<CameraDuplicator>();
    duplicator->SetTargetCamera(cameraComponent);
    EXPECT_EQ(duplicator->GetCameraComponent(), own);
    Control().ZoomIn();
    // It copies in the frame step, before the zoom animation moves on in that frame.
    for (int frame = 0; frame < 20; ++frame) {
        const float target = cameraComponent->fieldOfView;
        Step();
        EXPECT_FLOAT_EQ(own->fieldOfView, target);
    }
    // The zoom finishes in the 14th of these 20 frames, so the copy's delay of one frame has
    // closed by now.
    EXPECT_FLOAT_EQ(own->fieldOfView, 50.0f);
}

TEST(FOVAnimationSettingsTest, DurationsDefaultToAQuarterSecondAndNeverReachZero) {
    const auto linear = engine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
    EXPECT_FLOAT_EQ(FOVAnimationSettings(60.0f, linear).GetDuration(), 0.25f);
    EXPECT_FLOAT_EQ(FOVAnimationSettings(60.0f, 0.5f, linear).GetDuration(), 0.5f);
    EXPECT_FLOAT_EQ(FOVAnimationSettings(60.0f, 0.0f, linear).GetDuration(), 0.01f);
    EXPECT_FLOAT_EQ(FOVAnimationSettings(60.0f, -2.0f, linear).GetDuration(), 0.01f);
    // On a straight curve from 0 to 1 with a duration of one second, a quarter of a second gives
    // 0.25.
    EXPECT_FLOAT_EQ(FOVAnimationSettings(60.0f, 1.0f, linear).EvaluateCurve(0.25f), 0.25f);
}

} // namespace
} // namespace VeltraFPSRuntime::test
