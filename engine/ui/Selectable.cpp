/*
 * Derives one visual state from the interactable flag and the pointer flags, and tints the target
 * graphic when that state changes. Pointer handlers only update a flag and then call RefreshState,
 * which compares the derived state with the last applied one. Enabling and disabling also maintain
 * a shared registry of selectables.
 */
#include "engine/ui/Selectable.h"

#include "engine/data/Reflection.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/detail/ColorMath.h"

#include <algorithm>

namespace engine {
namespace {

std::vector<Ref<Selectable>>& Registry() {
    static std::vector<Ref<Selectable>> selectables;
    return selectables;
}

} // namespace

void Selectable::Register() {
    TypeBuilder<ColorBlock>("ColorBlock")
        .Field("normalColor", &ColorBlock::normalColor)
        .Field("highlightedColor", &ColorBlock::highlightedColor)
        .Field("pressedColor", &ColorBlock::pressedColor)
        .Field("disabledColor", &ColorBlock::disabledColor)
        .Field("colorMultiplier", &ColorBlock::colorMultiplier)
        .Field("fadeDuration", &ColorBlock::fadeDuration);
    EnumBuilder<SelectableTransition>("SelectableTransition")
        .Value("None", SelectableTransition::None)
        .Value("ColorTint", SelectableTransition::ColorTint);
    TypeBuilder<Selectable>("Selectable")
        .Base<Component>()
        .Field("interactable", &Selectable::interactable)
        .Field("transition", &Selectable::transition)
        .Field("colors", &Selectable::colors)
        .Field("targetGraphic", &Selectable::targetGraphic);
}

const std::vector<Ref<Selectable>>& Selectable::AllSelectables() {
    // Drops references to destroyed objects before handing out the list. The result is the live
    // registry, so enabling or disabling a selectable while iterating over it can invalidate the
    // iteration.
    std::erase_if(Registry(), [](const Ref<Selectable>& selectable) { return !selectable; });
    return Registry();
}

void Selectable::OnCreate() {
    if (!targetGraphic) {
        targetGraphic = GetComponent<Graphic>();
    }
}

void Selectable::OnEnable() {
    Registry().push_back(this);
    // Forgetting the applied state makes the refresh below tint at once instead of fading in.
    hasAppliedState = false;
    RefreshState();
}

void Selectable::OnDisable() {
    std::erase_if(Registry(),
                  [this](const Ref<Selectable>& selectable) { return !selectable || selectable == this; });
    // Clearing both flags keeps a later enable from starting out highlighted or pressed.
    pointerInside = false;
    pointerDown = false;
    // Applied directly because GetCurrentState reports Disabled for an inactive component; the
    // graphic is left with its normal tint instead.
    ApplyState(SelectionState::Normal, true);
}

bool Selectable::IsInteractable() const {
    return interactable && IsActiveAndEnabled();
}

SelectionState Selectable::GetCurrentState() const {
    if (!IsInteractable()) {
        return SelectionState::Disabled;
    }
    // Pressed needs both flags: dragging off the control shows Normal, and returning with the
    // button still held shows Pressed again.
    if (pointerDown && pointerInside) {
        return SelectionState::Pressed;
    }
    if (pointerInside) {
        return SelectionState::Highlighted;
    }
    return SelectionState::Normal;
}

void Selectable::RefreshState() {
    const SelectionState state = GetCurrentState();
    // Makes frequent calls cheap: a fade is requested once per state change, not once per call.
    if (!hasAppliedState || state != appliedState) {
        ApplyState(state, !hasAppliedState);
    }
}

void Selectable::ApplyState(SelectionState state, bool instant) {
    // Recorded even when nothing can be tinted, so a graphic or colour assigned later takes effect
    // at the next state change or enable.
    appliedState = state;
    hasAppliedState = true;
    Graphic* graphic = targetGraphic.Get();
    if (graphic == nullptr || transition != SelectableTransition::ColorTint) {
        return;
    }
    Color tint = colors.normalColor;
    switch (state) {
    case SelectionState::Highlighted:
        tint = colors.highlightedColor;
        break;
    case SelectionState::Pressed:
        tint = colors.pressedColor;
        break;
    case SelectionState::Disabled:
        tint = colors.disabledColor;
        break;
    case SelectionState::Normal:
        break;
    }
    graphic->CrossFadeColor(detail::Scale(tint, colors.colorMultiplier), instant ? 0.0f : colors.fadeDuration,
                            true, true);
}

void Selectable::OnPointerEnter(PointerEventData& /*eventData*/) {
    pointerInside = true;
    RefreshState();
}

void Selectable::OnPointerExit(PointerEventData& /*eventData*/) {
    pointerInside = false;
    RefreshState();
}

void Selectable::OnPointerDown(PointerEventData& /*eventData*/) {
    pointerDown = true;
    RefreshState();
}

void Selectable::OnPointerUp(PointerEventData& /*eventData*/) {
    pointerDown = false;
    RefreshState();
}

} // namespace engine
