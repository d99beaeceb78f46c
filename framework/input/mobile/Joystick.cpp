/*
 * Converts a finger position into a stick direction and moves the knob to match. Pointer down and
 * drag share OnDrag, which measures the offset from the ring's centre, lets the virtual
 * HandleInput adjust the shared `input`, and then places the knob from the result. Pointer up
 * resets both. The axis getters only read `input`, and the raw ones snap it by angle. OnCreate and
 * OnStart have to run first, since they find the canvas and centre the pivots that the measuring
 * relies on.
 */
#include "framework/input/mobile/Joystick.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/data/Reflection.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

#include <algorithm>

#include <cmath>

namespace VeltraFPSRuntime::Mobile {
namespace {

constexpr engine::Vector2 kCentre{0.5f, 0.5f};

/// Degrees between two directions; 0 when either is (nearly) zero.
float AngleBetween(engine::Vector2 from, engine::Vector2 to) {
    const float lengths = glm::length(from) * glm::length(to);
    if (lengths < 1e-15f) {
        return 0.0f;
    }
    // Rounding can push the quotient slightly past 1, for which acos would return NaN.
    const float cosine = std::clamp(glm::dot(from, to) / lengths, -1.0f, 1.0f);
    return std::acos(cosine) * engine::kRad2Deg;
}

} // namespace

void Joystick::Register() {
    engine::EnumBuilder<JoystickOptions>("JoystickOptions")
        .Value("Both", JoystickOptions::Both)
        .Value("Horizontal", JoystickOptions::Horizontal)
        .Value("Vertical", JoystickOptions::Vertical);
    engine::TypeBuilder<Joystick>("Joystick")
        .Base<engine::Component>()
        .Field("vertical", &Joystick::vertical)
        .Field("horizontal", &Joystick::horizontal)
        .Field("stickRange", &Joystick::stickRange)
        .Field("deadZone", &Joystick::deadZone)
        .Field("joystickOptions", &Joystick::joystickOptions)
        .Field("backgroundTransform", &Joystick::backgroundTransform)
        .Field("strickTransform", &Joystick::strickTransform);
}

void Joystick::OnCreate() {
    baseRect = GetComponent<engine::RectTransform>();
    canvas = GetComponentInParent<engine::Canvas>();
    // Without a canvas the joystick stays alive but OnDrag returns early, so its input remains
    // zero.
    if (!canvas) {
        engine::Log::Error("The Joystick is not placed inside a canvas");
    }
}

void Joystick::OnStart() {
    // Registered fields are bound directly to the members, so a loaded value has not passed
    // through the setters; running it through them here turns a negative one positive.
    SetStickRange(stickRange);
    SetDeadZone(deadZone);
    input = engine::Vector2{0.0f, 0.0f};
    if (engine::RectTransform* background = backgroundTransform.Get()) {
        // OnDrag takes the background's position as the ring's centre, which holds only while the
        // pivot is in the middle.
        background->pivot = kCentre;
    }
    if (engine::RectTransform* stick = strickTransform.Get()) {
        // With both anchors and the pivot centred, an anchored position of zero is the middle of
        // the ring, as OnDrag and OnPointerUp assume.
        stick->anchorMin = kCentre;
        stick->anchorMax = kCentre;
        stick->pivot = kCentre;
        stick->anchoredPosition = engine::Vector2{0.0f, 0.0f};
    }
}

void Joystick::OnPointerDown(engine::PointerEventData& eventData) {
    // A touch counts as a drag to that point, so the stick responds before the finger moves.
    OnDrag(eventData);
}

void Joystick::OnDrag(engine::PointerEventData& eventData) {
    engine::RectTransform* background = backgroundTransform.Get();
    const engine::Canvas* enclosing = canvas.Get();
    if (background == nullptr || enclosing == nullptr) {
        return;
    }
    // Overlay canvases (the only kind) have no event camera.
    const engine::Camera* camera = nullptr;
    const engine::Vector2 centre =
        engine::RectTransformUtility::WorldToScreenPoint(camera, background->GetPosition());
    const engine::Vector2 radius = background->GetRect().Size() * 0.5f;
    const float scale = enclosing->ScaleFactor();
    // These values form the divisor below, so a collapsed ring or a zero scale leaves the previous
    // input in place.
    if (radius.x <= 0.0f || radius.y <= 0.0f || scale <= 0.0f) {
        return;
    }
    // The radius is in canvas units and the pointer in screen pixels, hence the scale. With a ring
    // 200 units wide and a scale of 2, the divisor is 200 pixels, so a finger 100 pixels right of
    // the centre gives x = 0.5.
    input = (eventData.position - centre) / (radius * scale);
    // The dead axis is zeroed before the length is taken, so sideways movement on a vertical stick
    // neither escapes the dead zone nor triggers the clamp.
    if (joystickOptions == JoystickOptions::Vertical) {
        input.x = 0.0f;
    } else if (joystickOptions == JoystickOptions::Horizontal) {
        input.y = 0.0f;
    }
    const float magnitude = glm::length(input);
    const engine::Vector2 normalised = magnitude > 1e-5f ? input / magnitude : engine::Vector2{0.0f, 0.0f};
    // HandleInput may rewrite `input`, so the knob has to be placed after it; x = 0.5 with a
    // radius of 100 and a stick range of 1 puts the knob at 50.
    HandleInput(magnitude, normalised, radius, camera);
    if (engine::RectTransform* stick = strickTransform.Get()) {
        stick->anchoredPosition = radius * input * stickRange;
    }
}

void Joystick::HandleInput(float magnitude, engine::Vector2 normalised, engine::Vector2 /*radius*/,
                           const engine::Camera* /*camera*/) {
    // The limit itself counts as dead. Values beyond it are not rescaled: with a dead zone of 0.2,
    // a length of 0.2 gives zero and 0.21 stays 0.21. A length of 1.5 is cut to 1 in the same
    // direction.
    if (magnitude <= deadZone) {
        input = engine::Vector2{0.0f, 0.0f};
    } else if (magnitude > 1.0f) {
        input = normalised;
    }
}

void Joystick::OnPointerUp(engine::PointerEventData& /*eventData*/) {
    input = engine::Vector2{0.0f, 0.0f};
    if (engine::RectTransform* stick = strickTransform.Get()) {
        stick->anchoredPosition = engine::Vector2{0.0f, 0.0f};
    }
}

float Joystick::GetAxis(std::string_view axis) const {
    // The vertical name is tested first, so it wins if both axes carry the same name.
    if (axis == vertical) {
        return input.y;
    }
    if (axis == horizontal) {
        return input.x;
    }
    return 0.0f;
}

float Joystick::GetAxisRaw(std::string_view axis) const {
    if (axis == vertical) {
        return GetVerticalRaw();
    }
    if (axis == horizontal) {
        return GetHorizontalRaw();
    }
    return 0.0f;
}

float Joystick::GetHorizontalRaw() const {
    return SnapFloat(input.x, false);
}

float Joystick::GetVerticalRaw() const {
    return SnapFloat(input.y, true);
}

float Joystick::SnapFloat(float value, bool verticalAxis) const {
    if (value == 0.0f) {
        return 0.0f;
    }
    if (joystickOptions == JoystickOptions::Both) {
        // The angle is taken from straight up and runs from 0 to 180 without telling left from
        // right. Input (0.9, 0.3) lies at about 71.6 degrees, so vertical snaps to 0 and
        // horizontal to 1; (0.5, 0.5) lies at 45 degrees and gives 1 on both.
        const float angle = AngleBetween(input, engine::Vector2{0.0f, 1.0f});
        if (verticalAxis && angle > SNAP_VERTICAL_MORE && angle < SNAP_VERTICAL_LESS) {
            return 0.0f;
        }
        if (!verticalAxis && (angle > SNAP_HORIZONTAL_MORE || angle < SNAP_HORIZONTAL_LESS)) {
            return 0.0f;
        }
    }
    // With a single live axis no angle is checked, so whatever survived the dead zone becomes a
    // full -1 or +1.
    return value > 0.0f ? 1.0f : -1.0f;
}

void Joystick::SetStickRange(float value) {
    stickRange = std::fabs(value);
}

void Joystick::SetDeadZone(float value) {
    deadZone = std::fabs(value);
}

engine::Vector2 Joystick::ScreenPointToAnchoredPosition(engine::Vector2 screenPosition) const {
    const engine::RectTransform* area = baseRect.Get();
    const engine::RectTransform* background = backgroundTransform.Get();
    engine::Vector2 localPoint{0.0f, 0.0f};
    if (area == nullptr || background == nullptr ||
        !engine::RectTransformUtility::RectangleContainsScreenPoint(*area, screenPosition, nullptr) ||
        !engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(*area, screenPosition, nullptr,
                                                                          localPoint)) {
        return engine::Vector2{0.0f, 0.0f};
    }
    const engine::Vector2 size = area->GetRect().Size();
    // The local point is relative to the area's pivot: adding pivot * size measures it from the
    // lower left corner, and subtracting the anchor's offset measures it from the ring's anchor.
    // In a 400 by 400 area with a central pivot and the ring anchored at (0, 0), local (50, -20)
    // becomes (250, 180).
    return localPoint + area->pivot * size - background->anchorMax * size;
}

void Joystick::SetBackgroundVisible(bool visible) const {
    if (engine::RectTransform* background = backgroundTransform.Get()) {
        background->GetSceneObject().SetActive(visible);
    }
}

} // namespace VeltraFPSRuntime::Mobile
