/*
 * Tests a zoom that eases two cameras toward a field of view while a routine runs, started and
 * turned back by a button or by direct calls. The fixture stands in for the input and advances
 * whole frames, so the expected value can be computed frame by frame with the same easing formula.
 * Each step starts from the camera's current value, which is why interrupting, reversing or
 * restarting a zoom causes no jump.
 */
#include "framework/weapons/FPCameraZoom.h"

#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "framework/core/INC.h"
#include "framework/input/InputController.h"
#include "tests/support/SceneFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string_view>

namespace VeltraFPSRuntime::test {
namespace {

/// The "Zoom" button, pressed or released on the frames the test chooses.
class ZoomButton final : public InputController {
public:
    // These stay set until the test clears them, so a press lasts as many frames as the flag is
    // left on.
    bool down = false;
    bool up = false;

    float GetAxis(std::string_view) override { return 0.0f; }

    float GetAxisRaw(std::string_view) override { return 0.0f; }

    bool GetButtonDown(std::string_view action) override { return down && action == INC::Zoom; }

    bool GetButton(std::string_view) override { return false; }

    bool GetButtonUp(std::string_view action) override { return up && action == INC::Zoom; }
};

/// One frame's eased step of a zoom at speed 10 and 1/60 s frames.
float Stepped(float from, float to) {
    // The step is smoothed as 3s² - 2s³. With s = 1/6 this is 0.0741, so a camera going from 60 to
    // 50 reads about 59.26 after one frame and 58.57 after two.
    const float s = 10.0f / 60.0f;
    const float eased = 3.0f * s * s - 2.0f * s * s * s;
    return from * (1.0f - eased) + to * eased;
}

class FPCameraZoomTest : public veltra::test::SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        button = CreateObject("Input")->AddComponent<ZoomButton>();
        view = CreateObject("Camera")->AddComponent<engine::Camera>();
        weaponView = CreateObject("WeaponCamera")->AddComponent<engine::Camera>();
        // Below the zoom value of 50 while the other camera starts above it, so the two must move
        // in opposite directions and cannot be copies of one value.
        weaponView->fieldOfView = 40.0f;
        zoom = CreateObject("Zoom")->AddComponent<FPCameraZoom>();
        zoom->SetFPCamera(view);
        zoom->SetFPWeaponLayer(weaponView);
    }

    void Press() {
        button->down = true;
        Step();
        // Cleared after a single frame, so the zoom has to go on by itself without the button.
        button->down = false;
    }

    void Release() {
        button->up = true;
        Step();
        button->up = false;
    }

    ZoomButton* button = nullptr;
    engine::Camera* view = nullptr;
    engine::Camera* weaponView = nullptr;
    FPCameraZoom* zoom = nullptr;
};

TEST_F(FPCameraZoomTest, PressingEasesBothCamerasToTheZoomFieldOfViewAndReleasingBack) {
    Press();
    EXPECT_NEAR(view->fieldOfView, Stepped(60.0f, 50.0f), 1e-3f) << "the first step comes on the press frame";
    EXPECT_NEAR(weaponView->fieldOfView, Stepped(40.0f, 50.0f), 1e-3f);
    EXPECT_TRUE(zoom->IsZoomProcessing());
    Step();
    EXPECT_NEAR(view->fieldOfView, Stepped(Stepped(60.0f, 50.0f), 50.0f), 1e-3f);

    // Each frame leaves about 92.6 % of the distance. After 180 frames 10 degrees would have
    // shrunk to roughly 0.00001, far inside the tolerance.
    RunSeconds(3.0f);
    EXPECT_NEAR(view->fieldOfView, 50.0f, 0.01f);
    EXPECT_NEAR(weaponView->fieldOfView, 50.0f, 0.01f);
    EXPECT_FALSE(zoom->IsZoomProcessing()) << "the routine ends once the first camera is there";

    // The routine may stop slightly short of 50, so the expected first step back is computed from
    // the value actually reached.
    const float zoomed = view->fieldOfView;
    ASSERT_FALSE(zoom->IsZoomProcessing());
    Release();
    EXPECT_NEAR(view->fieldOfView, Stepped(zoomed, 60.0f), 1e-3f);
    RunSeconds(3.0f);
    EXPECT_NEAR(view->fieldOfView, 60.0f, 0.01f);
    EXPECT_NEAR(weaponView->fieldOfView, 60.0f, 0.01f);
    EXPECT_FALSE(zoom->IsZoomProcessing());
}

