/*
 * Drives a complete player through simulated input and physics and checks speed, state flags,
 * posture, jumps, pushes, obstacles and camera dips. Each test spawns a player, optionally with
 * changed settings, lets it settle for some frames, sets keys and steps the scene before reading
 * the controller, its mover and the camera pivot. Two derived fixtures add low roofs for the
 * stand-up tests. Tests that go through a table of cases remove or deactivate the old player and
 * release its keys, since anything left over would affect the next case.
 */
#include "framework/character/FPCController.h"

#include "engine/core/Layers.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "tests/framework/character/PlayerFixture.h"
#include "tests/framework/core/FrameworkTestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace VeltraFPSRuntime::test {
namespace {

using engine::KeyCode;
using engine::Vector3;
using State = ControllerState;

// Leaves out the vertical part, so that falling or rising does not count as walking speed.
float HorizontalSpeed(const Vector3& velocity) {
    return glm::length(Vector3(velocity.x, 0.0f, velocity.z));
}

class FPCControllerTest : public PlayerFixture {
protected:
    // Sets the state of the keys without running a frame; the controller reacts during the
    // following Step.
    void HoldKeys(const std::vector<KeyCode>& keys, bool down) {
        for (KeyCode key : keys) {
            Key(key, down);
        }
    }
};

TEST_F(FPCControllerTest, CreationMeasuresBothPosturesAndLeavesThePlayerLayerOutOfTheTests) {
    SpawnPlayer();
    EXPECT_TRUE(player->IsEnabled());
    // The capsule's centre sits at half the standing height of 2.0 plus a gap of 0.08 at the feet.
    EXPECT_EQ(mover->GetCenter(), Vector3(0.0f, 0.08f + 1.0f, 0.0f));
    // NameToLayer gives an index, which is shifted into a bit for the mask. The three tests look
    // at every layer but this one, so the player's own capsule does not count as ground, roof or
    // wall.
    const engine::LayerMask playerBit = 1u << engine::Layers::NameToLayer("Player");
    EXPECT_EQ(player->GetGroundCullingLayer(), engine::kAllLayers & ~playerBit);
    EXPECT_EQ(player->GetRoofCullingLayer(), engine::kAllLayers & ~playerBit);
    EXPECT_EQ(player->GetWallCullingLayer(), engine::kAllLayers & ~playerBit);
    Step(10);
    EXPECT_TRUE(player->IsGrounded());
    EXPECT_TRUE(player->CompareState(State::Idle));
    EXPECT_NEAR(Position().y, 0.0f, 1e-3f);
}

// The controller notices on being added that its object has no CharacterMover, logs an error with
// the object's name and disables itself. The frames that follow have to run without a mover and
// leave the object in place.
TEST_F(FPCControllerTest, WithoutAMoverTheControllerReportsAndStaysOff) {
    engine::SceneObject* object = CreateObject("Broken");
    auto* broken = object->AddComponent<FPCController>();
    EXPECT_FALSE(broken->IsEnabled());
    EXPECT_THAT(LoggedLines(engine::LogLevel::Error),
                ::testing::Contains(::testing::HasSubstr("Broken: FPCController needs a CharacterMover")));
    Step(3);
    EXPECT_EQ(object->GetTransform().GetPosition(), Vector3(0.0f));
}

// The base speeds are 7.5 running, 5.5 walking, 8.5 sprinting and 4.0 zooming. Moving back
// multiplies by 0.5 and sideways by 0.75, so a side sprint gives 8.5 * 0.75 = 6.375.
// AccelerationDirection decides which directions may sprint, and a diagonal needs both of its
// parts; elsewhere the sprint key has no effect on a running character. With the Walk type the
// same key leads to running instead.
TEST_F(FPCControllerTest, TheTargetSpeedAndStateFollowTheButtonsAndTheInputDirection) {
    struct Case {
        const char* name;
        std::vector<KeyCode> keys;
        FPCController::MovementType movement;
        AccelerationDirection acceleration;
        float speed;
        State state;
    };

    const auto Run = FPCController::MovementType::Run;
    const auto Walk = FPCController::MovementType::Walk;
    const auto Forward = AccelerationDirection::Forward;
    const Case cases[] = {
        {"forward runs", {KeyCode::W}, Run, Forward, 7.5f, State::Running},
        {"straight back takes the backward factor", {KeyCode::S}, Run, Forward, 3.75f, State::Running},
        {"sideways takes the side factor", {KeyCode::D}, Run, Forward, 5.625f, State::Running},
        {"diagonally forward is full speed", {KeyCode::W, KeyCode::A}, Run, Forward, 7.5f, State::Running},
        {"diagonally back takes the backward factor only",
         {KeyCode::S, KeyCode::D},
         Run,
         Forward,
         3.75f,
         State::Running},
        {"light walk walks", {KeyCode::W, KeyCode::LeftAlt}, Run, Forward, 5.5f, State::Walking},
        {"sprint forward", {KeyCode::W, KeyCode::LeftShift}, Run, Forward, 8.5f, State::Sprinting},
        {"no sprint diagonally when only forward accelerates",
         {KeyCode::W, KeyCode::D, KeyCode::LeftShift},
         Run,
         Forward,
         7.5f,
         State::Running},
        {"diagonal sprint when forward and side accelerate",
         {KeyCode::W, KeyCode::D, KeyCode::LeftShift},
         Run,
         Forward | AccelerationDirection::Side,
         8.5f,
         State::Sprinting},
        {"no sprint backwards when only forward accelerates",
         {KeyCode::S, KeyCode::LeftShift},
         Run,
         Forward,
         3.75f,
         State::Running},
        {"backward sprint when every direction accelerates",
         {KeyCode::S, KeyCode::LeftShift},
         Run,
         AccelerationDirection::All,
         4.25f,
         State::Sprinting},
        {"side sprint with Side",
         {KeyCode::A, KeyCode::LeftShift},
         Run,
         AccelerationDirection::Side,
         6.375f,
         State::Sprinting},
        {"nothing accelerates when disabled",
         {KeyCode::W, KeyCode::LeftShift},
         Run,
         AccelerationDirection::Disabled,
         7.5f,
         State::Running},
        {"walk type walks", {KeyCode::W}, Walk, Forward, 5.5f, State::Walking},
        {"walk type runs on sprint", {KeyCode::W, KeyCode::LeftShift}, Walk, Forward, 7.5f, State::Running},
        {"zooming slows down", {KeyCode::W, KeyCode::Mouse1}, Run, Forward, 4.0f, State::Zooming},
        {"zooming blocks the sprint",
         {KeyCode::W, KeyCode::Mouse1, KeyCode::LeftShift},
         Run,
         Forward,
         4.0f,
         State::Zooming},
    };
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.name);
        SpawnPlayer({0.0f, 0.0f, 0.0f}, [&entry](FPCController& controller) {
            controller.SetMovementType(entry.movement);
            controller.SetAccelerationDirection(entry.acceleration);
        });
        Step(2);
        // GetSpeed is the target speed, so it can be compared exactly after a few frames, well
        // before the smoothed velocity has settled.
        HoldKeys(entry.keys, true);
        Step(20);
        EXPECT_FLOAT_EQ(player->GetSpeed(), entry.speed);
        EXPECT_EQ(player->GetState(), entry.state);
        HoldKeys(entry.keys, false);
        // An active old player would answer the next case's keys as well. The frames after it let
        // the key axes run back to 0.
        player->GetSceneObject().SetActive(false);
        Step(20);
    }
}

