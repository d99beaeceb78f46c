#pragma once

#include "engine/data/EventList.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/Selectable.h"

namespace engine {

class RectTransform;

/// Which way a slider or scroll bar grows.
enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

/// A value between `minValue` and `maxValue` set by pressing or dragging along the handle's parent
/// rectangle (the fill's parent without a handle). The fill rectangle stretches from the start to the
/// value (a filled image gets the fraction as its fill amount instead); the handle sits at the value.
/// Changes raise `onValueChanged` with the new value (a float).
class Slider final : public Selectable, public IDragHandler, public ILayoutController {
public:
    static void Register();

    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;
    SliderDirection direction = SliderDirection::LeftToRight;
    float minValue = 0.0f;
    float maxValue = 1.0f;
    /// Values are rounded to whole numbers.
    bool wholeNumbers = false;
    EventList onValueChanged;

    float GetValue() const;
    /// Clamped to the range (and rounded with whole numbers); raises `onValueChanged` on a change.
    void SetValue(float newValue);
    void SetValueWithoutNotify(float newValue);
    /// The value as a fraction of the range (0 when the range is empty).
    float GetNormalizedValue() const;
    void SetNormalizedValue(float fraction);

    /// Places the fill and the handle for the current value.
    void UpdateVisuals();

    void OnPointerDown(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void SetLayout() override;

protected:
    void OnEnable() override;

private:
    void Set(float newValue, bool notify);
    float ClampValue(float input) const;
    int Axis() const;
    bool Reversed() const;
    RectTransform* ClickRect() const;
    void UpdateDrag(const PointerEventData& eventData);

    float value = 0.0f;
    /// Where the handle was grabbed, relative to its pivot.
    Vector2 offset{0.0f, 0.0f};
};

} // namespace engine
