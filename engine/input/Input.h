#pragma once

#include "engine/core/Math.h"
#include "engine/core/Result.h"
#include "engine/input/InputAxis.h"
#include "engine/input/KeyCode.h"
#include "engine/input/Touch.h"

#include <memory>
#include <string_view>
#include <vector>

namespace engine {

class EngineSystem;

struct InputSystemOptions {
    /// Read SDL's keyboard, mouse, touch screen and game controllers and pump its event queue
    /// (window events go out through WindowEvents). Off: the scripted device only, no SDL at all.
    bool devices = false;
    /// The left mouse button acts as finger kMouseFingerId, so touch controls work with a mouse.
    bool mouseAsTouch = true;
};

/// The touch-controls package: keys, named axes and buttons, touches and the mouse. Devices (SDL and
/// the scripted device) write state at any time; the input system latches it at the start of each
/// frame (step 2), so "down" and "up" last exactly one frame and every query of a frame agrees.
namespace Input {
bool GetKey(KeyCode key);
/// Pressed since the previous frame.
bool GetKeyDown(KeyCode key);
/// Released since the previous frame.
bool GetKeyUp(KeyCode key);
/// Mouse buttons 0 (left), 1 (right), 2 (middle)...: the keys Mouse0 and on.
bool GetMouseButton(int button);
bool GetMouseButtonDown(int button);
bool GetMouseButtonUp(int button);

/// A named axis of the axis table, smoothed (button axes move at their sensitivity and gravity).
/// An unknown name reads 0 and is reported once.
float GetAxis(std::string_view axis);
/// The same axis unsmoothed: -1, 0 or +1 for buttons, the reading itself for analog sources.
float GetAxisRaw(std::string_view axis);
/// Whether a positive button of the named entries is held, went down or went up this frame.
bool GetButton(std::string_view button);
bool GetButtonDown(std::string_view button);
bool GetButtonUp(std::string_view button);

/// Touches of this frame, in order of touch-down.
int TouchCount();
/// The touch at `index` (0 to TouchCount() - 1); a default touch with an error otherwise.
Touch GetTouch(int index);
const std::vector<Touch>& Touches();

/// Screen pixels, origin bottom left.
Vector2 MousePosition();
/// Scroll wheel notches this frame (y; positive away from the user).
Vector2 MouseScrollDelta();
bool MousePresent();
void SetMouseAsTouch(bool enabled);
bool MouseAsTouch();

/// Replaces the axis table (DefaultInputAxes() when the input system is created).
void SetAxisTable(std::vector<InputAxis> table);
const std::vector<InputAxis>& AxisTable();

/// Device side (the scripted device and tests): the key is held or released from the next latch on.
void SetKeyState(KeyCode key, bool down);
/// Device side: holds a named axis at a raw value until changed; it takes part in GetAxis and
/// GetAxisRaw of that name unsmoothed.
void SetAxisState(std::string_view axis, float value);
/// Scripted device: a touch of `fingerId` (0 and up) at `position` (screen pixels, origin bottom
/// left), seen from the next latch on. Began presses a finger; Moved and Stationary move one that is
/// down; Ended releases it there; Canceled cancels it. Fails, changing nothing, for a Began of a
/// finger that is down or another phase of one that is not.
Result<bool> ScriptTouch(int fingerId, TouchPhase phase, Vector2 position);
/// Releases every key, zeroes every axis, forgets every touch and the mouse.
void ResetState();

/// The system that pumps the devices and latches their state at the start of each frame. Creating it
/// resets the input state, the axis table and the cursor.
std::shared_ptr<EngineSystem> CreateInputSystem(const InputSystemOptions& options = {});
} // namespace Input

} // namespace engine