TEST_F(FPCControllerTest, AHalfPushedStickMovesAtFullSpeed) {
    SpawnPlayer();
    Step(2);
    // Half a push is normalised to a full one: the movement input becomes (0, 1) and the speed is
    // 7.5, not 3.75.
    Axis("Vertical", 0.5f);
    Step(90);
    EXPECT_FLOAT_EQ(player->GetSpeed(), 7.5f);
    EXPECT_EQ(player->GetMovementInput(), engine::Vector2(0.0f, 1.0f));
    EXPECT_NEAR(HorizontalSpeed(player->GetVelocity()), 7.5f, 0.01f);
}

TEST_F(FPCControllerTest, SprintingReachesTheSprintSpeedOnTheNextFrameWhileOtherChangesAreSmoothed) {
    struct Case {
        const char* name;
        std::vector<KeyCode> cruise;
        std::vector<KeyCode> change;
        AccelerationDirection acceleration;
        /// Horizontal speed two frames after the change, steady before it.
        float before;
        float after;
        float tolerance;
    };

    // Smoothed, the speed moves a sixth of the way (10/s over 1/60 s) each frame, from the frame after the
    // target changed.
    const float walkToRun = 5.5f + (7.5f - 5.5f) / 6.0f;
    // The smoothed case expects 5.5 + 2 / 6 = 5.83 after two frames. Smoothing the sprint as well
    // would give about 7.67 instead of 8.5, far outside the tolerance of 0.02.
    const Case cases[] = {
        {"sprint forward",
         {KeyCode::W},
         {KeyCode::LeftShift},
         AccelerationDirection::Forward,
         7.5f,
         8.5f,
         0.02f},
        {"sideways sprint where sideways accelerates",
         {KeyCode::D},
         {KeyCode::LeftShift},
         AccelerationDirection::Side,
         5.625f,
         6.375f,
         0.02f},
        {"sideways sprint where it does not",
         {KeyCode::D},
         {KeyCode::LeftShift},
         AccelerationDirection::Forward,
         5.625f,
         5.625f,
         0.02f},
        {"light walk to run",
         {KeyCode::W, KeyCode::LeftAlt},
         {},
         AccelerationDirection::Forward,
         5.5f,
         walkToRun,
         0.05f},
    };
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.name);
        SpawnPlayer({0.0f, 0.0f, 0.0f}, [&entry](FPCController& controller) {
            controller.SetAccelerationDirection(entry.acceleration);
        });
        Step(2);
        HoldKeys(entry.cruise, true);
        // Two seconds bring the smoothed speed to its target, so the value after the change starts
        // from a steady one.
        Step(120);
        EXPECT_NEAR(HorizontalSpeed(player->GetVelocity()), entry.before, entry.tolerance);
        // The cruise keys stay down, so the change is added to a movement already under way.
        HoldKeys(entry.change, true);
        // Matters for the light walk, where letting go of this key is the change; in the other
        // cases the key was not down.
        Key(KeyCode::LeftAlt, false);
        Step(2);
        EXPECT_NEAR(HorizontalSpeed(player->GetVelocity()), entry.after, entry.tolerance);
        HoldKeys(entry.cruise, false);
        HoldKeys(entry.change, false);
        player->GetSceneObject().SetActive(false);
        Step(2);
    }
}

