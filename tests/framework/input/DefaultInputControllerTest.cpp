/*
 * Follows input from simulated keys and axes through the mapping and the default controller to the
 * static queries that game code uses. The fixture gives a controller a mapping of action names to
 * keys and axes. Tests set device states, step a frame so that they take effect, and query by
 * action name. Actions without a mapping, and a controller without any mapping, must read as
 * neutral, and the pointer is locked only on a controller's first frame.
 */
#include "framework/input/DefaultInputController.h"

#include "engine/input/Cursor.h"
#include "engine/input/Input.h"
#include "framework/input/AInput.h"
#include "framework/input/DefaultInputMapping.h"
#include "tests/support/SceneFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace VeltraFPSRuntime::test {
namespace {

using engine::KeyCode;

class DefaultInputControllerTest : public veltra::test::SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        controller = CreateObject("Input")->AddComponent<DefaultInputController>();
        controller->SetDefaultInputMapping(mapping.get());
    }

    // The controller is handed only the plain pointer, so the fixture owns the mapping and has to
    // keep it alive while frames are stepped.
    std::unique_ptr<DefaultInputMapping> mapping = std::make_unique<DefaultInputMapping>();
    DefaultInputController* controller = nullptr;
};

TEST_F(DefaultInputControllerTest, ButtonActionsFollowTheirMappedKeys) {
    // Walks the mapping's own entries, so an action added to the defaults is tested as well. Each
    // key is released before the next round, which keeps a held key from answering for another
    // action.
    for (const auto& [action, code] : *mapping->GetButtons()) {
        SCOPED_TRACE(action);
        engine::Input::SetKeyState(code, true);
        Step();
        EXPECT_TRUE(AInput::GetButtonDown(action));
        EXPECT_TRUE(AInput::GetButton(action));
        // The key is still held but no longer new, so the press reads false while the hold stays
        // true.
        Step();
        EXPECT_FALSE(AInput::GetButtonDown(action));
        EXPECT_TRUE(AInput::GetButton(action));
        engine::Input::SetKeyState(code, false);
        Step();
        EXPECT_TRUE(AInput::GetButtonUp(action));
        EXPECT_FALSE(AInput::GetButton(action));
    }
}

TEST_F(DefaultInputControllerTest, AxisActionsReadTheirMappedAxes) {
    engine::Input::SetAxisState("Mouse X", 0.4f);
    engine::Input::SetKeyState(KeyCode::W, true);
    // Three frames are few enough for the smoothed axis to be still on its way from 0 to 1, while
    // the raw reading is already 1. The mouse axis comes through unsmoothed as 0.4.
    Step(3);
    EXPECT_EQ(AInput::GetAxis("Camera Horizontal"), engine::Input::GetAxis("Mouse X"));
    EXPECT_EQ(AInput::GetAxis("Camera Horizontal"), 0.4f);
    EXPECT_EQ(AInput::GetAxis("Character Vertical"), engine::Input::GetAxis("Vertical"));
    EXPECT_GT(AInput::GetAxis("Character Vertical"), 0.0f);
    EXPECT_LT(AInput::GetAxis("Character Vertical"), 1.0f) << "smoothed";
    EXPECT_EQ(AInput::GetAxisRaw("Character Vertical"), 1.0f);
}

TEST_F(DefaultInputControllerTest, UnmappedActionsReadNothing) {
    // Asserted because the test proves something only if these actions were mapped to begin with.
    ASSERT_TRUE(mapping->RemoveButton("Jump"));
    ASSERT_TRUE(mapping->RemoveAxis("Character Horizontal"));
    engine::Input::SetKeyState(KeyCode::Space, true);
    engine::Input::SetKeyState(KeyCode::D, true);
    // Several frames are checked because a smoothed axis starts near zero and might show a
    // leftover mapping only later.
    for (int frame = 0; frame < 5; ++frame) {
        Step();
        EXPECT_FALSE(AInput::GetButtonDown("Jump"));
        EXPECT_FALSE(AInput::GetButton("Jump"));
        EXPECT_EQ(AInput::GetAxis("Character Horizontal"), 0.0f);
    }
    // These names are not in the mapping at all, as opposed to removed from it, and must be just
    // as quiet.
    EXPECT_FALSE(AInput::GetButton("Teleport"));
    EXPECT_EQ(AInput::GetAxisRaw("Lean"), 0.0f);
}

TEST_F(DefaultInputControllerTest, WithoutAMappingEverythingIsNeutral) {
    controller->SetDefaultInputMapping(nullptr);
    // Devices are active here, so the neutral answers come from the missing mapping and not from
    // idle input.
    engine::Input::SetKeyState(KeyCode::LeftShift, true);
    engine::Input::SetAxisState("Mouse Y", 1.0f);
    Step();
    EXPECT_FALSE(AInput::GetButton("Sprint"));
    EXPECT_EQ(AInput::GetAxis("Camera Vertical"), 0.0f);
}

TEST_F(DefaultInputControllerTest, LocksThePointerOnItsFirstFrameOnlyWhenAsked) {
    struct Case {
        const char* name;
        bool lock;
        engine::CursorLockMode expectedLock;
        bool expectedVisible;
    };

    const Case cases[] = {{"asked", true, engine::CursorLockMode::Locked, false},
                          {"not asked", false, engine::CursorLockMode::Confined, true}};
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        // Confined and visible differs from what locking produces, so an untouched pointer can be
        // told apart from a locked one.
        engine::Cursor::SetLockState(engine::CursorLockMode::Confined);
        engine::Cursor::SetVisible(true);
        // The lock happens on a component's first frame, so each case needs a new controller, with
        // its option set before the Step.
        auto* fresh = CreateObject(test.name)->AddComponent<DefaultInputController>();
        fresh->LockCursorOnStart(test.lock);
        EXPECT_EQ(engine::Cursor::LockState(), engine::CursorLockMode::Confined)
            << "not before the first frame";
        Step();
        EXPECT_EQ(engine::Cursor::LockState(), test.expectedLock);
        EXPECT_EQ(engine::Cursor::Visible(), test.expectedVisible);
    }
}

} // namespace
} // namespace VeltraFPSRuntime::test
