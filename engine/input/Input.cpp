/*
 * Answers game code's input questions and takes scripted input, all through the one state object
 * behind GlobalInput(). Key, button and axis queries pass to the key states and virtual axes,
 * while touch queries read the tracker's list. The setters write device state into the same
 * object, so scripted input goes through the same latch as real devices. Mouse buttons have no
 * storage of their own: they are turned into key codes and asked for as keys.
 */
#include "engine/input/Input.h"

#include "engine/core/Log.h"
#include "engine/input/Cursor.h"
#include "engine/input/detail/InputState.h"

#include <fmt/format.h>

namespace engine::Input {
namespace {

using detail::GlobalInput;
using detail::VirtualAxes;

// Maps a button number onto the consecutive codes Mouse0 to Mouse6. With 323 and 329 the count is
// 7, so button 2 becomes 325 (Mouse2), while 7 or -1 becomes None instead of running into a
// neighbouring key code.
KeyCode MouseKey(int button) {
    const int count = static_cast<int>(KeyCode::Mouse6) - static_cast<int>(KeyCode::Mouse0) + 1;
    return button >= 0 && button < count ? static_cast<KeyCode>(static_cast<int>(KeyCode::Mouse0) + button)
                                         : KeyCode::None;
}

} // namespace

bool GetKey(KeyCode key) {
    return GlobalInput().keys.Held(key);
}

bool GetKeyDown(KeyCode key) {
    return GlobalInput().keys.Down(key);
}

bool GetKeyUp(KeyCode key) {
    return GlobalInput().keys.Up(key);
}

bool GetMouseButton(int button) {
    return GetKey(MouseKey(button));
}

bool GetMouseButtonDown(int button) {
    return GetKeyDown(MouseKey(button));
}

bool GetMouseButtonUp(int button) {
    return GetKeyUp(MouseKey(button));
}

float GetAxis(std::string_view axis) {
    return GlobalInput().axes.Value(axis, VirtualAxes::Reading::Smoothed);
}

float GetAxisRaw(std::string_view axis) {
    return GlobalInput().axes.Value(axis, VirtualAxes::Reading::Raw);
}

bool GetButton(std::string_view button) {
    return GlobalInput().axes.Button(button, VirtualAxes::Edge::Held, GlobalInput().keys);
}

bool GetButtonDown(std::string_view button) {
    return GlobalInput().axes.Button(button, VirtualAxes::Edge::Down, GlobalInput().keys);
}

bool GetButtonUp(std::string_view button) {
    return GlobalInput().axes.Button(button, VirtualAxes::Edge::Up, GlobalInput().keys);
}

int TouchCount() {
    return static_cast<int>(Touches().size());
}

Touch GetTouch(int index) {
    const std::vector<Touch>& touches = Touches();
    // The sign is tested before the cast to size_t below, where -1 would turn into a huge index.
    if (index < 0 || index >= static_cast<int>(touches.size())) {
        Log::Error(
            fmt::format("Input::GetTouch: index {} is out of range ({} touches)", index, touches.size()));
        return Touch{};
    }
    return touches[static_cast<std::size_t>(index)];
}

const std::vector<Touch>& Touches() {
    return GlobalInput().touches.Touches();
}

Vector2 MousePosition() {
    return GlobalInput().mousePosition;
}

Vector2 MouseScrollDelta() {
    // Only the vertical part is ever filled. It comes from the latched readings, so it stays the
    // same for the whole frame, unlike the mouse position, which is read live.
    return Vector2{0.0f, GlobalInput().readings.scrollDelta};
}

bool MousePresent() {
    return GlobalInput().mousePresent;
}

void SetMouseAsTouch(bool enabled) {
    GlobalInput().mouseAsTouch = enabled;
}

bool MouseAsTouch() {
    return GlobalInput().mouseAsTouch;
}

void SetAxisTable(std::vector<InputAxis> table) {
    GlobalInput().axes.SetTable(std::move(table));
}

const std::vector<InputAxis>& AxisTable() {
    return GlobalInput().axes.Table();
}

void SetKeyState(KeyCode key, bool down) {
    GlobalInput().keys.Set(key, down);
}

void SetAxisState(std::string_view axis, float value) {
    GlobalInput().axes.SetHeld(axis, value);
}

// Checks everything before touching the tracker, so a failed call leaves the touches as they were.
// Negative ids are refused because -1 is the mouse's finger. For example, Moved for finger 2 fails
// until a Began for finger 2 has gone through.
Result<bool> ScriptTouch(int fingerId, TouchPhase phase, Vector2 position) {
    if (fingerId < 0) {
        return Result<bool>::Failure(
            fmt::format("finger {}: scripted fingers are numbered from 0", fingerId));
    }
    detail::TouchTracker& touches = GlobalInput().touches;
    const bool down = touches.IsDown(fingerId);
    if (phase == TouchPhase::Began && down) {
        return Result<bool>::Failure(fmt::format("finger {} is already down", fingerId));
    }
    if (phase != TouchPhase::Began && !down) {
        return Result<bool>::Failure(
            fmt::format("finger {} is not down, so it cannot be {}", fingerId, TouchPhaseName(phase)));
    }
    switch (phase) {
    case TouchPhase::Began:
        touches.Press(fingerId, position);
        break;
    case TouchPhase::Moved:
    // Stationary also passes its position on, so it is handled exactly like Moved here.
    case TouchPhase::Stationary:
        touches.Move(fingerId, position);
        break;
    case TouchPhase::Ended:
        touches.Release(fingerId, position);
        break;
    case TouchPhase::Canceled:
        touches.Cancel(fingerId);
        break;
    }
    return true;
}

// Clears both the pending mouse values and the latched readings; if the pending ones stayed,
// movement gathered before the reset would show up at the next latch. The mouse-as-touch setting
// is left as it is.
void ResetState() {
    detail::InputState& state = GlobalInput();
    state.keys.Clear();
    state.axes.Reset();
    state.touches.Clear();
    state.mousePosition = Vector2{0.0f, 0.0f};
    state.pendingMouseDelta = Vector2{0.0f, 0.0f};
    state.pendingScroll = 0.0f;
    state.mousePresent = false;
    state.controllerAxes.fill(0.0f);
    state.readings = detail::AnalogReadings{};
}

} // namespace engine::Input
