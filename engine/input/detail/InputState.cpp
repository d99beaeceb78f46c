/*
 * Holds the single input state and moves data from the device side to the frame's view. Mouse
 * handlers update keys, touches and pending sums as events arrive; the latch then publishes them
 * once per frame.
 */
#include "engine/input/detail/InputState.h"

#include "engine/input/Cursor.h"

namespace engine::detail {

InputState& GlobalInput() {
    static InputState state;
    return state;
}

void LatchFrame(float deltaTime) {
    InputState& state = GlobalInput();
    // Keys and readings are latched first because the axis update below works from them. Mouse and
    // scroll sums are then zeroed, while controller axes keep their level until the device changes
    // it.
    state.keys.Latch();
    state.readings.mouseDelta = state.pendingMouseDelta;
    state.readings.scrollDelta = state.pendingScroll;
    state.readings.controllerAxes = state.controllerAxes;
    state.pendingMouseDelta = Vector2{0.0f, 0.0f};
    state.pendingScroll = 0.0f;
    state.axes.Update(state.keys, state.readings, deltaTime);
    state.touches.Latch(deltaTime);
}

void MouseMoved(Vector2 position, Vector2 delta) {
    InputState& state = GlobalInput();
    state.mousePresent = true;
    state.mousePosition = position;
    // Adds up, since several moves can arrive in one frame: 3 and then 4 pixels latch as 7.
    state.pendingMouseDelta += delta;
    state.touches.Move(kMouseFingerId, position);
}

void MouseButton(int button, bool down, Vector2 position) {
    InputState& state = GlobalInput();
    if (button < 0 || button > static_cast<int>(KeyCode::Mouse6) - static_cast<int>(KeyCode::Mouse0)) {
        return;
    }
    state.mousePresent = true;
    state.mousePosition = position;
    state.keys.Set(static_cast<KeyCode>(static_cast<int>(KeyCode::Mouse0) + button), down);
    if (button != 0) {
        return;
    }
    // Release does not check the mouse-as-touch setting or the lock, so a finger pressed before
    // either changed is still lifted.
    if (!down) {
        state.touches.Release(kMouseFingerId, position);
    } else if (state.mouseAsTouch && Cursor::LockState() != CursorLockMode::Locked) {
        state.touches.Press(kMouseFingerId, position);
    }
}

void MouseScrolled(float notches) {
    GlobalInput().pendingScroll += notches;
}

void ReleaseEverything() {
    InputState& state = GlobalInput();
    state.keys.ReleaseAll();
    state.touches.CancelAll();
    state.controllerAxes.fill(0.0f);
}

} // namespace engine::detail
