/*
 * Loads the two player prefabs, places copies in a scene with a floor and plays them through their
 * own input, so that the data files are tested along with the code. The keyboard test checks the
 * wiring inside the copy before it holds a key. The touch test is one long session in which each
 * gesture starts from the state the previous one left, so the order of its sections and the frames
 * stepped between them matter.
 */
#include "engine/core/Layers.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Screen.h"
#include "engine/data/Instantiate.h"
#include "engine/data/Resources.h"
#include "engine/input/Input.h"
#include "engine/level/LevelGeometry.h"
#include "engine/physics/CharacterMover.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "framework/character/CameraDuplicator.h"
#include "framework/character/CameraShake.h"
#include "framework/character/FPCController.h"
#include "framework/input/DefaultInputController.h"
#include "framework/input/DefaultInputMapping.h"
#include "framework/input/mobile/ButtonHandler.h"
#include "framework/input/mobile/JoystickHandler.h"
#include "framework/input/mobile/MInputManager.h"
#include "framework/input/mobile/MobileInputController.h"
#include "tests/framework/input/mobile/TouchControlsFixture.h"

#include <gtest/gtest.h>

#include <string>

namespace VeltraFPSRuntime::test {
namespace {

using engine::SceneObject;
using engine::TouchPhase;
using engine::Vector2;
using engine::Vector3;

/// The player prefabs placed in a headless scene with a floor, touches reaching the interface.
class PlayerPrefabTest : public TouchControlsFixture {
protected:
    // The floor's top is at y = 0 and it reaches 30 m each way from the origin. The step gives the
    // level its first frame, in which its colliders are made, before a player is placed on it.
    void SetUp() override {
        TouchControlsFixture::SetUp();
        auto* level = CreateObject("Level")->AddComponent<engine::LevelGeometry>();
        engine::LevelShape floor;
        floor.center = {0.0f, -0.5f, 0.0f};
        floor.size = {60.0f, 1.0f, 60.0f};
        level->AddShape(floor);
        Step();
    }

    // Returns null after recording a failure, because the fatal ASSERT macros cannot be used in a
    // function that returns a value. Callers assert on the result to stop the test. The copy takes
    // the prefab's name and is stepped once, so its components have had a frame before they are
    // inspected.
    SceneObject* Place(const char* prefab) {
        SceneObject* root = engine::Resources::LoadPrefab(prefab);
        EXPECT_NE(root, nullptr) << prefab;
        if (root == nullptr) {
            return nullptr;
        }
        SceneObject* copy = engine::Instantiate(*root);
        copy->SetName(root->GetName());
        Step();
        return copy;
    }