// Follows one crouch there and back. The crouched flag turns on the first frame, while the
// capsule's height, its centre and the camera move over the transition, so the later checks wait
// 35 frames for it to finish.
TEST_F(FPCControllerTest, HoldingCrouchShrinksTheCapsuleAndLowersTheCameraUntilReleased) {
    SpawnPlayer();
    Step(2);
    Key(KeyCode::LeftControl, true);
    Step();
    EXPECT_TRUE(player->IsCrouched()) << "the flag turns at the start of the transition";
    EXPECT_GT(mover->GetHeight(), 1.2f);
    Step(35);
    EXPECT_FLOAT_EQ(mover->GetHeight(), 1.2f);
    // The centre drops with the height, to 1.2 / 2 + 0.08, so the feet stay where they were.
    EXPECT_EQ(mover->GetCenter(), Vector3(0.0f, 0.08f + 0.6f, 0.0f));
    EXPECT_NEAR(pivot->GetLocalPosition().y, 1.6f - 0.8f, 1e-4f);
    EXPECT_EQ(player->GetState(), State::Idle | State::Crouched);

    Key(KeyCode::W, true);
    Step(30);
    EXPECT_FLOAT_EQ(player->GetSpeed(), 3.25f);
    // Moving while crouched is published as Crouched alone, without Idle, Walking or Running.
    EXPECT_EQ(player->GetState(), State::Crouched);
    Key(KeyCode::LeftControl, false);
    Step(35);
    EXPECT_FALSE(player->IsCrouched());
    EXPECT_FLOAT_EQ(mover->GetHeight(), 2.0f);
    EXPECT_EQ(mover->GetCenter(), Vector3(0.0f, 1.08f, 0.0f));
    EXPECT_FLOAT_EQ(player->GetSpeed(), 7.5f);
}

// Tap lets the key go again, yet the crouch lasts through 40 frames; it takes a second press to
// end it.
TEST_F(FPCControllerTest, TriggerCrouchingTogglesOnEachPress) {
    SpawnPlayer({0.0f, 0.0f, 0.0f},
                [](FPCController& controller) { controller.SetCrouchHandleType(InputHandleType::Trigger); });
    Step(2);
    Tap(KeyCode::LeftControl);
    Step(40);
    EXPECT_TRUE(player->IsCrouched());
    EXPECT_FLOAT_EQ(mover->GetHeight(), 1.2f);
    Tap(KeyCode::LeftControl);
    Step(40);
    EXPECT_FALSE(player->IsCrouched());
    EXPECT_FLOAT_EQ(mover->GetHeight(), 2.0f);
}

// A duration of 0 has to reach the final height and camera position within the single frame that
// follows the key press.
TEST_F(FPCControllerTest, WithoutTransitionTimeCrouchingCompletesAtOnce) {
    SpawnPlayer({0.0f, 0.0f, 0.0f}, [](FPCController& controller) { controller.SetCrouchDuration(0.0f); });
    Step(2);
    Key(KeyCode::LeftControl, true);
    Step();
    EXPECT_FLOAT_EQ(mover->GetHeight(), 1.2f);
    EXPECT_NEAR(pivot->GetLocalPosition().y, 0.8f, 1e-4f);
}

// The sprint key is already held when the crouch key is tapped, and the crouch is refused rather
// than put off until the sprint ends.
TEST_F(FPCControllerTest, HoldingSprintKeepsTheCharacterFromCrouching) {
    SpawnPlayer();
    Step(2);
    Key(KeyCode::LeftShift, true);
    Step(2);
    Tap(KeyCode::LeftControl);
    Step(5);
    EXPECT_FALSE(player->IsCrouched());
}

// A standing capsule reaches 0.08 + 2.0 = 2.08 m and does not fit under the beam, while a crouched
// one reaches 1.28 m and does.
class UnderTheBeamTest : public FPCControllerTest {
protected:
    /// A low beam across the way: its underside at 1.95 m, between z 4 and 6.
    void SetUp() override {
        FPCControllerTest::SetUp();
        AddLevel({Box({0.0f, 2.45f, 5.0f}, {6.0f, 1.0f, 2.0f})});
    }

    /// Crouches in the open and walks crouched until under the beam.
    void CrouchUnderTheBeam(InputHandleType handle) {
        SpawnPlayer({0.0f, 0.0f, 0.0f},
                    [handle](FPCController& controller) { controller.SetCrouchHandleType(handle); });
        Step(2);
        // In Hold mode the key stays down when this helper returns, so the test decides when to
        // release it. In Trigger mode one tap keeps the character crouched.
        if (handle == InputHandleType::Hold) {
            Key(KeyCode::LeftControl, true);
        } else {
            Tap(KeyCode::LeftControl);
        }
        Step(30);
        Key(KeyCode::W, true);
        // Released here, the key's axis runs down for another metre.
        while (Position().z < 4.5f) {
            Step();
            // The frame count ends the loop if the character gets stuck on the way.
            ASSERT_LT(engine::Time::FrameCount(), 1000);
        }
        Key(KeyCode::W, false);
        Step(30);
        // The tests rely on the character having stopped below the beam, so the place and the roof
        // test are checked before going on.
        ASSERT_GT(Position().z, 5.0f);
        ASSERT_LT(Position().z, 5.9f);
        ASSERT_TRUE(player->HasRoofObstacle());
    }
};

