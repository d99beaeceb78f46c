/*
 * Adds a movable ring to the basic joystick by changing the ring's position around the base
 * class's steps. A touch first places and shows the ring, then the base measures the finger
 * against it; during a drag, HandleInput can pull the ring along before the base applies its
 * limits. The designed position is recorded once at start and restored when the mode becomes
 * Fixed.
 */
#include "framework/input/mobile/JoystickHandler.h"

#include "engine/data/Reflection.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"

#include <cmath>

namespace VeltraFPSRuntime::Mobile {

void JoystickHandler::Register() {
    engine::EnumBuilder<JoystickMode>("JoystickMode")
        .Value("Fixed", JoystickMode::Fixed)
        .Value("Floating", JoystickMode::Floating)
        .Value("Dynamic", JoystickMode::Dynamic);
    engine::TypeBuilder<JoystickHandler>("JoystickHandler")
        .Base<Joystick>()
        .Field("moveThreshold", &JoystickHandler::moveThreshold)
        .Field("joystickMode", &JoystickHandler::joystickMode);
}

void JoystickHandler::OnStart() {
    Joystick::OnStart();
    if (const engine::RectTransform* background = GetBackgroundTransform()) {
        // This has to be read before SetJoystickMode, which in Fixed mode writes fixedPosition
        // back to the ring and would otherwise move it to zero.
        fixedPosition = background->anchoredPosition;
    }
    SetJoystickMode(joystickMode);
}

void JoystickHandler::SetJoystickMode(JoystickMode mode) {
    joystickMode = mode;
    if (mode == JoystickMode::Fixed) {
        if (engine::RectTransform* background = GetBackgroundTransform()) {
            background->anchoredPosition = fixedPosition;
        }
        SetBackgroundVisible(true);
    } else {
        SetBackgroundVisible(false);
    }
}

void JoystickHandler::SetMoveThreshold(float value) {
    moveThreshold = std::fabs(value);
}

void JoystickHandler::OnPointerDown(engine::PointerEventData& eventData) {
    if (joystickMode != JoystickMode::Fixed) {
        if (engine::RectTransform* background = GetBackgroundTransform()) {
            // The ring moves before the base call because that call measures from the ring's
            // position; a touch inside the area thus starts with almost no input.
            background->anchoredPosition = ScreenPointToAnchoredPosition(eventData.position);
        }
        SetBackgroundVisible(true);
    }
    Joystick::OnPointerDown(eventData);
}

void JoystickHandler::OnPointerUp(engine::PointerEventData& eventData) {
    if (joystickMode != JoystickMode::Fixed) {
        SetBackgroundVisible(false);
    }
    // The base still has to run when the ring is hidden, or the last direction would stay reported
    // after release.
    Joystick::OnPointerUp(eventData);
}

void JoystickHandler::HandleInput(float magnitude, engine::Vector2 normalised, engine::Vector2 radius,
                                  const engine::Camera* camera) {
    if (joystickMode == JoystickMode::Dynamic && magnitude > moveThreshold) {
        if (engine::RectTransform* background = GetBackgroundTransform()) {
            // The ring moves by just the excess: at length 1.4 with a threshold of 1 and a radius
            // of 100, it shifts 40 units towards the finger, leaving the finger one radius away.
            // The next drag measures from the new place.
            background->anchoredPosition += (magnitude - moveThreshold) * normalised * radius;
        }
    }
    Joystick::HandleInput(magnitude, normalised, radius, camera);
}

} // namespace VeltraFPSRuntime::Mobile
