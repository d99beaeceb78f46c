/*
 * Keeps a value and a handle size, both fractions from 0 to 1, and shows them purely by moving the
 * handle's anchors within its parent. A press beside the handle pages the value, while a drag
 * converts the pointer's place in the parent back into a value. Both end in Set, which stores,
 * redraws and notifies. Beginning a drag must come before dragging, because it records the grab
 * offset that each drag step subtracts.
 */
#include "engine/ui/Scrollbar.h"

#include "engine/data/Reflection.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

#include <algorithm>

#include <cmath>

namespace engine {

void Scrollbar::Register() {
    // The SliderDirection enum behind the direction field is registered by Slider::Register, not
    // here.
    TypeBuilder<Scrollbar>("Scrollbar")
        .Base<Selectable>()
        .Field("handleRect", &Scrollbar::handleRect)
        .Field("direction", &Scrollbar::direction)
        .Field("value", &Scrollbar::value)
        .Field("size", &Scrollbar::size)
        .Field("numberOfSteps", &Scrollbar::numberOfSteps)
        .Field("onValueChanged", &Scrollbar::onValueChanged)
        .Operation("SetValue", &Scrollbar::SetValue)
        .Operation("SetSize", &Scrollbar::SetSize);
}

void Scrollbar::OnEnable() {
    Selectable::OnEnable();
    // The starting members may not have passed through the setters, so their range is enforced
    // here, without raising an event.
    value = std::clamp(value, 0.0f, 1.0f);
    size = std::clamp(size, 0.0f, 1.0f);
    UpdateVisuals();
}

int Scrollbar::Axis() const {
    return direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft ? 0 : 1;
}

bool Scrollbar::Reversed() const {
    return direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
}

float Scrollbar::GetValue() const {
    // With 5 steps there are 4 intervals: 0.3 becomes round(1.2) / 4 = 0.25. The guard also keeps
    // a step count of 1 from dividing by zero.
    if (numberOfSteps > 1) {
        const float steps = static_cast<float>(numberOfSteps - 1);
        return std::round(value * steps) / steps;
    }
    return value;
}

void Scrollbar::SetValue(float newValue) {
    Set(newValue, true);
}

void Scrollbar::SetValueWithoutNotify(float newValue) {
    Set(newValue, false);
}

void Scrollbar::Set(float newValue, bool notify) {
    const float before = GetValue();
    value = std::clamp(newValue, 0.0f, 1.0f);
    // Compares snapped values, so movement within one step neither redraws nor notifies, although
    // the raw value has already been stored. With 5 steps, going from 0.3 to 0.35 stays at 0.25.
    if (GetValue() == before) {
        return;
    }
    UpdateVisuals();
    if (notify) {
        onValueChanged.Invoke(Value(GetValue()));
    }
}

void Scrollbar::SetSize(float newSize) {
    size = std::clamp(newSize, 0.0f, 1.0f);
    UpdateVisuals();
}

void Scrollbar::UpdateVisuals() {
    RectTransform* handle = handleRect.Get();
    if (handle == nullptr) {
        return;
    }
    const int axis = Axis();
    // The value spans only the room the handle leaves free. Size 0.2 and value 0.25 give a
    // movement of 0.2, so the anchors run from 0.2 to 0.4, or from 0.6 to 0.8 when reversed.
    const float movement = std::clamp(GetValue(), 0.0f, 1.0f) * (1.0f - size);
    Vector2 low{0.0f, 0.0f};
    Vector2 high{1.0f, 1.0f};
    if (Reversed()) {
        low[axis] = 1.0f - movement - size;
        high[axis] = 1.0f - movement;
    } else {
        low[axis] = movement;
        high[axis] = movement + size;
    }
    handle->anchorMin = low;
    handle->anchorMax = high;
}

void Scrollbar::SetLayout() {
    UpdateVisuals();
}

RectTransform* Scrollbar::ContainerRect() const {
    const RectTransform* handle = handleRect.Get();
    return handle != nullptr ? handle->GetParentRect() : nullptr;
}

void Scrollbar::OnPointerDown(PointerEventData& eventData) {
    if (!IsInteractable()) {
        return;
    }
    Selectable::OnPointerDown(eventData);
    const RectTransform* handle = handleRect.Get();
    if (handle == nullptr || RectTransformUtility::RectangleContainsScreenPoint(*handle, eventData.position,
                                                                                eventData.enterEventCamera)) {
        return;
    }
    Vector2 local{0.0f, 0.0f};
    if (RectTransformUtility::ScreenPointToLocalPointInRectangle(*handle, eventData.position,
                                                                 eventData.pressEventCamera, local)) {
        // One page towards the pointer.
        const float towards = local[Axis()] < 0.0f ? -size : size;
        // The sign is taken relative to the handle's pivot, then flipped for reversed directions,
        // where a higher coordinate means a lower value. With size 0.2, a press above the pivot
        // takes 0.5 to 0.7, or to 0.3 when reversed. Set clamps any overshoot.
        SetValue(GetValue() + (Reversed() ? -towards : towards));
    }
}

void Scrollbar::OnBeginDrag(PointerEventData& eventData) {
    // Clearing first means a drag that did not start on the handle centres it on the pointer
    // instead of reusing an earlier grab offset.
    offset = Vector2{0.0f, 0.0f};
    const RectTransform* handle = handleRect.Get();
    if (!IsInteractable() || handle == nullptr) {
        return;
    }
    // Uses the position of the press, since the pointer may have moved by the time the drag
    // begins.
    const Vector2 pressed = eventData.pointerPressRaycast.screenPosition;
    Vector2 local{0.0f, 0.0f};
    if (RectTransformUtility::RectangleContainsScreenPoint(*handle, pressed, eventData.pressEventCamera) &&
        RectTransformUtility::ScreenPointToLocalPointInRectangle(*handle, pressed, eventData.pressEventCamera,
                                                                 local)) {
        offset = local - handle->GetRect().Center();
    }
}

void Scrollbar::OnDrag(PointerEventData& eventData) {
    RectTransform* container = ContainerRect();
    const RectTransform* handle = handleRect.Get();
    if (!IsInteractable() || container == nullptr || handle == nullptr) {
        return;
    }
    Vector2 local{0.0f, 0.0f};
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(*container, eventData.position,
                                                                  eventData.pressEventCamera, local)) {
        return;
    }
    const Rect area = container->GetRect();
    const int axis = Axis();
    // Where the handle's lower corner would go, relative to the container's lower corner.
    const Vector2 handleCentre = local - offset - area.Min();
    // The handle's extent from its anchors (without its size delta) is what the value places.
    const Vector2 handleCorner = handleCentre - (handle->GetRect().Size() - handle->sizeDelta) * 0.5f;
    // In a container 200 long with size 0.2, the handle spans 40 and can travel 160. A wanted
    // centre at 100 puts its lower corner at 80, giving 0.5. A size of 1 leaves no travel, so the
    // drag stops before dividing by zero.
    const float remaining = area.Size()[axis] * (1.0f - size);
    if (remaining <= 0.0f) {
        return;
    }
    const float fraction = std::clamp(handleCorner[axis] / remaining, 0.0f, 1.0f);
    SetValue(Reversed() ? 1.0f - fraction : fraction);
}

} // namespace engine