// The release under the beam is refused and not remembered: walking out does not stand the
// character up. It takes a new press and release in the open, which the tap at the end supplies.
TEST_F(UnderTheBeamTest, StandingUpIsBlockedUntilTheNextReleaseInTheOpen) {
    CrouchUnderTheBeam(InputHandleType::Hold);
    Key(KeyCode::LeftControl, false);
    Step(40);
    EXPECT_TRUE(player->IsCrouched());
    EXPECT_FLOAT_EQ(mover->GetHeight(), 1.2f);

    Key(KeyCode::W, true);
    // At 7.5 the capsule is well past the beam's far side at z = 6, so the roof no longer plays a
    // part.
    while (Position().z < 7.5f) {
        Step();
        ASSERT_LT(engine::Time::FrameCount(), 1000);
    }
    EXPECT_TRUE(player->IsCrouched()) << "leaving the roof alone does not stand up";
    Tap(KeyCode::LeftControl);
    Step(40);
    EXPECT_FALSE(player->IsCrouched());
    EXPECT_FLOAT_EQ(mover->GetHeight(), 2.0f);
}

TEST_F(UnderTheBeamTest, ATriggerPressUnderTheRoofKeepsTheCrouch) {
    CrouchUnderTheBeam(InputHandleType::Trigger);
    Tap(KeyCode::LeftControl);
    Step(40);
    EXPECT_TRUE(player->IsCrouched());
}

// Unlike releasing the crouch key, the sprint key ends the crouch without regard to the roof. The
// crouch key is still held at this point, and the flag is checked right after the tap, not the
// capsule's height.
TEST_F(UnderTheBeamTest, SprintStandsUpEvenUnderTheRoof) {
    CrouchUnderTheBeam(InputHandleType::Hold);
    Tap(KeyCode::LeftShift);
    EXPECT_FALSE(player->IsCrouched());
}

// Without crouching, the 2.08 m capsule meets the beam's edge at 1.95 m and stops in front of z =
// 4. Since it has not got underneath, no roof is reported either.
TEST_F(UnderTheBeamTest, StandingTheBeamStopsTheCharacter) {
    SpawnPlayer();
    Step(2);
    Key(KeyCode::W, true);
    Step(120);
    // The rounded top of the capsule meets the beam's lower edge a little before its full radius.
    EXPECT_GT(Position().z, 3.3f);
    EXPECT_LT(Position().z, 4.0f - 0.4f);
    EXPECT_FALSE(player->HasRoofObstacle());
}

struct RoofCase {
    const char* name;
    /// Height of the roof's underside and its thickness, in metres.
    float underside;
    float thickness;
    /// Whether the roof keeps the character crouched.
    bool blocks;
};

class UnderARoofTest : public FPCControllerTest {
protected:
    /// Crouches in the open, then walks crouched until the character stands below the middle of a
    /// roof block of level geometry between z 4 and 8.
    void CrouchUnder(const RoofCase& roof) {
        SpawnPlayer();
        // The box is placed by its centre, so half the thickness is added to the underside: 1.5 +
        // 3.0 / 2 = 3.0 for the first case. A depth of 4 around z = 6 covers z from 4 to 8.
        level = AddLevel(
            {Box({0.0f, roof.underside + roof.thickness * 0.5f, 6.0f}, {6.0f, roof.thickness, 4.0f})});
        Key(KeyCode::LeftControl, true);
        Step(40);
        ASSERT_TRUE(player->IsCrouched());
        Key(KeyCode::W, true);
        // Leaves room for the run-out after the key is released, so that the character stops near
        // the middle of the roof.
        while (Position().z < 5.0f) {
            Step();
            ASSERT_LT(engine::Time::FrameCount(), 2000);
        }
        Key(KeyCode::W, false);
        Step(40);
        ASSERT_GT(Position().z, 5.5f);
        ASSERT_LT(Position().z, 7.5f);
    }

    // Releases the keys here too, because a fatal assertion can leave the test while they are
    // still down.
    void TearDown() override {
        Key(KeyCode::LeftControl, false);
        Key(KeyCode::W, false);
        FPCControllerTest::TearDown();
    }

    engine::LevelGeometry* level = nullptr;
};

