/*
 * Answers time queries from one shared clock state, created on first use and reached through
 * Clock(). Scaled delta and elapsed time switch to the fixed-step values while inFixedStep is set,
 * so the same calls serve both kinds of hook; unscaled and real time ignore that flag. The setters
 * clamp their input before storing it.
 */
#include "engine/core/Time.h"

#include "engine/core/detail/TimeState.h"

#include <algorithm>

namespace engine {

namespace detail {
TimeState& Clock() {
    static TimeState state;
    return state;
}
} // namespace detail

namespace Time {

using detail::Clock;

float DeltaTime() {
    return Clock().inFixedStep ? Clock().fixedDeltaTime : Clock().deltaTime;
}

float UnscaledDeltaTime() {
    return Clock().unscaledDeltaTime;
}

float TimeSinceStart() {
    // Float loses precision as time grows: near 100000 seconds neighbouring values lie about 0.008
    // apart. PreciseTime() avoids this.
    return static_cast<float>(Clock().inFixedStep ? Clock().fixedTime : Clock().time);
}

double PreciseTime() {
    return Clock().inFixedStep ? Clock().fixedTime : Clock().time;
}

float UnscaledTime() {
    return static_cast<float>(Clock().unscaledTime);
}

double RealtimeSinceStartup() {
    return Clock().realtime;
}

float FixedDeltaTime() {
    return Clock().fixedDeltaTime;
}

void SetFixedDeltaTime(float seconds) {
    Clock().fixedDeltaTime = std::max(0.0001f, seconds);
}

float TimeScale() {
    return Clock().timeScale;
}

void SetTimeScale(float scale) {
    Clock().timeScale = std::max(0.0f, scale);
}

float MaximumDeltaTime() {
    return Clock().maximumDeltaTime;
}

void SetMaximumDeltaTime(float seconds) {
    Clock().maximumDeltaTime = std::max(0.0001f, seconds);
}

long long FrameCount() {
    return Clock().frameCount;
}

bool InFixedStep() {
    return Clock().inFixedStep;
}

} // namespace Time
} // namespace engine
