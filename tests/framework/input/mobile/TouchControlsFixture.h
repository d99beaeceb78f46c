#pragma once

#include "engine/core/Math.h"
#include "engine/input/Touch.h"
#include "tests/support/SceneFixture.h"

#include <string>

namespace engine {
class RectTransform;
}

namespace VeltraFPSRuntime::Mobile {
class JoystickHandler;
}

namespace VeltraFPSRuntime::test {

/// A headless engine with the interface system running, so that touches reach the touch controls
/// through the event system as they do on a device.
class TouchControlsFixture : public veltra::test::SceneFixture {
protected:
    void SetUp() override;

    /// A scripted touch of `finger` at `position` (screen pixels), seen from the next frame.
    static void Touch(int finger, engine::TouchPhase phase, engine::Vector2 position);
    /// Touches down at `from`, runs a frame, moves to `to`, runs a frame.
    void Drag(int finger, engine::Vector2 from, engine::Vector2 to);
    /// Lifts the finger where it is and runs a frame.
    void Lift(int finger, engine::Vector2 at);

    /// A joystick made by MInputHelper (left-bottom corner, 300 x 300 canvas units), after its first frame.
    Mobile::JoystickHandler* MakeJoystick(const std::string& name, const std::string& vertical,
                                          const std::string& horizontal);

    /// The ring's centre on the screen, in pixels.
    static engine::Vector2 RingCentre(const Mobile::JoystickHandler& joystick);
    /// The ring's radius on the screen, in pixels.
    static float RingRadius(const Mobile::JoystickHandler& joystick);
    /// The centre of a rectangle on the screen, in pixels.
    static engine::Vector2 ScreenCentre(const engine::RectTransform& rect);
};

} // namespace VeltraFPSRuntime::test