// The standing capsule reaches 2.08 m, so undersides at 1.5 and 1.9 block it and one at 2.3 does
// not. The thin and the thick roof at 1.5 have to give the same answer.
TEST_F(UnderARoofTest, TheStandUpTestFindsRoofsOfAnyThicknessBelowTheStandingHead) {
    // Level meshes are hollow: inside a thick block there is no surface to touch.
    const RoofCase cases[] = {
        {"a thick block low over the crouched head", 1.5f, 3.0f, true},
        {"a thin slab low over the crouched head", 1.5f, 0.1f, true},
        {"a thick block just below the standing head", 1.9f, 2.0f, true},
        {"a block clear of the standing head", 2.3f, 2.0f, false},
    };
    for (const RoofCase& roof : cases) {
        SCOPED_TRACE(roof.name);
        CrouchUnder(roof);
        EXPECT_EQ(player->HasRoofObstacle(), roof.blocks);
        Key(KeyCode::LeftControl, false);
        Step(40);
        EXPECT_EQ(player->IsCrouched(), roof.blocks);
        EXPECT_FLOAT_EQ(mover->GetHeight(), roof.blocks ? 1.2f : 2.0f);
        // A capsule that grew into the roof could be pressed through the floor, so the height of
        // the feet is checked as well.
        EXPECT_LT(mover->GetTransform().GetPosition().y, 0.01f) << "nothing pushed the character down";
        // Player and roof both go before the next case, which puts its own roof in the same place.
        engine::Destroy(&player->GetSceneObject());
        engine::Destroy(&level->GetSceneObject());
        Step();
    }
}

// CompareState wants the exact set and HasState just the given bits. On the jump's frame Jumped is
// added to Idle, so HasState is used for both; ten frames later the state has to be InAir and
// nothing else.
TEST_F(FPCControllerTest, TheJumpShowsInThePublishedStateOnItsFrameOnly) {
    SpawnPlayer();
    Step(5);
    ASSERT_TRUE(player->CompareState(State::Idle));
    Tap(KeyCode::Space);
    ASSERT_TRUE(player->IsJumped());
    EXPECT_TRUE(player->HasState(State::Jumped));
    EXPECT_TRUE(player->HasState(State::Idle)) << "the rest of the frame's state stays";
    Step();
    EXPECT_FALSE(player->HasState(State::Jumped));
    Step(10);
    EXPECT_TRUE(player->CompareState(State::InAir)) << "rising, and no jump bit left over";
}

// Both callbacks are added before the first frames, so a single landing at the end also shows that
// settling after the spawn does not count as one.
TEST_F(FPCControllerTest, AJumpRisesAndLandsWithOneCallbackEach) {
    SpawnPlayer();
    int jumps = 0;
    int landings = 0;
    player->OnJumpCallback().Add([&jumps] { ++jumps; });
    player->OnGroundedCallback().Add([&landings] { ++landings; });
    Step(5);
    Tap(KeyCode::Space);
    EXPECT_TRUE(player->IsJumped());
    EXPECT_EQ(jumps, 1);
    Step();
    EXPECT_FALSE(player->IsJumped()) << "only on the frame of the jump";
    float highest = 0.0f;
    bool wasInAir = false;
    // The flight lasts about 2 * 7.5 / (9.81 * 2.5) = 0.61 s, or 37 frames, so 60 frames include
    // the landing.
    for (int frame = 0; frame < 60; ++frame) {
        Step();
        highest = std::max(highest, Position().y);
        wasInAir = wasInAir || player->CompareState(State::InAir);
    }
    EXPECT_TRUE(wasInAir);
    // v² / 2g with the gravity scaled by 2.5.
    EXPECT_NEAR(highest, 7.5f * 7.5f / (2.0f * 9.81f * 2.5f), 0.08f);
    EXPECT_EQ(landings, 1);
    EXPECT_TRUE(player->IsGrounded());
    EXPECT_NEAR(Position().y, 0.0f, 1e-3f);
}

// The jump off the ground does not use up the count: a count of 2 still gives two jumps in the
// air. With jumping in the air switched off the count has no effect.
TEST_F(FPCControllerTest, JumpsInTheAirFollowTheJumpCount) {
    struct Case {
        const char* name;
        bool jumpInAir;
        int jumpCount;
        int airJumps;
    };

    const Case cases[] = {
        {"no jump without ground", false, 2, 0},
        {"one jump in the air", true, 1, 1},
        {"two jumps in the air", true, 2, 2},
    };
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.name);
        SpawnPlayer({0.0f, 0.0f, 0.0f}, [&entry](FPCController& controller) {
            controller.JumpInAir(entry.jumpInAir);
            controller.SetJumpCount(entry.jumpCount);
        });
        Step(5);
        Tap(KeyCode::Space);
        // Well above the ground test's reach.
        Step(12);
        ASSERT_FALSE(player->IsGrounded());
        int airJumps = 0;
        // Three attempts are one more than the largest count, so a surplus jump would show. They
        // come early enough that the character is not back on the ground in between.
        for (int attempt = 0; attempt < 3; ++attempt) {
            Tap(KeyCode::Space);
            if (player->IsJumped()) {
                ++airJumps;
                // The speed is set to 7.5 and not added to what is left of the fall or rise, so
                // each jump starts equally fast.
                EXPECT_FLOAT_EQ(player->GetVelocity().y, 7.5f) << "the jump sets the vertical speed";
            }
            Step(4);
        }
        EXPECT_EQ(airJumps, entry.airJumps);
        player->GetSceneObject().SetActive(false);
        Step();
    }
}

