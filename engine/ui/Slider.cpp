/*
 * Maps a value in a configurable range to a fraction that positions the fill and handle, and maps
 * pointer positions back the other way. Presses and drags go through UpdateDrag to
 * SetNormalizedValue and on to Set, the one place that stores a changed value, redraws and
 * notifies. The press handler sets the grab offset that later drag steps rely on.
 */
#include "engine/ui/Slider.h"

#include "engine/core/Transform.h"
#include "engine/data/Reflection.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

#include <algorithm>

#include <cmath>

namespace engine {

void Slider::Register() {
    EnumBuilder<SliderDirection>("SliderDirection")
        .Value("LeftToRight", SliderDirection::LeftToRight)
        .Value("RightToLeft", SliderDirection::RightToLeft)
        .Value("BottomToTop", SliderDirection::BottomToTop)
        .Value("TopToBottom", SliderDirection::TopToBottom);
    TypeBuilder<Slider>("Slider")
        .Base<Selectable>()
        .Field("fillRect", &Slider::fillRect)
        .Field("handleRect", &Slider::handleRect)
        .Field("direction", &Slider::direction)
        .Field("minValue", &Slider::minValue)
        .Field("maxValue", &Slider::maxValue)
        .Field("wholeNumbers", &Slider::wholeNumbers)
        .Field("value", &Slider::value)
        .Field("onValueChanged", &Slider::onValueChanged)
        .Operation("SetValue", &Slider::SetValue);
}

void Slider::OnEnable() {
    Selectable::OnEnable();
    // Brings the starting value into range without raising an event; the visuals are then placed
    // from the corrected value.
    value = ClampValue(value);
    UpdateVisuals();
}

int Slider::Axis() const {
    return direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft ? 0 : 1;
}

bool Slider::Reversed() const {
    return direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
}

float Slider::ClampValue(float input) const {
    // Like a plain clamp, but defined when the bounds are crossed.
    float result = input < minValue ? minValue : (input > maxValue ? maxValue : input);
    // Rounds halves away from zero, so 2.5 becomes 3.
    if (wholeNumbers) {
        result = std::round(result);
    }
    return result;
}

float Slider::GetValue() const {
    return wholeNumbers ? std::round(value) : value;
}

void Slider::SetValue(float newValue) {
    Set(newValue, true);
}

void Slider::SetValueWithoutNotify(float newValue) {
    Set(newValue, false);
}

void Slider::Set(float newValue, bool notify) {
    const float clamped = ClampValue(newValue);
    // Stopping on an unchanged value also lets a listener set the same value again without endless
    // recursion.
    if (clamped == value) {
        return;
    }
    // Stored before the visuals and listeners run, so both read the new value.
    value = clamped;
    UpdateVisuals();
    if (notify) {
        onValueChanged.Invoke(Value(value));
    }
}

float Slider::GetNormalizedValue() const {
    // An empty range would divide by zero. Otherwise, a value of 15 between 10 and 30 gives 0.25.
    if (std::abs(maxValue - minValue) < 1e-6f) {
        return 0.0f;
    }
    return std::clamp((GetValue() - minValue) / (maxValue - minValue), 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float fraction) {
    SetValue(minValue + (maxValue - minValue) * std::clamp(fraction, 0.0f, 1.0f));
}

void Slider::UpdateVisuals() {
    const int axis = Axis();
    const float fraction = GetNormalizedValue();
    if (RectTransform* fill = fillRect.Get()) {
        Vector2 low{0.0f, 0.0f};
        Vector2 high{1.0f, 1.0f};
        Image* image = fill->GetComponent<Image>();
        // A filled image keeps its rectangle stretched over the whole parent and shows the
        // fraction through its fill amount; the direction is not consulted here. Other fills move
        // one anchor: at 0.25 the upper one goes to 0.25, or the lower one to 0.75 when reversed.
        if (image != nullptr && image->type == ImageType::Filled) {
            image->fillAmount = fraction;
        } else if (Reversed()) {
            low[axis] = 1.0f - fraction;
        } else {
            high[axis] = fraction;
        }
        fill->anchorMin = low;
        fill->anchorMax = high;
    }
    if (RectTransform* handle = handleRect.Get()) {
        Vector2 low{0.0f, 0.0f};
        Vector2 high{1.0f, 1.0f};
        // Equal anchors leave no span on this axis, so the handle's length comes from its size
        // delta alone, while across the axis it stretches with the parent.
        low[axis] = high[axis] = Reversed() ? 1.0f - fraction : fraction;
        handle->anchorMin = low;
        handle->anchorMax = high;
    }
}

void Slider::SetLayout() {
    UpdateVisuals();
}

RectTransform* Slider::ClickRect() const {
    // The handle's parent comes first because the handle's anchors are fractions of it, which
    // keeps pointer and handle aligned. The fill's parent also serves when the handle has no
    // parent rectangle.
    if (const RectTransform* handle = handleRect.Get()) {
        if (RectTransform* parent = handle->GetParentRect()) {
            return parent;
        }
    }
    if (const RectTransform* fill = fillRect.Get()) {
        return fill->GetParentRect();
    }
    return nullptr;
}

void Slider::UpdateDrag(const PointerEventData& eventData) {
    RectTransform* area = ClickRect();
    if (area == nullptr) {
        return;
    }
    const Rect rect = area->GetRect();
    const int axis = Axis();
    if (rect.Size()[axis] <= 0.0f) {
        return;
    }
    Vector2 local{0.0f, 0.0f};
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(*area, eventData.position,
                                                                  eventData.pressEventCamera, local)) {
        return;
    }
    // Measures from the area's lower corner, less the grab offset. In an area 200 wide with a
    // centred pivot, the lower corner is at -100, so a local 50 gives 150 and a fraction of 0.75;
    // an offset of 10 lowers that to 0.7.
    const Vector2 fromStart = local - rect.Min() - offset;
    const float fraction = std::clamp(fromStart[axis] / rect.Size()[axis], 0.0f, 1.0f);
    SetNormalizedValue(Reversed() ? 1.0f - fraction : fraction);
}

void Slider::OnPointerDown(PointerEventData& eventData) {
    if (!IsInteractable()) {
        return;
    }
    Selectable::OnPointerDown(eventData);
    // Must be cleared before UpdateDrag, which subtracts it; a press on the bare track then moves
    // the value exactly to the pointer.
    offset = Vector2{0.0f, 0.0f};
    const RectTransform* handle = handleRect.Get();
    Vector2 local{0.0f, 0.0f};
    if (handle != nullptr &&
        RectTransformUtility::RectangleContainsScreenPoint(*handle, eventData.position,
                                                           eventData.enterEventCamera) &&
        RectTransformUtility::ScreenPointToLocalPointInRectangle(*handle, eventData.position,
                                                                 eventData.pressEventCamera, local)) {
        // Grabbing the handle keeps the grab point under the pointer instead of jumping.
        offset = local;
    } else {
        UpdateDrag(eventData);
    }
    // The value follows the pointer from the first pixel.
    eventData.useDragThreshold = false;
}

void Slider::OnDrag(PointerEventData& eventData) {
    // Checked on every step, so turning off interactable in mid-drag freezes the value.
    if (IsInteractable()) {
        UpdateDrag(eventData);
    }
}

} // namespace engine
