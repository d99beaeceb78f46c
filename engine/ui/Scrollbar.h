#pragma once

#include "engine/data/EventList.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"

namespace engine {

class RectTransform;

/// A handle covering `GetSize()` of its parent rectangle, placed along it by the value (0 to 1). Dragging
/// the handle moves it; pressing beside it moves it one handle size towards the pointer. Changes raise
/// `onValueChanged` with the new value (a float).
class Scrollbar final : public Selectable,
                        public IBeginDragHandler,
                        public IDragHandler,
                        public ILayoutController {
public:
    static void Register();

    Ref<RectTransform> handleRect;
    SliderDirection direction = SliderDirection::LeftToRight;
    /// More than 1 snaps the value to that many evenly spaced positions.
    int numberOfSteps = 0;
    EventList onValueChanged;

    /// 0 to 1, snapped to the steps.
    float GetValue() const;
    void SetValue(float newValue);
    void SetValueWithoutNotify(float newValue);

    /// The handle's share of the parent rectangle, 0 to 1.
    float GetSize() const { return size; }

    void SetSize(float newSize);

    /// Places the handle for the current value and size.
    void UpdateVisuals();

    void OnPointerDown(PointerEventData& eventData) override;
    void OnBeginDrag(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void SetLayout() override;

protected:
    void OnEnable() override;

private:
    void Set(float newValue, bool notify);
    int Axis() const;
    bool Reversed() const;
    RectTransform* ContainerRect() const;

    float value = 0.0f;
    float size = 0.2f;
    Vector2 offset{0.0f, 0.0f};
};

} // namespace engine
