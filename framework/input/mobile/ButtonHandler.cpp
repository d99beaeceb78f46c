/*
 * Turns pointer events into button flags that are polled by the input code. Pointer down and up
 * set the flags, a routine started on enable clears the one-frame pair, and a second routine per
 * press times the long press.
 */
#include "framework/input/mobile/ButtonHandler.h"

#include "engine/data/Reflection.h"

namespace VeltraFPSRuntime::Mobile {

void ButtonHandler::Register() {
    engine::TypeBuilder<ButtonHandler>("ButtonHandler")
        .Base<engine::Component>()
        .Field("buttonName", &ButtonHandler::buttonName);
}

void ButtonHandler::OnEnable() {
    // Started on every activation rather than once: deactivating the object stops its routines.
    if (clearFlags) {
        StopRoutine(clearFlags);
    }
    clearFlags = StartRoutine(ClearFlagsProcessing());
}

engine::Routine ButtonHandler::ClearFlagsProcessing() {
    while (true) {
        // Clearing waits for the end of the frame so that code polling earlier in the frame still
        // sees the flags; isHold is left alone because pointer up ends it.
        co_await engine::EndOfFrame{};
        isPressed = false;
        isReleased = false;
    }
}

void ButtonHandler::OnPointerDown(engine::PointerEventData& /*eventData*/) {
    isPressed = true;
    isHold = true;
    StopLongPress();
    // The duration is copied into the routine here, so a later OnLongPress call affects the next
    // press and not this one; before any such call it is 0.
    longPress = StartRoutine(LongPressProcessing(saveTime));
}

void ButtonHandler::OnPointerUp(engine::PointerEventData& /*eventData*/) {
    isHold = false;
    isReleased = true;
    StopLongPress();
}

void ButtonHandler::StopLongPress() {
    if (longPress) {
        StopRoutine(longPress);
        longPress = {};
        // A stopped routine would leave a completed long press reported for good.
        onLongPress = false;
    }
}

engine::Routine ButtonHandler::LongPressProcessing(float seconds) {
    co_await engine::WaitForSeconds{seconds};
    onLongPress = true;
    co_await engine::WaitForSeconds{0.001f};
    // The routine drops its own handle as it finishes, so StopLongPress does not try to stop it
    // again.
    longPress = {};
    onLongPress = false;
}

bool ButtonHandler::OnLongPress(float time) {
    saveTime = time;
    return onLongPress;
}

} // namespace VeltraFPSRuntime::Mobile