    // Looks up a descendant by its slash-separated path below `root`. A missing one is recorded as
    // a failure and returned as null.
    static SceneObject* Child(SceneObject& root, const char* path) {
        engine::Transform* found = root.GetTransform().Find(path);
        EXPECT_NE(found, nullptr) << path;
        return found != nullptr ? &found->GetSceneObject() : nullptr;
    }
};

TEST_F(PlayerPrefabTest, TheKeyboardPlayerIsTheRigWithTheMappedInput) {
    SceneObject* rig = Place("prefabs/PlayerKeyboard.json");
    ASSERT_NE(rig, nullptr);
    auto* input = rig->GetComponent<DefaultInputController>();
    ASSERT_NE(input, nullptr);
    ASSERT_NE(input->GetDefaultInputMapping(), nullptr);

    SceneObject* playerObject = Child(*rig, "Player");
    SceneObject* pivot = Child(*rig, "Player/FPCamera");
    SceneObject* camera = Child(*rig, "Player/FPCamera/Camera");
    SceneObject* weaponCamera = Child(*rig, "Player/FPCamera/Camera/WeaponCamera");
    // Stops here if part of the rig is missing, since everything below dereferences these four
    // objects.
    ASSERT_TRUE(playerObject && pivot && camera && weaponCamera);
    EXPECT_EQ(playerObject->GetTag(), "Player");
    EXPECT_EQ(playerObject->GetLayer(), engine::Layers::NameToLayer("Player"));
    EXPECT_EQ(pivot->GetTag(), "FPCamera");
    EXPECT_EQ(camera->GetTag(), "MainCamera");
    EXPECT_EQ(weaponCamera->GetTag(), "FPWeaponLayer");

    auto* controller = playerObject->GetComponent<FPCController>();
    ASSERT_NE(controller, nullptr);
    EXPECT_TRUE(controller->IsEnabled());
    EXPECT_NE(playerObject->GetComponent<engine::CharacterMover>(), nullptr);
    // The copy's references point into the copy, not at the prefab's template.
    EXPECT_EQ(controller->GetCameraControl()->GetInstanceTransform(), &camera->GetTransform());
    EXPECT_EQ(controller->GetCameraControl()->GetPivotTransform(), &pivot->GetTransform());
    // Main camera, camera control, shake and weapon camera must all agree on the same camera
    // object; a reference left on the template would break one of these checks.
    EXPECT_EQ(engine::Camera::Main(), camera->GetComponent<engine::Camera>());
    EXPECT_EQ(controller->GetCameraControl()->GetCameraComponent(), engine::Camera::Main());
    EXPECT_EQ(CameraShake::Instance(), camera->GetComponent<CameraShake>());
    EXPECT_EQ(weaponCamera->GetComponent<CameraDuplicator>()->GetTargetCamera(), engine::Camera::Main());
    ASSERT_NE(controller->GetCameraHeadBobEffect().GetSettings(), nullptr);
    EXPECT_TRUE(controller->UseSprintEffect());

    // W goes through the rig's own input mapping, so the distance covered proves the whole chain
    // from key to mover. Running is the state expected without any sprint key.
    engine::Input::SetKeyState(engine::KeyCode::W, true);
    Step(60);
    EXPECT_GT(playerObject->GetTransform().GetPosition().z, 5.0f);
    EXPECT_EQ(controller->GetState(), ControllerState::Running);
}

TEST_F(PlayerPrefabTest, TheTouchPlayerMovesLooksJumpsAndCrouchesByTouch) {
    SceneObject* rig = Place("prefabs/PlayerTouch.json");
    ASSERT_NE(rig, nullptr);
    EXPECT_NE(rig->GetComponent<Mobile::MobileInputController>(), nullptr);
    SceneObject* playerObject = Child(*rig, "Player");
    ASSERT_NE(playerObject, nullptr);
    auto* controller = playerObject->GetComponent<FPCController>();
    ASSERT_NE(controller, nullptr);
    EXPECT_EQ(controller->GetCrouchHandleType(), InputHandleType::Trigger)
        << "a tap crouches on a touch screen";

    auto* stick = Child(*rig, "TouchControls/MoveJoystick")->GetComponent<Mobile::JoystickHandler>();
    ASSERT_NE(stick, nullptr);
    Step();
    auto* registry = Mobile::MInputManager::Instance();
    ASSERT_NE(registry, nullptr);
    // One stick serves both axes, so both names must resolve to the same handler.
    EXPECT_EQ(registry->GetAxis("Character Vertical"), stick);
    EXPECT_EQ(registry->GetAxis("Character Horizontal"), stick);
    for (const char* button : {"Jump", "Crouch", "Sprint"}) {
        EXPECT_NE(registry->GetButton(button), nullptr) << button;
    }

    // Push the stick up by its full radius: forward.
    const Vector2 ring = RingCentre(*stick);
    // The touch begins at the ring's centre and moves in a later frame, so the stick sees a full
    // push from its middle. It is then held for 60 frames without new events. Input y must reach 1
    // while x stays near 0, because the push has no sideways part.
    Touch(0, TouchPhase::Began, ring);
    Step();
    Touch(0, TouchPhase::Moved, ring + Vector2{0.0f, RingRadius(*stick)});
    Step(60);
    EXPECT_NEAR(controller->GetMovementInput().y, 1.0f, 1e-5f);
    EXPECT_GT(playerObject->GetTransform().GetPosition().z, 4.0f);
    EXPECT_NEAR(playerObject->GetTransform().GetPosition().x, 0.0f, 0.05f);
    // Lifting the finger has to let the stick go; the 60 frames give the player time to come to
    // rest before Idle is expected.
    Touch(0, TouchPhase::Ended, ring + Vector2{0.0f, RingRadius(*stick)});
    Step(60);
    EXPECT_EQ(controller->GetState(), ControllerState::Idle);

    // Swipe right on the right half of the screen: the view turns right.
    const Vector2 look{static_cast<float>(engine::Screen::Width()) * 0.6f,
                       static_cast<float>(engine::Screen::Height()) * 0.6f};
    // A second finger index keeps this swipe apart from the stick's touch.
    Touch(1, TouchPhase::Began, look);
    Step();
    for (int frame = 1; frame <= 30; ++frame) {
        // Each position is measured from the start, so the finger moves 4 pixels a frame and ends
        // 120 pixels to the right after 30 frames, the same point where the touch is lifted.
        Touch(1, TouchPhase::Moved, look + Vector2{4.0f * static_cast<float>(frame), 0.0f});
        Step();
    }
    Touch(1, TouchPhase::Ended, look + Vector2{120.0f, 0.0f});
    Step(30);
    EXPECT_GT(controller->GetCameraControl()->GetDesiredVector().x, 30.0f);

    // Press and release fall in separate frames, so the button sees one and then the other. The
    // position comes from the button's own rectangle and follows the layout if that changes.
    const auto tap = [this](SceneObject* button) {
        const Vector2 at = ScreenCentre(*button->GetComponent<engine::RectTransform>());
        Touch(2, TouchPhase::Began, at);
        Step();
        Touch(2, TouchPhase::Ended, at);
        Step();
    };
    tap(Child(*rig, "TouchControls/Jump"));
    // Height is read after a few frames, while the player is still in the air. The 60 frames after
    // it let the player land before the crouch is tried.
    Step(8);
    EXPECT_GT(playerObject->GetTransform().GetPosition().y, 0.5f);
    Step(60);
    // With the trigger type each tap toggles: the player is still crouched 40 frames after the
    // finger has left, and only the second tap makes it stand up.
    tap(Child(*rig, "TouchControls/Crouch"));
    Step(40);
    EXPECT_TRUE(controller->IsCrouched());
    tap(Child(*rig, "TouchControls/Crouch"));
    Step(40);
    EXPECT_FALSE(controller->IsCrouched());
}

} // namespace
} // namespace VeltraFPSRuntime::test
