/*
 * Builds the default axis table from four small helpers, one for each kind of entry: two-way
 * buttons, single buttons, mouse movement and controller sticks. Names repeat on purpose, since a
 * query combines all entries of one name; that is how "Horizontal" answers to both keys and a
 * stick.
 */
#include "engine/input/InputAxis.h"

#include <utility>

namespace engine {
namespace {

InputAxis Buttons(std::string name, KeyCode negative, KeyCode positive, KeyCode altNegative,
                  KeyCode altPositive, float gravity, float sensitivity, bool snap) {
    InputAxis axis;
    axis.name = std::move(name);
    axis.negativeButton = negative;
    axis.positiveButton = positive;
    axis.altNegativeButton = altNegative;
    axis.altPositiveButton = altPositive;
    axis.gravity = gravity;
    axis.dead = 0.001f;
    axis.sensitivity = sensitivity;
    axis.snap = snap;
    return axis;
}

// A one-way button, so both negative keys are None. At 1000 units per second the value covers the
// full step from 0 to 1 within a millisecond, which makes the smoothed value practically
// immediate.
InputAxis Button(std::string name, KeyCode positive, KeyCode altPositive = KeyCode::None) {
    return Buttons(std::move(name), KeyCode::None, positive, KeyCode::None, altPositive, 1000.0f, 1000.0f,
                   false);
}

// Gravity and dead zone keep their zero defaults. With a sensitivity of 0.1, a movement of 20
// pixels in a frame scales to 2.0, so these values are not bound to [-1, 1].
InputAxis Movement(std::string name, int axisIndex, float sensitivity) {
    InputAxis axis;
    axis.name = std::move(name);
    axis.source = AxisSource::MouseMovement;
    axis.sensitivity = sensitivity;
    axis.axis = axisIndex;
    return axis;
}

InputAxis Stick(std::string name, int axisIndex, bool invert) {
    InputAxis axis;
    axis.name = std::move(name);
    axis.source = AxisSource::ControllerAxis;
    axis.dead = 0.19f;
    axis.sensitivity = 1.0f;
    axis.invert = invert;
    axis.axis = axisIndex;
    return axis;
}

} // namespace

std::vector<InputAxis> DefaultInputAxes() {
    // At 3 units per second, a held key takes a third of a second to bring the value from 0 to 1.
    return {
        Buttons("Horizontal", KeyCode::LeftArrow, KeyCode::RightArrow, KeyCode::A, KeyCode::D, 3.0f, 3.0f,
                true),
        Buttons("Vertical", KeyCode::DownArrow, KeyCode::UpArrow, KeyCode::S, KeyCode::W, 3.0f, 3.0f, true),
        Button("Fire1", KeyCode::LeftControl, KeyCode::Mouse0),
        Button("Fire2", KeyCode::LeftAlt, KeyCode::Mouse1),
        Button("Fire3", KeyCode::LeftShift, KeyCode::Mouse2),
        Button("Jump", KeyCode::Space),
        Movement("Mouse X", 0, 0.1f),
        Movement("Mouse Y", 1, 0.1f),
        Movement("Mouse ScrollWheel", 2, 0.1f),
        Stick("Horizontal", 0, false),
        Stick("Vertical", 1, true),
        Button("Fire1", KeyCode::JoystickButton0),
        Button("Fire2", KeyCode::JoystickButton1),
        Button("Fire3", KeyCode::JoystickButton2),
        Button("Jump", KeyCode::JoystickButton3),
        Button("Submit", KeyCode::Return, KeyCode::JoystickButton0),
        Button("Submit", KeyCode::KeypadEnter, KeyCode::Space),
        Button("Cancel", KeyCode::Escape, KeyCode::JoystickButton1),
    };
}

} // namespace engine
