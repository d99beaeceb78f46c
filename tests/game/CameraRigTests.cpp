/*
 * Holds down keys for a set time and checks where CameraRig has moved and turned. Speeds of 4
 * units and 90 degrees per second make one second of input easy to predict, and a time scale of
 * zero must stop both kinds of motion.
 */
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "game/CameraRig.h"
#include "tests/support/SceneFixture.h"

#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

namespace {

class CameraRigTest : public veltra::test::SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        rig = CreateObject("Player")->AddComponent<CameraRig>();
        rig->moveSpeed = 4.0f;
        rig->turnSpeed = 90.0f;
    }

    void Hold(engine::KeyCode key, float seconds) {
        engine::Input::SetKeyState(key, true);
        RunSeconds(seconds);
        // The extra frame lets the rig see the key released before the next one is held.
        engine::Input::SetKeyState(key, false);
        Step(1);
    }

    CameraRig* rig = nullptr;
};

TEST_F(CameraRigTest, MovesAlongItsFacingAndTurnsWithQAndE) {
    // A quarter turn about the up axis takes forward from +z to +x, so a rig that ignored its
    // facing would move along the wrong axis.
    rig->GetTransform().SetRotation(glm::angleAxis(glm::radians(90.0f), engine::Vectors::Up));
    Hold(engine::KeyCode::W, 1.0f);
    const engine::Vector3 moved = rig->GetTransform().GetPosition();
    EXPECT_NEAR(moved.x, 4.0f, 0.15f) << "facing +x after a quarter turn";
    EXPECT_NEAR(moved.z, 0.0f, 1e-3f);
    EXPECT_NEAR(moved.y, 0.0f, 1e-5f);
    // One second at 90 degrees per second undoes the quarter turn, bringing forward back to +z.
    Hold(engine::KeyCode::Q, 1.0f);
    const engine::Vector3 forward = rig->GetTransform().GetRotation() * engine::Vectors::Forward;
    EXPECT_NEAR(forward.z, 1.0f, 0.05f) << "Q turns back to the left";
}

TEST_F(CameraRigTest, StandsStillWhileTheGameIsPaused) {
    engine::Time::SetTimeScale(0.0f);
    Hold(engine::KeyCode::W, 1.0f);
    Hold(engine::KeyCode::E, 1.0f);
    EXPECT_EQ(rig->GetTransform().GetPosition(), engine::Vectors::Zero);
    EXPECT_EQ(rig->GetTransform().GetRotation(), engine::IdentityRotation());
}

} // namespace
