#pragma once

#include "engine/core/Math.h"
#include "engine/ui/PointerEventData.h"

#include <map>
#include <vector>

namespace engine::detail {

/// The pointer state machine behind the event system: queued device events, per-pointer data, and the
/// handler calls they cause.
class PointerDispatcher {
public:
    static PointerDispatcher& Get();

    /// Forgets queued events and pointers (a new interface system).
    void Reset();
    void Queue(int pointerId, PointerPhase phase, Vector2 position);
    /// Dispatches what was queued, then refreshes the hover of pointers that did not move.
    void Dispatch(int dragThreshold);
    const PointerEventData* Find(int pointerId) const;

private:
    struct QueuedEvent {
        int pointerId = 0;
        PointerPhase phase = PointerPhase::Began;
        Vector2 position{0.0f, 0.0f};
    };

    struct PointerState {
        PointerEventData data;
        bool pressed = false;
    };

    void Process(const QueuedEvent& event, int dragThreshold);
    void Press(PointerState& state, SceneObject* over);
    void Drag(PointerState& state, int dragThreshold);
    void Release(PointerState& state, SceneObject* over, bool canceled);
    void EnterAndExit(PointerEventData& data, SceneObject* newEnter);

    std::vector<QueuedEvent> queue;
    std::map<int, PointerState> pointers;
};

} // namespace engine::detail
