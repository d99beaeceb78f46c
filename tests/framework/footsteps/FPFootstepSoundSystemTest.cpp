/*
 * Plays footstep, jump and landing sounds for a player standing on a metal floor, and checks which
 * clips come out. A fake controller supplies velocity, grounding and the jump flag, which the
 * footstep system reads as frames pass. The fixture builds the floor first and then an inactive
 * player, and activates the player only when its components and settings are in place. Each clip
 * played adds its path to a list, which the tests read for count and order.
 */
#include "framework/footsteps/FPFootstepSoundSystem.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/data/Resources.h"
#include "engine/level/LevelGeometry.h"
#include "engine/physics/PhysicsMaterial.h"
#include "framework/character/ControllerBase.h"
#include "framework/footsteps/FootstepMapping.h"
#include "tests/support/SceneFixture.h"

#include <gtest/gtest.h>

namespace VeltraFPSRuntime {
namespace {

using engine::Vector3;

/// A controller whose velocity, grounding, jump and enabled flag a test sets.
class FakeController final : public ControllerBase {
public:
    Vector3 velocity{0.0f};
    bool grounded = true;
    bool jumped = false;
    bool controllerEnabled = true;

    Vector3 GetVelocity() const override { return velocity; }

    // The speeds, states and inputs here are fixed, so the tests steer the footsteps only through
    // velocity, grounding, the jump flag and the enabled flag.
    float GetSpeed() const override { return 0.0f; }

    float GetWalkSpeed() const override { return 0.0f; }

    float GetRunSpeed() const override { return 0.0f; }

    float GetSprintSpeed() const override { return 0.0f; }

    float GetBackwardSpeedPersent() const override { return 1.0f; }

    float GetSideSpeedPersent() const override { return 1.0f; }

    bool IsJumped() const override { return jumped; }

    ControllerState GetState() const override { return ControllerState{}; }

    bool CompareState(ControllerState) const override { return false; }

    bool HasState(ControllerState) const override { return false; }

    engine::Vector2 GetMovementInput() const override { return engine::Vector2(0.0f); }

    float GetHorizontalInput() const override { return 0.0f; }

    float GetVerticalInput() const override { return 0.0f; }

    bool IsEnabled() const override { return controllerEnabled; }

    void SetEnabled(bool value) override { controllerEnabled = value; }

    bool IsGrounded() const override { return grounded; }

    bool IsCrouched() const override { return false; }

    MoveCallbackList& OnMoveCallback() override { return moveCallback; }

    // Four events share one list, which is enough because the fake never raises any of them: jumps
    // and landings have to be noticed from the values it returns.
    ControllerCallbackList& OnGroundedCallback() override { return callbacks; }

    ControllerCallbackList& OnJumpCallback() override { return callbacks; }

    ControllerCallbackList& OnEnableCallback() override { return callbacks; }

    ControllerCallbackList& OnDisableCallback() override { return callbacks; }

private:
    MoveCallbackList moveCallback;
    ControllerCallbackList callbacks;
};

class FPFootstepSoundSystemTest : public veltra::test::SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        auto* level = CreateObject("Floor")->AddComponent<engine::LevelGeometry>();
        engine::LevelShape floor;
        // A box one metre high centred at -0.5 has its top face at y = 0, the level the player
        // stands on.
        floor.center = {0.0f, -0.5f, 0.0f};
        floor.size = {10.0f, 1.0f, 10.0f};
        floor.physicsMaterial = engine::Resources::Load<engine::PhysicsMaterial>("data/materials/Metal.json");
        level->AddShape(floor);
        Step(1);
        engine::SceneObject* player = CreateObject("Player");
        // Kept inactive while components are added, so that on activation the footstep system can
        // find the controller and audio source and already has its mapping, range and interval.
        player->SetActive(false);
        player->GetTransform().SetPosition({0.0f, 0.9f, 0.0f});
        controller = player->AddComponent<FakeController>();
        player->AddComponent<engine::AudioSource>();
        footsteps = player->AddComponent<FPFootstepSoundSystem>();
        footsteps->SetFootstepMapping(
            engine::Resources::Load<FootstepMapping>("data/footsteps/FootstepMapping.json"));
        // The player's origin is 0.9 above the floor, so a range of 1.2 reaches it with 0.3 to
        // spare.
        footsteps->SetRange(1.2f);
        footsteps->SetStepInterval({{0.4f, 1.0f, 40.0f}});
        // Subscribed before activation, so no sound can be missed. Paths are stored as text, and
        // the list does not depend on the clips afterwards.
        footsteps->OnPlaySoundCallback().Add(
            [this](engine::AudioClip& clip) { played.push_back(clip.GetPath()); });
        player->SetActive(true);
    }

    FakeController* controller = nullptr;
    FPFootstepSoundSystem* footsteps = nullptr;
    std::vector<std::string> played;
};

TEST_F(FPFootstepSoundSystemTest, TheControllerDrivesStepsJumpsAndLandings) {
    EXPECT_EQ(footsteps->GetController(), controller);
    controller->velocity = {0.0f, 0.0f, 3.0f};
    RunSeconds(1.0f);
    // One second has room for two whole stretches of 0.4 s, the first value of the step interval
    // set in SetUp, and the third would end only at 1.2 s.
    ASSERT_EQ(played.size(), 2u);
    // The metal clip follows from the physics material on the floor shape, looked up through the
    // footstep mapping.
    EXPECT_EQ(played[0], "sounds/footsteps/metal_1.wav");

    controller->jumped = true;
    controller->grounded = false;
    Step(1);
    // The jump flag is up for one frame only, like a real jump. The velocity stays at 3 for the
    // second in the air, so the silence comes from the lost grounding. The count of 3 is two steps
    // and one jump.
    controller->jumped = false;
    RunSeconds(1.0f);
    EXPECT_EQ(played.back(), "sounds/player/jump.wav");
    EXPECT_EQ(played.size(), 3u) << "no steps in the air";
    // The landing sound comes from the change from airborne to grounded, and one frame is enough
    // to notice it.
    controller->grounded = true;
    Step(1);
    EXPECT_EQ(played.back(), "sounds/player/land.wav");
}

TEST_F(FPFootstepSoundSystemTest, ADisabledControllerMakesNoSteps) {
    controller->velocity = {0.0f, 0.0f, 3.0f};
    // The fake still returns a velocity of 3 while disabled, so the silence shows that the enabled
    // flag is checked as well.
    controller->SetEnabled(false);
    RunSeconds(2.0f);
    EXPECT_TRUE(played.empty()) << "the velocity reads zero while the controller is off";
    // Turning the controller back on is enough for steps to resume, with no change of velocity and
    // no new setup.
    controller->SetEnabled(true);
    RunSeconds(1.0f);
    EXPECT_FALSE(played.empty());
}

} // namespace
} // namespace VeltraFPSRuntime
