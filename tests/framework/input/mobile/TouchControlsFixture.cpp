/*
 * Sets up a running interface for the touch tests and turns scripted touches into short gestures
 * on it. SetUp has to come first, since the controls need their types registered and the interface
 * system to deliver touches to them. Touch just scripts an event; Drag and Lift also run the
 * frames in which it is seen. Positions are worked out from the controls' corners, so the tests
 * need no fixed pixel values for them.
 */
#include "tests/framework/input/mobile/TouchControlsFixture.h"

#include "engine/core/Engine.h"
#include "engine/data/Reflection.h"
#include "engine/input/Input.h"
#include "engine/render/Render.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/Ui.h"
#include "framework/input/mobile/JoystickHandler.h"
#include "framework/input/mobile/MInputHelper.h"

#include <typeinfo>

namespace VeltraFPSRuntime::test {

void TouchControlsFixture::SetUp() {
    SceneFixture::SetUp();
    // Until the start-up registers them, the interface and the sprite loader come from here.
    if (engine::TypeRegistry::Find("Canvas") == nullptr) {
        engine::RegisterUiTypes();
    }
    if (engine::TypeRegistry::Find("Sprite") == nullptr) {
        engine::RegisterRenderTypes();
    }
    // The start-up may already run the interface; a second system would dispatch every touch twice.
    const std::shared_ptr<engine::EngineSystem> ui = engine::CreateUiSystem();
    for (const auto& system : engine::Engine::Systems()) {
        // The dynamic types are compared, because both pointers are to the base class. The system
        // made above serves for this comparison and is dropped if one of its kind already runs.
        if (typeid(*system) == typeid(*ui)) {
            return;
        }
    }
    engine::Engine::AddSystem(ui);
}

void TouchControlsFixture::Touch(int finger, engine::TouchPhase phase, engine::Vector2 position) {
    const engine::Result<bool> result = engine::Input::ScriptTouch(finger, phase, position);
    // A refused touch fails the test with the engine's message, but the assertion returns from
    // this function alone, so the calling test goes on.
    ASSERT_TRUE(result.Ok()) << result.Message();
}

void TouchControlsFixture::Drag(int finger, engine::Vector2 from, engine::Vector2 to) {
    Touch(finger, engine::TouchPhase::Began, from);
    // This frame lets the press be seen at `from` before the move is scripted.
    Step();
    Touch(finger, engine::TouchPhase::Moved, to);
    Step();
}

void TouchControlsFixture::Lift(int finger, engine::Vector2 at) {
    Touch(finger, engine::TouchPhase::Ended, at);
    Step();
}

Mobile::JoystickHandler* TouchControlsFixture::MakeJoystick(const std::string& name,
                                                            const std::string& vertical,
                                                            const std::string& horizontal) {
    engine::SceneObject* object = Mobile::MInputHelper::CreateJoystick(name, vertical, horizontal);
    Step();
    return object->GetComponent<Mobile::JoystickHandler>();
}

engine::Vector2 TouchControlsFixture::ScreenCentre(const engine::RectTransform& rect) {
    const auto corners = rect.GetWorldCorners();
    // Corners 0 and 2 are diagonal opposites, so their midpoint is the centre: (0, 0) and (300,
    // 200) give (150, 100).
    return engine::Vector2{(corners[0].x + corners[2].x) * 0.5f, (corners[0].y + corners[2].y) * 0.5f};
}

engine::Vector2 TouchControlsFixture::RingCentre(const Mobile::JoystickHandler& joystick) {
    return ScreenCentre(*joystick.GetBackgroundTransform());
}

float TouchControlsFixture::RingRadius(const Mobile::JoystickHandler& joystick) {
    const auto corners = joystick.GetBackgroundTransform()->GetWorldCorners();
    // Half the width, so x from 100 to 400 gives 150; the ring is taken to be as high as it is
    // wide.
    return (corners[2].x - corners[0].x) * 0.5f;
}

} // namespace VeltraFPSRuntime::test