TEST_F(FPCControllerTest, ACrouchedCharacterCannotJump) {
    SpawnPlayer();
    Step(2);
    Key(KeyCode::LeftControl, true);
    // Waits for the crouch to be complete, so the refusal is not owed to the transition still
    // running.
    Step(40);
    Tap(KeyCode::Space);
    EXPECT_FALSE(player->IsJumped());
    Step(10);
    EXPECT_NEAR(Position().y, 0.0f, 1e-3f);
}

// The press is dropped and not kept for later: after 60 more frames, with the character back on
// the ground, it is still standing.
TEST_F(FPCControllerTest, CrouchAndSprintPressesInTheAirAreIgnored) {
    SpawnPlayer();
    Step(5);
    Tap(KeyCode::Space);
    Step(12);
    ASSERT_FALSE(mover->IsGrounded());
    Tap(KeyCode::LeftControl);
    EXPECT_FALSE(player->IsCrouched());
    Step(60);
    EXPECT_FALSE(player->IsCrouched());
}

// Takes off running forward, then swaps the keys to sideways in the air. Without air control the
// take-off velocity of 7.5 along z is kept; with it, x grows and z shrinks.
TEST_F(FPCControllerTest, AirControlDecidesWhetherTheCharacterSteersInTheAir) {
    struct Case {
        const char* name;
        bool airControl;
        bool steers;
    };

    const Case cases[] = {{"without air control the jump keeps its course", false, false},
                          {"with air control the character steers", true, true}};
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.name);
        SpawnPlayer({0.0f, 0.0f, 0.0f}, [&entry](FPCController& controller) {
            controller.InAirControl(entry.airControl);
            controller.SetInAirControlPersent(20.0f);
        });
        Step(2);
        Key(KeyCode::W, true);
        Step(60);
        // The jump comes before W is released, so the character leaves the ground at full forward
        // speed in both cases.
        Tap(KeyCode::Space);
        Key(KeyCode::W, false);
        Key(KeyCode::D, true);
        Step(25);
        ASSERT_FALSE(player->IsGrounded());
        const Vector3 velocity = player->GetVelocity();
        if (entry.steers) {
            EXPECT_GT(velocity.x, 2.0f);
            EXPECT_LT(velocity.z, 5.0f);
        } else {
            EXPECT_NEAR(velocity.x, 0.0f, 1e-3f);
            EXPECT_NEAR(velocity.z, 7.5f, 0.05f);
        }
        Key(KeyCode::D, false);
        player->GetSceneObject().SetActive(false);
        Step();
    }
}

// One player goes through the phases in order and each builds on the one before. Keys keep their
// state until a later phase changes them, so moving or removing a phase changes what the next ones
// start from.
TEST_F(FPCControllerTest, TheStateFlagsFollowWhatTheCharacterDoesFrameByFrame) {
    SpawnPlayer();

    struct Phase {
        const char* name;
        std::vector<std::pair<KeyCode, bool>> keys;
        int frames;
        State state;
    };

    // The jump is checked after 15 frames, while the flight of about 37 is still going on; the
    // next 40 include the landing. W is still down then, so the character is running again.
    const Phase phases[] = {
        {"standing", {}, 10, State::Idle},
        {"running", {{KeyCode::W, true}}, 20, State::Running},
        {"sprinting", {{KeyCode::LeftShift, true}}, 20, State::Sprinting},
        {"walking", {{KeyCode::LeftShift, false}, {KeyCode::LeftAlt, true}}, 20, State::Walking},
        {"jumping", {{KeyCode::LeftAlt, false}, {KeyCode::Space, true}}, 15, State::InAir},
        {"landed", {{KeyCode::Space, false}}, 40, State::Running},
        {"crouched on the move", {{KeyCode::LeftControl, true}}, 30, State::Crouched},
        {"crouched still", {{KeyCode::W, false}}, 30, State::Idle | State::Crouched},
        {"crouched and zooming",
         {{KeyCode::Mouse1, true}},
         5,
         State::Idle | State::Crouched | State::Zooming},
        {"standing up", {{KeyCode::Mouse1, false}, {KeyCode::LeftControl, false}}, 30, State::Idle},
    };
    for (const Phase& phase : phases) {
        SCOPED_TRACE(phase.name);
        for (const auto& [key, down] : phase.keys) {
            Key(key, down);
        }
        Step(phase.frames);
        EXPECT_EQ(player->GetState(), phase.state);
        EXPECT_TRUE(player->HasState(phase.state));
        // None asks for no bits, so it is contained in each state.
        EXPECT_TRUE(player->HasState(State::None));
    }
}

// The key goes down before the first frame, so the recording includes the speeding up. Thirty
// frames have to give thirty calls, those at the start included.
TEST_F(FPCControllerTest, TheMoveCallbackReceivesTheMoversVelocityEveryFrame) {
    SpawnPlayer();
    std::vector<Vector3> velocities;
    player->OnMoveCallback().Add([&velocities](Vector3 velocity) { velocities.push_back(velocity); });
    Key(KeyCode::W, true);
    Step(30);
    ASSERT_EQ(velocities.size(), 30u);
    EXPECT_EQ(velocities.back(), player->GetVelocity());
    EXPECT_GT(velocities.back().z, velocities.front().z);
}

