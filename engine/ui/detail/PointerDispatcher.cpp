/*
 * Turns queued pointer events into down, up, click, drag, enter and exit calls on scene objects.
 * Queue only stores; Dispatch takes the batch in order, and Process updates the pointer's data,
 * finds the object under it and goes on to Press, Drag or Release. The data is kept per pointer id
 * between frames, because drag distance, hover changes and multiple clicks are judged against
 * earlier events. A touch's entry ends with the touch, while the mouse's entry stays.
 */
#include "engine/ui/detail/PointerDispatcher.h"

#include "engine/core/Time.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/ExecuteEvents.h"

#include <algorithm>

#include <set>

namespace engine::detail {
namespace {

/// Presses on the same object closer together than this count as one more click.
constexpr float kMultiClickSeconds = 0.3f;

SceneObject* Parent(SceneObject* object) {
    Transform* parent = object->GetTransform().GetParent();
    return parent != nullptr ? &parent->GetSceneObject() : nullptr;
}

// Nearest object that is an ancestor of both, where an object counts as its own ancestor. For two
// buttons under one panel it is the panel; for a panel and its own button it is the panel too.
// Null for separate hierarchies, which makes EnterAndExit walk up to both roots.
SceneObject* CommonRoot(SceneObject* a, SceneObject* b) {
    if (a == nullptr || b == nullptr) {
        return nullptr;
    }
    for (SceneObject* first = a; first != nullptr; first = Parent(first)) {
        for (SceneObject* second = b; second != nullptr; second = Parent(second)) {
            if (first == second) {
                return first;
            }
        }
    }
    return nullptr;
}

// Relies on the order of RaycastAll: the front entry is the one that receives the events. With no
// hit the result is a default one.
RaycastResult FirstHit(Vector2 position) {
    const std::vector<RaycastResult> hits = EventSystem::RaycastAll(position);
    return hits.empty() ? RaycastResult{} : hits.front();
}

} // namespace

PointerDispatcher& PointerDispatcher::Get() {
    static PointerDispatcher dispatcher;
    return dispatcher;
}

void PointerDispatcher::Reset() {
    queue.clear();
    pointers.clear();
}

void PointerDispatcher::Queue(int pointerId, PointerPhase phase, Vector2 position) {
    queue.push_back({pointerId, phase, position});
}

// Null for an unknown id. The result points into the map: adding other pointers leaves it valid,
// but it dangles once that touch ends or Reset runs, so it should not be stored.
const PointerEventData* PointerDispatcher::Find(int pointerId) const {
    const auto found = pointers.find(pointerId);
    return found != pointers.end() ? &found->second.data : nullptr;
}

void PointerDispatcher::Dispatch(int dragThreshold) {
    // Handlers may feed more events; those wait for the next frame.
    std::vector<QueuedEvent> events;
    events.swap(queue);
    // Ids that had an event of whatever phase, even a stationary one; Process has already
    // refreshed their hover, so the second loop leaves them out.
    std::set<int> moved;
    for (const QueuedEvent& event : events) {
        Process(event, dragThreshold);
        moved.insert(event.pointerId);
    }
    // The interface may have changed under a pointer that stayed still.
    for (auto& [id, state] : pointers) {
        if (moved.contains(id)) {
            continue;
        }
        // Otherwise the last movement would still be reported for a pointer that now rests.
        state.data.delta = Vector2{0.0f, 0.0f};
        state.data.pointerCurrentRaycast = FirstHit(state.data.position);
        EnterAndExit(state.data, state.data.pointerCurrentRaycast.gameObject.Get());
    }
}

void PointerDispatcher::Process(const QueuedEvent& event, int dragThreshold) {
    auto [entry, created] = pointers.try_emplace(event.pointerId);
    PointerState& state = entry->second;
    PointerEventData& data = state.data;
    if (created) {
        data.pointerId = event.pointerId;
        // A new pointer starts at the event's own position, so its first delta is zero and not the
        // distance from a default position.
        data.position = event.position;
    }
    // Must come before the position is overwritten, as it needs the previous one.
    data.delta = event.phase == PointerPhase::Began ? Vector2{0.0f, 0.0f} : event.position - data.position;
    data.position = event.position;
    // Every phase needs a fresh hit: Press copies it, and Release compares it with the pressed
    // object.
    data.pointerCurrentRaycast = FirstHit(event.position);
    SceneObject* over = data.pointerCurrentRaycast.gameObject.Get();

    switch (event.phase) {
    case PointerPhase::Began:
        if (state.pressed) {
            // A press without its release: end the old one quietly first.
            Release(state, over, true);
        }
        Press(state, over);
        return;
    case PointerPhase::Moved:
    case PointerPhase::Stationary:
        // Hover is updated before dragging, so drag handlers already see the object now under the
        // pointer.
        EnterAndExit(data, over);
        if (state.pressed) {
            Drag(state, dragThreshold);
        }
        return;
    case PointerPhase::Ended:
    case PointerPhase::Canceled:
        if (state.pressed) {
            Release(state, over, event.phase == PointerPhase::Canceled);
        }
        if (event.pointerId == kMousePointerId) {
            // The mouse stays and keeps hovering.
            EnterAndExit(data, over);
        } else {
            // A finger that has lifted hovers over nothing, so everything it had entered gets its
            // exit first. The erase then invalidates `state` and `data`, and neither may be used
            // after it.
            EnterAndExit(data, nullptr);
            pointers.erase(event.pointerId);
        }
        return;
    }
}

void PointerDispatcher::Press(PointerState& state, SceneObject* over) {
    PointerEventData& data = state.data;
    // These are set before a handler runs, so pointer-down handlers see the new press. The click
    // count and the press and drag targets are filled in only after those handlers return.
    data.eligibleForClick = true;
    data.delta = Vector2{0.0f, 0.0f};
    data.dragging = false;
    data.useDragThreshold = true;
    data.used = false;
    data.pressPosition = data.position;
    data.pointerPressRaycast = data.pointerCurrentRaycast;
    state.pressed = true;
    EnterAndExit(data, over);

    SceneObject* pressed = ExecuteEvents::ExecuteHierarchy<IPointerDownHandler>(
        over, "pointer down", [&data](IPointerDownHandler& handler) { handler.OnPointerDown(data); });
    // With no taker for pointer down, the click handler counts as pressed; without this, Release
    // could not match it and the object would get no click.
    if (pressed == nullptr) {
        pressed = ExecuteEvents::GetEventHandler<IPointerClickHandler>(over);
    }
    const float now = Time::UnscaledTime();
    // `clickTime` holds the time of the previous press, so the gap is measured from press to
    // press. Presses on one object at 1.0, 1.2 and 1.4 s, each released in between, count 1, 2 and
    // 3; another at 1.8 s starts again at 1.
    if (pressed != nullptr && data.lastPress == pressed && now - data.clickTime < kMultiClickSeconds) {
        ++data.clickCount;
    } else {
        data.clickCount = 1;
    }
    data.clickTime = now;
    data.pointerPress = pressed;
    data.rawPointerPress = over;
    // Looked up separately from the pressed object, so the two may differ, as with a button inside
    // a list that can be dragged.
    data.pointerDrag = ExecuteEvents::GetEventHandler<IDragHandler>(over);
}

void PointerDispatcher::Drag(PointerState& state, int dragThreshold) {
    PointerEventData& data = state.data;
    SceneObject* target = data.pointerDrag.Get();
    if (target == nullptr || !data.IsPointerMoving()) {
        return;
    }
    if (!data.dragging) {
        const Vector2 travel = data.position - data.pressPosition;
        const float threshold = static_cast<float>(std::max(dragThreshold, 0));
        // Squares are compared, so no root is needed: with a threshold of 10, a travel of (6, 8)
        // gives 100 >= 100 and starts the drag. The clamp above matters because a negative
        // threshold would become positive when squared.
        if (!data.useDragThreshold || glm::dot(travel, travel) >= threshold * threshold) {
            ExecuteEvents::Execute<IBeginDragHandler>(
                target, "begin drag", [&data](IBeginDragHandler& handler) { handler.OnBeginDrag(data); });
            // Set after the begin handler, and the same event then goes on to the first OnDrag.
            data.dragging = true;
        }
    }
    if (!data.dragging) {
        return;
    }
    if (data.pointerPress.Get() != target) {
        // A drag on another object than the one pressed ends that press without a click.
        ExecuteEvents::Execute<IPointerUpHandler>(
            data.pointerPress.Get(), "pointer up",
            [&data](IPointerUpHandler& handler) { handler.OnPointerUp(data); });
        data.eligibleForClick = false;
        data.pointerPress = nullptr;
        data.rawPointerPress = nullptr;
    }
    ExecuteEvents::Execute<IDragHandler>(target, "drag",
                                         [&data](IDragHandler& handler) { handler.OnDrag(data); });
}

// Ends a press in a fixed order: pointer up, then click, then end drag. The targets are cleared
// only after these calls, so the handlers can still read them.
void PointerDispatcher::Release(PointerState& state, SceneObject* over, bool canceled) {
    PointerEventData& data = state.data;
    SceneObject* pressed = data.pointerPress.Get();
    ExecuteEvents::Execute<IPointerUpHandler>(
        pressed, "pointer up", [&data](IPointerUpHandler& handler) { handler.OnPointerUp(data); });
    SceneObject* clickTarget = ExecuteEvents::GetEventHandler<IPointerClickHandler>(over);
    // Releasing over another object gives pointer up but no click, and so does a cancel. An object
    // that is itself the drag target stays eligible, so it can get a click as well as the end of
    // the drag.
    if (!canceled && pressed != nullptr && pressed == clickTarget && data.eligibleForClick) {
        ExecuteEvents::Execute<IPointerClickHandler>(
            pressed, "pointer click",
            [&data](IPointerClickHandler& handler) { handler.OnPointerClick(data); });
    }
    if (data.dragging) {
        ExecuteEvents::Execute<IEndDragHandler>(
            data.pointerDrag.Get(), "end drag",
            [&data](IEndDragHandler& handler) { handler.OnEndDrag(data); });
    }
    // Null when a drag took over the press, so the next press counts as a first click.
    data.lastPress = pressed;
    data.eligibleForClick = false;
    data.pointerPress = nullptr;
    data.rawPointerPress = nullptr;
    data.pointerDrag = nullptr;
    data.dragging = false;
    state.pressed = false;
}

// Moves the hover to `newEnter`, calling exit and enter only for the objects whose state changes.
// `hovered` holds the objects entered and not yet left.
void PointerDispatcher::EnterAndExit(PointerEventData& data, SceneObject* newEnter) {
    SceneObject* oldEnter = data.pointerEnter.Get();
    // Taken when the pointer leaves everything, or when the old object no longer resolves and its
    // parents cannot be walked; the recorded list then tells who is owed an exit. It is copied and
    // cleared first, so handlers cannot disturb the loop.
    if (newEnter == nullptr || oldEnter == nullptr) {
        const std::vector<Ref<SceneObject>> hovered = data.hovered;
        data.hovered.clear();
        for (const Ref<SceneObject>& object : hovered) {
            ExecuteEvents::Execute<IPointerExitHandler>(
                object.Get(), "pointer exit",
                [&data](IPointerExitHandler& handler) { handler.OnPointerExit(data); });
        }
        data.pointerEnter = nullptr;
        if (newEnter == nullptr) {
            return;
        }
        oldEnter = nullptr;
    }
    if (oldEnter == newEnter) {
        return;
    }
    SceneObject* commonRoot = CommonRoot(oldEnter, newEnter);
    // Exits run from the old object upwards and stop below the common root, which the pointer has
    // not left.
    for (SceneObject* object = oldEnter; object != nullptr && object != commonRoot; object = Parent(object)) {
        ExecuteEvents::Execute<IPointerExitHandler>(
            object, "pointer exit", [&data](IPointerExitHandler& handler) { handler.OnPointerExit(data); });
        std::erase_if(data.hovered, [object](const Ref<SceneObject>& entry) { return entry == object; });
    }
    // Set between the two walks: exit handlers still see the old object, enter handlers the new
    // one.
    data.pointerEnter = newEnter;
    for (SceneObject* object = newEnter; object != nullptr && object != commonRoot; object = Parent(object)) {
        ExecuteEvents::Execute<IPointerEnterHandler>(
            object, "pointer enter",
            [&data](IPointerEnterHandler& handler) { handler.OnPointerEnter(data); });
        data.hovered.push_back(object);
    }
}

} // namespace engine::detail
