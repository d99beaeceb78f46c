/*
 * Turns a pointer click into the button's event.
 */
#include "engine/ui/Button.h"

#include "engine/data/Reflection.h"

namespace engine {

void Button::Register() {
    TypeBuilder<Button>("Button")
        .Base<Selectable>()
        .Field("onClick", &Button::onClick)
        .Operation("Press", &Button::Press);
}

void Button::OnPointerClick(PointerEventData& /*eventData*/) {
    Press();
}

void Button::Press() {
    // Checked here, not in OnPointerClick, so a reflected Press operation obeys it too.
    if (!IsInteractable()) {
        return;
    }
    onClick.Invoke();
}

} // namespace engine
