/*
 * Keeps an on/off state and fades a mark graphic to match it. Clicks and both public setters end
 * in Set, which stores the state, updates the graphic and optionally raises the event.
 */
#include "engine/ui/Toggle.h"

#include "engine/data/Reflection.h"
#include "engine/ui/Graphic.h"

namespace engine {
namespace {
constexpr float kFadeSeconds = 0.1f;
}

void Toggle::Register() {
    EnumBuilder<ToggleTransition>("ToggleTransition")
        .Value("None", ToggleTransition::None)
        .Value("Fade", ToggleTransition::Fade);
    TypeBuilder<Toggle>("Toggle")
        .Base<Selectable>()
        .Field("isOn", &Toggle::isOn)
        .Field("graphic", &Toggle::graphic)
        .Field("toggleTransition", &Toggle::toggleTransition)
        .Field("onValueChanged", &Toggle::onValueChanged)
        .Operation("SetIsOn", &Toggle::SetIsOn);
}

void Toggle::OnEnable() {
    Selectable::OnEnable();
    // Instant, so the mark matches the current state at once when enabled.
    ShowGraphic(true);
}

void Toggle::SetIsOn(bool value) {
    Set(value, true);
}

void Toggle::SetIsOnWithoutNotify(bool value) {
    Set(value, false);
}

void Toggle::Set(bool value, bool notify) {
    // An unchanged value starts no fade and raises no event.
    if (isOn == value) {
        return;
    }
    // Stored first, because ShowGraphic reads it and listeners may query it.
    isOn = value;
    ShowGraphic(toggleTransition == ToggleTransition::None);
    if (notify) {
        onValueChanged.Invoke(Value(isOn));
    }
}

void Toggle::ShowGraphic(bool instant) {
    if (Graphic* mark = graphic.Get()) {
        mark->CrossFadeAlpha(isOn ? 1.0f : 0.0f, instant ? 0.0f : kFadeSeconds, true);
    }
}

void Toggle::OnPointerClick(PointerEventData& /*eventData*/) {
    if (IsInteractable()) {
        SetIsOn(!isOn);
    }
}

} // namespace engine
