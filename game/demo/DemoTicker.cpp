/*
 * The ticker counts frames in its update and ticks in a routine that runs beside it, and raises
 * its event once with the tick count. The receiver stores what arrives, so the two can be
 * compared.
 */
#include "game/demo/DemoTicker.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/data/Reflection.h"

#include <fmt/format.h>

void DemoTicker::OnStart() {
    StartRoutine(TickProcessing());
}

void DemoTicker::OnUpdate() {
    ++frames;
}

engine::Routine DemoTicker::TickProcessing() {
    // Ticks keep counting after the event has been raised.
    while (true) {
        co_await engine::WaitForSeconds{interval};
        ++ticks;
        // With the defaults the third tick comes about 1.5 s after the start and the event carries
        // 3.
        if (!reached && ticks >= ticksToReach) {
            // Set before the event is raised, so later ticks do not raise it again.
            reached = true;
            engine::Log::Info(fmt::format("{}: {} ticks reached", GetSceneObject().GetName(), ticks));
            onTicksReached.Invoke(engine::Value(ticks));
        }
    }
}

void DemoTicker::Register() {
    engine::TypeBuilder<DemoTicker>("DemoTicker")
        .Base<engine::Component>()
        .Field("interval", &DemoTicker::interval)
        .Field("ticksToReach", &DemoTicker::ticksToReach)
        .Field("ticks", &DemoTicker::ticks)
        .Field("frames", &DemoTicker::frames)
        .Field("reached", &DemoTicker::reached)
        .Field("onTicksReached", &DemoTicker::onTicksReached);
}

// Keeps the last value and the number of calls, so a repeated delivery shows.
void DemoReceiver::Receive(int value) {
    received = value;
    ++calls;
}

void DemoReceiver::Register() {
    engine::TypeBuilder<DemoReceiver>("DemoReceiver")
        .Base<engine::Component>()
        .Field("received", &DemoReceiver::received)
        .Field("calls", &DemoReceiver::calls)
        .Operation("Receive", &DemoReceiver::Receive);
}
