#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/ui/EventHandlers.h"

#include <vector>

namespace engine {

class Graphic;

/// The tints of a selectable's target graphic per state.
struct ColorBlock {
    Color normalColor{1.0f, 1.0f, 1.0f, 1.0f};
    Color highlightedColor{0.9608f, 0.9608f, 0.9608f, 1.0f};
    Color pressedColor{0.7843f, 0.7843f, 0.7843f, 1.0f};
    Color disabledColor{0.7843f, 0.7843f, 0.7843f, 0.502f};
    /// Multiplies every state colour.
    float colorMultiplier = 1.0f;
    /// Seconds (unscaled) a change of tint takes.
    float fadeDuration = 0.1f;

    friend bool operator==(const ColorBlock&, const ColorBlock&) = default;
};

enum class SelectableTransition { None, ColorTint };

/// What a selectable shows: not interactable, pressed (down with the pointer over it), highlighted
/// (hovered) or normal.
enum class SelectionState { Normal, Highlighted, Pressed, Disabled };

/// Base of the interactive controls: interactable flag, hover and press tracking and the colour tint
/// of the target graphic (found on the object when not set). Changes of `interactable` made directly
/// show from the next frame's drawing.
class Selectable : public Component,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public IPointerDownHandler,
                   public IPointerUpHandler {
public:
    static void Register();

    bool interactable = true;
    SelectableTransition transition = SelectableTransition::ColorTint;
    ColorBlock colors;
    /// The graphic tinted by the transition.
    Ref<Graphic> targetGraphic;

    /// Interactable, enabled and on an active object.
    bool IsInteractable() const;
    SelectionState GetCurrentState() const;
    /// Applies the tint of the current state if it changed (the interface calls this every frame).
    void RefreshState();

    void OnPointerEnter(PointerEventData& eventData) override;
    void OnPointerExit(PointerEventData& eventData) override;
    void OnPointerDown(PointerEventData& eventData) override;
    void OnPointerUp(PointerEventData& eventData) override;

    /// Enabled selectables of active objects.
    static const std::vector<Ref<Selectable>>& AllSelectables();

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

    bool IsPointerInside() const { return pointerInside; }

    bool IsPointerDown() const { return pointerDown; }

private:
    void ApplyState(SelectionState state, bool instant);

    bool pointerInside = false;
    bool pointerDown = false;
    bool hasAppliedState = false;
    SelectionState appliedState = SelectionState::Normal;
};

} // namespace engine
