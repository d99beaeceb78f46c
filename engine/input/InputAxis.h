#pragma once

#include "engine/input/KeyCode.h"

#include <string>
#include <vector>

namespace engine {

/// What drives an entry of the axis table.
enum class AxisSource {
    /// Buttons: the value moves towards -1, 0 or +1 at `sensitivity` per second and falls back at
    /// `gravity` per second; the raw value is the target itself.
    KeyOrMouseButton,
    /// Mouse movement this frame in pixels (scroll wheel in notches), times `sensitivity`.
    MouseMovement,
    /// A game controller axis in [-1, 1], times `sensitivity`, with `dead` as its dead zone.
    ControllerAxis,
};

/// One entry of the axis table. Several entries may share a name; a query by that name answers with
/// the entry of the largest magnitude, and a button query looks at the positive buttons of them all.
struct InputAxis {
    std::string name;
    KeyCode negativeButton = KeyCode::None;
    KeyCode positiveButton = KeyCode::None;
    KeyCode altNegativeButton = KeyCode::None;
    KeyCode altPositiveButton = KeyCode::None;
    /// Units per second a button axis falls back towards 0 while no button is held.
    float gravity = 0.0f;
    /// Values of smaller magnitude read 0.
    float dead = 0.0f;
    /// Units per second a button axis moves towards its target; the scale of movement and analog values.
    float sensitivity = 1.0f;
    /// A button axis jumps to 0 when the opposite direction is pressed.
    bool snap = false;
    bool invert = false;
    AxisSource source = AxisSource::KeyOrMouseButton;
    /// MouseMovement: 0 x, 1 y, 2 scroll wheel. ControllerAxis: 0 left stick x, 1 left stick y (down is
    /// positive), 2 right stick x, 3 right stick y, 4 left trigger, 5 right trigger.
    int axis = 0;
};

/// The number of controller axes an entry can name.
inline constexpr int kControllerAxisCount = 6;

/// The standard table: "Horizontal" and "Vertical" (arrows, WASD, left stick), "Fire1", "Fire2",
/// "Fire3", "Jump", "Mouse X", "Mouse Y", "Mouse ScrollWheel", "Submit" and "Cancel".
std::vector<InputAxis> DefaultInputAxes();

} // namespace engine