// The box's top is at 1 m and its far edge at z = 4. The character walks off without a jump, so
// the time since the start stands in for the time since the last jump.
TEST_F(FPCControllerTest, WalkingOffALedgeDipsTheCameraByTheTimeSinceTheLastJump) {
    AddLevel({Box({0.0f, 0.5f, 2.0f}, {4.0f, 1.0f, 4.0f})});
    SpawnPlayer({0.0f, 1.0f, 1.0f});
    int landings = 0;
    player->OnGroundedCallback().Add([&landings] { ++landings; });
    // More than 0.8 s of game time since start: the dip is at its limit.
    Step(60);
    Key(KeyCode::W, true);
    float lowest = pivot->GetLocalPosition().y;
    for (int frame = 0; frame < 90; ++frame) {
        Step();
        lowest = std::min(lowest, pivot->GetLocalPosition().y);
    }
    EXPECT_EQ(landings, 1);
    EXPECT_NEAR(Position().y, 0.0f, 1e-3f);
    // Half of the 0.8 s limit gives a dip of 0.4; asking for 0.35 leaves room for the lowest point
    // falling between two frames.
    EXPECT_LT(lowest, 1.6f - 0.35f);
}

TEST_F(FPCControllerTest, ALandingDipsTheCameraByHalfTheTimeInTheAir) {
    SpawnPlayer();
    // A second passes before the jump. If the dip counted from the start instead of from the jump
    // it would reach its limit of 0.4, which the upper bound of 0.34 would catch.
    Step(60);
    Tap(KeyCode::Space);
    float lowest = 1.6f;
    bool landed = false;
    player->OnGroundedCallback().Add([&landed] { landed = true; });
    for (int frame = 0; frame < 80; ++frame) {
        Step();
        lowest = std::min(lowest, pivot->GetLocalPosition().y);
    }
    ASSERT_TRUE(landed);
    // About 0.6 s from the jump to the ground test finding the ground again: a dip of about 0.3.
    EXPECT_LT(lowest, 1.6f - 0.25f);
    EXPECT_GT(lowest, 1.6f - 0.34f);
}

// The kinematic crate differs from the first in that one flag, so nothing else can explain why it
// stays. The third crate is wide and flat, and the player stands on it without walking.
TEST_F(FPCControllerTest, WalkingIntoABodyPushesItButStandingOnItOrTouchingAKinematicOneDoesNot) {
    struct Case {
        const char* name;
        Vector3 crate;
        Vector3 size;
        bool kinematic;
        bool walk;
        bool pushed;
    };

    const Case cases[] = {
        {"a light crate ahead is pushed along", {0.0f, 0.25f, 2.0f}, {1.0f, 0.5f, 1.0f}, false, true, true},
        {"a kinematic crate is not", {0.0f, 0.25f, 2.0f}, {1.0f, 0.5f, 1.0f}, true, true, false},
        {"a crate stood on is not", {0.0f, 0.1f, 0.0f}, {3.0f, 0.2f, 3.0f}, false, false, false},
    };
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.name);
        engine::SceneObject* crate = CreateObject("Crate");
        crate->GetTransform().SetPosition(entry.crate);
        crate->AddComponent<engine::BoxCollider>()->SetSize(entry.size);
        auto* body = crate->AddComponent<engine::Rigidbody>();
        body->SetMass(0.05f);
        body->SetKinematic(entry.kinematic);
        Step(30);
        // Taken after the crate has settled and before the player appears, so a shift caused by
        // the player's landing counts as movement too.
        const Vector3 rest = crate->GetTransform().GetPosition();
        // Spawns the player 0.05 above the level of the crate's top: 0.1 + 0.1 + 0.05 = 0.25 for
        // the crate to stand on. In the other cases the player drops to the ground in front of the
        // crate.
        SpawnPlayer({0.0f, entry.crate.y + entry.size.y * 0.5f + 0.05f, 0.0f});
        Step(5);
        Key(KeyCode::W, entry.walk);
        Step(60);
        const float moved = glm::length(crate->GetTransform().GetPosition() - rest);
        if (entry.pushed) {
            // A pushed crate has to travel forward along z, while for the others a shift in any
            // direction counts.
            EXPECT_GT(crate->GetTransform().GetPosition().z - rest.z, 0.5f);
        } else {
            EXPECT_LT(moved, 0.01f);
        }
        Key(KeyCode::W, false);
        player->GetSceneObject().SetActive(false);
        crate->SetActive(false);
        Step();
    }
}

TEST_F(FPCControllerTest, SlopesTurnTheMoveDirectionAlongTheGround) {
    // A ramp rising 2 m over 8 m along +z from z = 2.
    AddLevel({Ramp({0.0f, 1.0f, 6.0f}, {4.0f, 2.0f, 8.0f})});
    SpawnPlayer();
    Step(2);
    Key(KeyCode::W, true);
    while (Position().z < 5.0f) {
        Step();
        ASSERT_LT(engine::Time::FrameCount(), 1000);
    }
    Step(5);
    // The forward direction is tilted onto the surface below. Once it has length 1, its y is the
    // sine of the slope: a rise of 2 over 8 gives about 0.243.
    const Vector3 direction = glm::normalize(player->FlattenVectorOnSlopes(player->GetTransform().Forward()));
    EXPECT_NEAR(direction.y, std::sin(std::atan(2.0f / 8.0f)), 0.01f) << "along the ramp's surface";
    // The ramp starts at z = 2 and rises 0.25 per metre, so the feet should be about 0.75 m up at
    // z = 5.
    EXPECT_NEAR(Position().y, (Position().z - 2.0f) * 0.25f, 0.1f);
    EXPECT_EQ(player->GetState(), State::Running);
}

