#pragma once

#include "engine/input/detail/KeyStates.h"
#include "engine/input/detail/TouchTracker.h"
#include "engine/input/detail/VirtualAxes.h"

namespace engine::detail {

/// Everything the input module knows: device state written at any time, this frame's latched view.
struct InputState {
    KeyStates keys;
    VirtualAxes axes;
    TouchTracker touches;

    /// Mouse position in screen pixels (origin bottom left) and movement not yet latched.
    Vector2 mousePosition{0.0f, 0.0f};
    Vector2 pendingMouseDelta{0.0f, 0.0f};
    float pendingScroll = 0.0f;
    bool mousePresent = false;
    /// Device state of the controller axes (the strongest connected controller per axis).
    std::array<float, kControllerAxisCount> controllerAxes{};

    /// This frame's latched analog readings.
    AnalogReadings readings;

    bool mouseAsTouch = true;
};

InputState& GlobalInput();

/// Latches device state as this frame's state and steps the smoothed axes (frame step 2).
void LatchFrame(float deltaTime);

/// Device side of the mouse, shared by the platform backend and tests.
void MouseMoved(Vector2 position, Vector2 delta);
/// Button 0 is the left button; with mouse-as-touch on (and the pointer not locked) it also
/// presses and releases finger kMouseFingerId.
void MouseButton(int button, bool down, Vector2 position);
void MouseScrolled(float notches);
/// Releases keys and buttons and cancels touches, so nothing stays held while the window is away.
void ReleaseEverything();

} // namespace engine::detail
