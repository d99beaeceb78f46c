#pragma once

#include "engine/data/EventList.h"

namespace VeltraFPSRuntime::AI {

/// Designer events raised when a patrol reaches one of its points.
class DestinationEvent {
public:
    /// Bit flags: when in the visit of a point the event is raised.
    enum class InvokeTime : int { Disabled = 0, OnComplete = 1, OnReadched = 2, Both = -1 };

    int GetIndex() const { return index; }

    void SetIndex(int value) { index = value; }

    /// Seconds the patrol waits at the point between the reach and the completion.
    float GetDelay() const { return delay; }

    void SetDelay(float value) { delay = value; }

    InvokeTime GetEventInvoke() const { return invokeTime; }

    void SetEventInvoke(InvokeTime value) { invokeTime = value; }

    engine::EventList& GetEventCallback() { return eventCallback; }

    void SetEventCallback(engine::EventList value) { eventCallback = std::move(value); }

    /// Raises the event list when every bit of `moment` is set in this record's invoke time.
    void InvokeEvent(InvokeTime moment) const;

    static void Register();

private:
    int index = 0;
    float delay = 0.0f;
    InvokeTime invokeTime = InvokeTime::Disabled;
    engine::EventList eventCallback;
};

} // namespace VeltraFPSRuntime::AI