TEST_F(FPCameraZoomTest, ReleasingHalfWayTurnsBackFromWhereTheCamerasAre) {
    Press();
    // Six steps in total with the press frame, which brings the camera to about 56.3. The release
    // frame then goes to 55.83 and back up to 56.14.
    Step(5);
    const float halfWay = view->fieldOfView;
    ASSERT_LT(halfWay, 60.0f);
    ASSERT_GT(halfWay, 50.0f);
    Release();
    // That frame the zoom-in routine still takes its step, then the release turns the cameras around.
    EXPECT_NEAR(view->fieldOfView, Stepped(Stepped(halfWay, 50.0f), 60.0f), 1e-3f)
        << "no jump: the zoom out starts from where the cameras are";
    RunSeconds(3.0f);
    EXPECT_NEAR(view->fieldOfView, 60.0f, 0.01f);
}

TEST_F(FPCameraZoomTest, SwitchingOffStopsTheZoomAndTheNextPressStartsAfresh) {
    Press();
    const float stopped = view->fieldOfView;
    // Deactivating the object must end the routine, not pause it; the following frames and the
    // later enabling leave the camera where it stopped.
    zoom->GetSceneObject().SetActive(false);
    EXPECT_FALSE(zoom->IsZoomProcessing());
    Step(5);
    EXPECT_FLOAT_EQ(view->fieldOfView, stopped);
    zoom->GetSceneObject().SetActive(true);
    // Also toggles the component by itself, since that is a separate way of being enabled.
    zoom->SetEnabled(false);
    zoom->SetEnabled(true);
    Step();
    EXPECT_FLOAT_EQ(view->fieldOfView, stopped) << "enabling again does not resume a zoom";
    Press();
    EXPECT_TRUE(zoom->IsZoomProcessing());
    RunSeconds(3.0f);
    EXPECT_NEAR(view->fieldOfView, 50.0f, 0.01f);
}

TEST_F(FPCameraZoomTest, MissingCamerasNeitherBreakNorHoldTheRoutine) {
    struct Case {
        const char* name;
        bool withView;
        bool withWeaponView;
    };

    const Case cases[] = {
        {"no cameras", false, false},
        {"weapon camera only", false, true},
        {"first camera only", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        view->fieldOfView = 60.0f;
        weaponView->fieldOfView = 60.0f;
        zoom->SetFPCamera(c.withView ? view : nullptr);
        zoom->SetFPWeaponLayer(c.withWeaponView ? weaponView : nullptr);
        // Called directly, without the button, so the case depends on nothing but which cameras
        // are set.
        zoom->StartZoom();
        RunSeconds(3.0f);
        EXPECT_FALSE(zoom->IsZoomProcessing());
        // A camera that was not handed to the zoom must keep its 60 degrees, while the other still
        // arrives.
        EXPECT_NEAR(view->fieldOfView, c.withView ? 50.0f : 60.0f, 0.01f);
        EXPECT_NEAR(weaponView->fieldOfView, c.withWeaponView ? 50.0f : 60.0f, 0.01f);
        // Brings the cameras back and lets that routine end, so the next case starts with none
        // running.
        zoom->StopZoom();
        RunSeconds(3.0f);
    }
}

TEST_F(FPCameraZoomTest, TheSettingsChooseTheTargetsAndTheSpeed) {
    zoom->SetZoomFOVValue(30.0f);
    zoom->SetDefaultFOVValue(70.0f);
    zoom->SetZoomTime(60.0f);
    // Runs a frame first, so the step that StartZoom takes at once is measured with a 1/60 s frame
    // time. 60 * 1/60 = 1, and the easing gives 3 - 2 = 1, the full distance.
    Step();
    zoom->StartZoom();
    EXPECT_FLOAT_EQ(view->fieldOfView, 30.0f) << "speed x dt of 1 reaches the target in one step";
    EXPECT_FALSE(zoom->IsZoomProcessing());
    zoom->StopZoom();
    EXPECT_FLOAT_EQ(view->fieldOfView, 70.0f);
    EXPECT_FLOAT_EQ(weaponView->fieldOfView, 70.0f);
}

} // namespace
} // namespace VeltraFPSRuntime::test
