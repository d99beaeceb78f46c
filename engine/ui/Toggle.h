#pragma once

#include "engine/data/EventList.h"
#include "engine/ui/Selectable.h"

namespace engine {

/// An on/off switch: a click flips `IsOn()`, shows or hides its check mark graphic, and raises
/// `onValueChanged` with the new value (a bool).
class Toggle final : public Selectable, public IPointerClickHandler {
public:
    static void Register();

    enum class ToggleTransition { None, Fade };

    /// Shown while on (its alpha fades in and out).
    Ref<Graphic> graphic;
    ToggleTransition toggleTransition = ToggleTransition::Fade;
    EventList onValueChanged;

    bool IsOn() const { return isOn; }

    /// Raises `onValueChanged` when the value changes.
    void SetIsOn(bool value);
    void SetIsOnWithoutNotify(bool value);

    void OnPointerClick(PointerEventData& eventData) override;

protected:
    void OnEnable() override;

private:
    void Set(bool value, bool notify);
    void ShowGraphic(bool instant);

    bool isOn = true;
};

} // namespace engine