// The box's near face is at z = 2.75, and the capsule stops short of it by its radius of 0.5 and
// the gap of 0.08, at 2.17. Walking back turns the test away from the wall, so the obstacle is no
// longer reported.
TEST_F(FPCControllerTest, TheWallTestLooksAlongTheMovementDirection) {
    AddLevel({Box({0.0f, 1.5f, 3.0f}, {6.0f, 3.0f, 0.5f})});
    SpawnPlayer();
    Step(2);
    Key(KeyCode::W, true);
    Step(20);
    EXPECT_FALSE(player->HasWallObstacle());
    Step(60);
    EXPECT_NEAR(Position().z, 2.75f - 0.5f - 0.08f, 0.05f);
    EXPECT_TRUE(player->HasWallObstacle());
    Key(KeyCode::W, false);
    Key(KeyCode::S, true);
    Step(20);
    EXPECT_FALSE(player->HasWallObstacle());
}

// Switches through the ControllerBase pointer, so the base class's interface has to reach the
// mover and the callbacks. The key stays down throughout, and the character starts to move as soon
// as the controller is on again.
TEST_F(FPCControllerTest, DisablingSwitchesTheMoverOffTooAndRaisesTheCallbacks) {
    SpawnPlayer();
    int enabled = 0;
    int disabled = 0;
    // The ids are kept because the callbacks hold references to local counters and have to be
    // removed before the test ends.
    const CallbackId onEnable = player->OnEnableCallback().Add([&enabled] { ++enabled; });
    const CallbackId onDisable = player->OnDisableCallback().Add([&disabled] { ++disabled; });
    ControllerBase* base = player;
    base->SetEnabled(false);
    EXPECT_FALSE(base->IsEnabled());
    EXPECT_FALSE(mover->IsEnabled());
    EXPECT_EQ(disabled, 1);
    Key(KeyCode::W, true);
    Step(20);
    EXPECT_EQ(Position(), Vector3(0.0f)) << "a disabled controller does not move";
    base->SetEnabled(true);
    EXPECT_TRUE(mover->IsEnabled());
    EXPECT_EQ(enabled, 1);
    Step(20);
    EXPECT_GT(Position().z, 0.5f);
    // The counters go with this test; the engine disables the controller again when it shuts down.
    EXPECT_TRUE(player->OnEnableCallback().Remove(onEnable));
    EXPECT_TRUE(player->OnDisableCallback().Remove(onDisable));
}

/// Climbs straight up at 2 m/s whatever the input, without gravity or ground test.
class RisingLocomotion final : public CustomLocomotion {
public:
    float CalculateSpeed() override { return 2.0f; }

    Vector3 CalculateDirection(engine::Vector2) override { return engine::Vectors::Up; }

    // Returns a velocity and not a step per frame: 60 frames at 2 m/s lift the character by 2 m.
    Vector3 CalculateMoveVector(Vector3, Vector3) override { return engine::Vectors::Up * 2.0f; }
};

// W is held to show that the built-in movement is out of use: z stays 0 while y rises. Jumping and
// the ground test belong to the locomotion that was replaced, so Space does nothing and the
// grounded flag keeps its last value even 2 m up.
TEST_F(FPCControllerTest, CustomLocomotionTakesOverSpeedDirectionAndMove) {
    SpawnPlayer();
    Step(5);
    auto locomotion = std::make_unique<RisingLocomotion>();
    // Initialize and the check of its controller come before the hand-over, since the local
    // pointer is empty once it has been moved from.
    locomotion->Initialize(player);
    EXPECT_EQ(locomotion->GetController(), player);
    player->SetCustomLocomotion(std::move(locomotion));
    player->SetLocomotionType(FPCController::LocomotionType::Custom);
    Key(KeyCode::W, true);
    Step(60);
    EXPECT_NEAR(Position().y, 2.0f, 0.05f);
    EXPECT_FLOAT_EQ(player->GetSpeed(), 2.0f);
    EXPECT_NEAR(Position().z, 0.0f, 1e-3f);
    EXPECT_TRUE(player->IsGrounded()) << "without a ground test the flag keeps its value";
    Tap(KeyCode::Space);
    EXPECT_FALSE(player->IsJumped()) << "no gravity step, no jump";

    // The type stays Custom with no locomotion set. The controller has to cope with that by
    // reporting speed 0 and holding its position in the air, without falling back to gravity.
    player->SetCustomLocomotion(nullptr);
    const Vector3 held = Position();
    Step(10);
    EXPECT_EQ(player->GetSpeed(), 0.0f);
    EXPECT_EQ(Position(), held) << "no locomotion, no move";
}

} // namespace
} // namespace VeltraFPSRuntime::test
