#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/RectTransform.h"

#include <string>
#include <string_view>

namespace engine {
class Camera;
}

namespace VeltraFPSRuntime::Mobile {

/// Which axes of a joystick are live.
enum class JoystickOptions { Both = 0, Horizontal = 1, Vertical = 2 };

/// Reading a virtual joystick by axis name.
class IJoystick {
public:
    virtual ~IJoystick() = default;
    virtual const std::string& GetVerticalName() const = 0;
    virtual const std::string& GetHorizontalName() const = 0;
    /// The y value for the vertical name, the x value for the horizontal one, else 0.
    virtual float GetAxis(std::string_view axis) const = 0;
    /// The same, snapped to -1, 0 or +1 (see Joystick).
    virtual float GetAxisRaw(std::string_view axis) const = 0;
    virtual float GetHorizontal() const = 0;
    virtual float GetVertical() const = 0;
    virtual float GetHorizontalRaw() const = 0;
    virtual float GetVerticalRaw() const = 0;
};

/// An on-screen stick on an interface canvas: a ring (`backgroundTransform`) with a knob
/// (`strickTransform`) inside the joystick's own rectangle, its touch area. Dragging on it sets
/// `input`, each component in [-1, 1]: the finger's offset from the ring's centre over the ring's
/// radius, zero inside the dead zone and at most unit length. Raw values snap to -1, 0 or +1, and a
/// direction within 22.5 degrees of an axis counts only on that axis.
class Joystick : public engine::Component,
                 public IJoystick,
                 public engine::IPointerDownHandler,
                 public engine::IDragHandler,
                 public engine::IPointerUpHandler {
public:
    static constexpr float SNAP_VERTICAL_MORE = 67.5f;
    static constexpr float SNAP_VERTICAL_LESS = 112.5f;
    static constexpr float SNAP_HORIZONTAL_MORE = 157.5f;
    static constexpr float SNAP_HORIZONTAL_LESS = 22.5f;

    static void Register();

    void OnPointerDown(engine::PointerEventData& eventData) override;
    void OnDrag(engine::PointerEventData& eventData) override;
    void OnPointerUp(engine::PointerEventData& eventData) override;

    const std::string& GetVerticalName() const override { return vertical; }

    const std::string& GetHorizontalName() const override { return horizontal; }

    float GetAxis(std::string_view axis) const override;
    float GetAxisRaw(std::string_view axis) const override;

    float GetHorizontal() const override { return input.x; }

    float GetVertical() const override { return input.y; }

    float GetHorizontalRaw() const override;
    float GetVerticalRaw() const override;

    engine::Vector2 GetDirection() const { return input; }

    void SetVerticalName(std::string value) { vertical = std::move(value); }

    void SetHorizontalName(std::string value) { horizontal = std::move(value); }

    float GetStickRange() const { return stickRange; }

    /// Stores the absolute value.
    void SetStickRange(float value);

    float GetDeadZone() const { return deadZone; }

    /// Stores the absolute value.
    void SetDeadZone(float value);

    JoystickOptions GetJoystickOptions() const { return joystickOptions; }

    void SetJoystickOptions(JoystickOptions value) { joystickOptions = value; }

    engine::RectTransform* GetBackgroundTransform() const { return backgroundTransform.Get(); }

    void SetBackgroundTransform(engine::RectTransform* value) { backgroundTransform = value; }

    engine::RectTransform* GetStrickTransform() const { return strickTransform.Get(); }

    void SetStrickTransform(engine::RectTransform* value) { strickTransform = value; }

    engine::RectTransform* GetBaseRect() const { return baseRect.Get(); }

    engine::Canvas* GetCanvas() const { return canvas.Get(); }

protected:
    /// Finds the joystick's own rectangle and its canvas.
    void OnCreate() override;
    /// Normalises the settings, centres the knob and clears the input.
    void OnStart() override;

    /// Applies the dead zone and the unit-length clamp to `input`; `magnitude` and `normalised` are its
    /// length and direction, `radius` the ring's half size in canvas units.
    virtual void HandleInput(float magnitude, engine::Vector2 normalised, engine::Vector2 radius,
                             const engine::Camera* camera);

    /// The anchored position that puts the ring's centre under a screen point, or zero outside the
    /// joystick's rectangle.
    engine::Vector2 ScreenPointToAnchoredPosition(engine::Vector2 screenPosition) const;

    /// Shows or hides the ring (with its knob).
    void SetBackgroundVisible(bool visible) const;

    engine::Vector2 input{0.0f, 0.0f};

private:
    float SnapFloat(float value, bool verticalAxis) const;

    std::string vertical;
    std::string horizontal;
    float stickRange = 1.0f;
    float deadZone = 0.0f;
    JoystickOptions joystickOptions = JoystickOptions::Both;
    engine::Ref<engine::RectTransform> backgroundTransform;
    engine::Ref<engine::RectTransform> strickTransform;
    engine::Ref<engine::RectTransform> baseRect;
    engine::Ref<engine::Canvas> canvas;
};

} // namespace VeltraFPSRuntime::Mobile
