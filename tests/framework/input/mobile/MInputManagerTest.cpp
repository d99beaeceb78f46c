/*
 * Checks how the manager maps names to touch controls and what MInput answers from that map. The
 * tests build their controls before the first lookup, because the manager registers what it finds
 * then and does not pick up later controls while the earlier ones live. Both the manager's own
 * lookups and the static MInput calls are checked, so a name without a control must give null in
 * the one and zero or false in the other.
 */
#include "framework/input/mobile/MInputManager.h"

#include "engine/core/SceneObject.h"
#include "framework/input/mobile/ButtonHandler.h"
#include "framework/input/mobile/JoystickHandler.h"
#include "framework/input/mobile/MInput.h"
#include "framework/input/mobile/MInputHelper.h"
#include "tests/framework/input/mobile/TouchControlsFixture.h"

#include <gtest/gtest.h>

namespace VeltraFPSRuntime::test {
namespace {

using engine::Vector2;
using Mobile::MInput;

using MInputManagerTest = TouchControlsFixture;

TEST_F(MInputManagerTest, RegistersEachJoystickUnderBothNamesAndTheFirstOfADuplicate) {
    auto* left = MakeJoystick("Left", "Character Vertical", "Character Horizontal");
    auto* other = MakeJoystick("Other", "Character Vertical", "Lean");
    Mobile::MInputHelper::CreateButton("Jump");
    Mobile::MInputManager* manager = MInput::InputManagerInstance();
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->GetAxis("Character Vertical"), left) << "the first found keeps a shared name";
    EXPECT_EQ(manager->GetAxis("Character Horizontal"), left);
    EXPECT_EQ(manager->GetAxis("Lean"), other);
    // The count is of names, not of joysticks: two joysticks bring four names, and the shared one
    // counts once, so 4 - 1 = 3.
    EXPECT_EQ(manager->GetJoystickCount(), 3);
    ASSERT_NE(manager->GetButton("Jump"), nullptr);
    EXPECT_EQ(manager->GetButton("Jump")->GetButtonName(), "Jump");
    EXPECT_EQ(manager->GetButtonCount(), 1);
    EXPECT_EQ(manager->GetAxis("Camera Vertical"), nullptr);

    const Vector2 centre = RingCentre(*other);
    // Straight up by half the ring's radius: the joystick that takes the touch reads 0.5
    // vertically and stays at 0 horizontally.
    Drag(0, centre, centre + Vector2{0.0f, RingRadius(*other) * 0.5f});
    EXPECT_EQ(MInput::GetAxis("Character Vertical"), 0.0f)
        << "the second joystick does not answer the shared name";
    EXPECT_NEAR(MInput::GetAxis("Lean"), 0.0f, 1e-4f);
    EXPECT_NEAR(other->GetVertical(), 0.5f, 1e-3f);
}

TEST_F(MInputManagerTest, ControlsAddedLaterAreNotRegistered) {
    MakeJoystick("Left", "Character Vertical", "Character Horizontal");
    Mobile::MInputManager* manager = MInput::InputManagerInstance();
    ASSERT_EQ(manager->GetJoystickCount(), 2);
    MakeJoystick("Right", "Look Vertical", "Look Horizontal");
    EXPECT_EQ(manager->GetAxis("Look Vertical"), nullptr);
    EXPECT_EQ(MInput::GetAxis("Look Vertical"), 0.0f);
}

TEST_F(MInputManagerTest, TheRegistryRefillsWhenItsControlsAreGone) {
    // Created through the helper directly, because the test needs the scene object to destroy and
    // MakeJoystick returns just the handler.
    engine::SceneObject* first = Mobile::MInputHelper::CreateJoystick("Left", "Character Vertical", "H");
    Step();
    Mobile::MInputManager* manager = MInput::InputManagerInstance();
    ASSERT_NE(manager->GetAxis("Character Vertical"), nullptr);
    engine::Destroy(first);
    auto* replacement = MakeJoystick("Left again", "Character Vertical", "H");
    // The manager pointer dates from before the destruction, so the same instance has to refill
    // its table instead of answering with the dead joystick.
    EXPECT_EQ(manager->GetAxis("Character Vertical"), replacement);
}

TEST_F(MInputManagerTest, WithoutControlsEverythingReadsNeutral) {
    EXPECT_EQ(MInput::GetAxis("Character Vertical"), 0.0f);
    EXPECT_EQ(MInput::GetAxisRaw("Character Vertical"), 0.0f);
    EXPECT_FALSE(MInput::GetButtonDown("Fire"));
    EXPECT_FALSE(MInput::GetButton("Fire"));
    EXPECT_FALSE(MInput::GetButtonUp("Fire"));
    ASSERT_NE(MInput::InputManagerInstance(), nullptr) << "created on first use";
    EXPECT_EQ(MInput::InputManagerInstance()->GetSceneObject().GetName(),
              "Instance VeltraFPSRuntime::Mobile::MInputManager");
}

} // namespace
} // namespace VeltraFPSRuntime::test
