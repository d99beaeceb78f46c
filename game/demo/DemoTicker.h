#pragma once

#include "engine/core/Component.h"
#include "engine/data/EventList.h"

/// Shows the frame loop at work: counts frames, runs a routine that ticks every `interval` seconds,
/// and raises `onTicksReached` (bound in the scene) once `ticksToReach` ticks have passed.
class DemoTicker final : public engine::Component {
public:
    int Ticks() const { return ticks; }

    static void Register();

protected:
    void OnStart() override;
    void OnUpdate() override;

private:
    engine::Routine TickProcessing();

    float interval = 0.5f;
    int ticksToReach = 3;
    int ticks = 0;
    int frames = 0;
    bool reached = false;
    engine::EventList onTicksReached;
};

/// The other end of the demo binding: records what the event list delivered.
class DemoReceiver final : public engine::Component {
public:
    void Receive(int value);

    static void Register();

private:
    int received = 0;
    int calls = 0;
};
