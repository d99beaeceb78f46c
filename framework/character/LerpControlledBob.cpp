/*
 * Runs a rise and a fall as one coroutine that writes the offset once per frame for others to
 * read.
 */
#include "framework/character/LerpControlledBob.h"

#include "engine/core/Math.h"
#include "engine/core/Time.h"
#include "engine/data/Reflection.h"

#include <algorithm>

namespace VeltraFPSRuntime {

void LerpControlledBob::Register() {
    engine::TypeBuilder<LerpControlledBob>("LerpControlledBob")
        .Field("bobDuration", &LerpControlledBob::bobDuration)
        .Field("bobAmount", &LerpControlledBob::bobAmount);
}

engine::Routine LerpControlledBob::PlayBobCycle() {
    float time = 0.0f;
    while (time < bobDuration) {
        offset = bobAmount * std::clamp(time / bobDuration, 0.0f, 1.0f);
        time += engine::Time::DeltaTime();
        co_await engine::NextFrame{};
    }
    time = 0.0f;
    while (time < bobDuration) {
        offset = engine::Lerp(bobAmount, 0.0f, time / bobDuration);
        time += engine::Time::DeltaTime();
        co_await engine::NextFrame{};
    }
    // The loop ends before it writes the value for the full duration, so rest is set here. A zero
    // duration skips both loops and runs only this line.
    offset = 0.0f;
}

} // namespace VeltraFPSRuntime
