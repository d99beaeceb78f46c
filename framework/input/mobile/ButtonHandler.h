#pragma once

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/ui/EventHandlers.h"

#include <string>

namespace VeltraFPSRuntime::Mobile {

/// Reading an on-screen button.
class IButton {
public:
    virtual ~IButton() = default;
    virtual const std::string& GetButtonName() const = 0;
    /// Went down during this frame.
    virtual bool OnPressed() const = 0;
    /// Held.
    virtual bool OnHold() const = 0;
    /// Went up during this frame.
    virtual bool OnReleased() const = 0;
    /// Sets the long-press time for the next press (seconds of scaled time); answers whether a long
    /// press has just completed.
    virtual bool OnLongPress(float time) = 0;
};

/// An on-screen button of the touch controls, answering for the action `buttonName`. Pressed and
/// released last until the end of the frame in which the pointer event arrived (both in one frame for
/// a quick tap); held lasts from pointer down to pointer up.
class ButtonHandler final : public engine::Component,
                            public IButton,
                            public engine::IPointerDownHandler,
                            public engine::IPointerUpHandler {
public:
    static void Register();

    void OnPointerDown(engine::PointerEventData& eventData) override;
    void OnPointerUp(engine::PointerEventData& eventData) override;

    const std::string& GetButtonName() const override { return buttonName; }

    void SetButtonName(std::string value) { buttonName = std::move(value); }

    bool OnPressed() const override { return isPressed; }

    bool OnHold() const override { return isHold; }

    bool OnReleased() const override { return isReleased; }

    bool OnLongPress(float time) override;

protected:
    /// Starts the routine that clears the one-frame flags at the end of every frame.
    void OnEnable() override;

private:
    engine::Routine ClearFlagsProcessing();
    engine::Routine LongPressProcessing(float seconds);
    void StopLongPress();

    std::string buttonName;
    bool isPressed = false;
    bool isHold = false;
    bool isReleased = false;
    bool onLongPress = false;
    float saveTime = 0.0f;
    engine::RoutineHandle longPress;
    engine::RoutineHandle clearFlags;
};

} // namespace VeltraFPSRuntime::Mobile
