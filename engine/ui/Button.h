#pragma once

#include "engine/data/EventList.h"
#include "engine/ui/Selectable.h"

namespace engine {

/// A push button: a click (press and release over it) raises `onClick` while it is interactable.
class Button final : public Selectable, public IPointerClickHandler {
public:
    static void Register();

    EventList onClick;

    void OnPointerClick(PointerEventData& eventData) override;
    /// Raises `onClick` as a click would (nothing when not interactable).
    void Press();
};

} // namespace engine
