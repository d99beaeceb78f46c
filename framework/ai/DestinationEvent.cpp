/*
 * Decides by bit flags whether a patrol point's events are raised at a given moment, and registers
 * the record's stored fields.
 */
#include "framework/ai/DestinationEvent.h"

#include "engine/data/Reflection.h"

namespace VeltraFPSRuntime::AI {

void DestinationEvent::InvokeEvent(InvokeTime moment) const {
    const int wanted = static_cast<int>(moment);
    // Both is -1, with all bits set, so OnReadched gives 2 & -1 = 2 and passes. A record set to
    // OnComplete gives 2 & 1 = 0 and stays silent.
    if ((wanted & static_cast<int>(invokeTime)) == wanted) {
        eventCallback.Invoke();
    }
}

void DestinationEvent::Register() {
    engine::EnumBuilder<InvokeTime>("DestinationEvent.InvokeTime")
        .Value("Disabled", InvokeTime::Disabled)
        .Value("OnComplete", InvokeTime::OnComplete)
        .Value("OnReadched", InvokeTime::OnReadched)
        .Value("Both", InvokeTime::Both);
    engine::TypeBuilder<DestinationEvent>("DestinationEvent")
        .Field("index", &DestinationEvent::index)
        .Field("delay", &DestinationEvent::delay)
        .Field("invokeTime", &DestinationEvent::invokeTime)
        .Field("eventCallback", &DestinationEvent::eventCallback);
}

} // namespace VeltraFPSRuntime::AI
