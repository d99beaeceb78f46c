#pragma once

namespace engine {

/// Frame time. Game time is scaled by the time scale; inside physics-step hooks DeltaTime() is the
/// fixed step. Headless runs use a fixed frame delta.
namespace Time {
/// Seconds of scaled time this frame (the fixed step inside physics-step hooks), capped by MaximumDeltaTime.
float DeltaTime();
float UnscaledDeltaTime();
/// Scaled seconds since start-up (the fixed-step clock inside physics-step hooks).
float TimeSinceStart();
float UnscaledTime();
/// Real seconds since start-up, also advancing at time scale 0.
double RealtimeSinceStartup();
float FixedDeltaTime();
void SetFixedDeltaTime(float seconds);
float TimeScale();
/// Negative values are clamped to 0.
void SetTimeScale(float scale);
float MaximumDeltaTime();
void SetMaximumDeltaTime(float seconds);
long long FrameCount();
bool InFixedStep();
/// Internal clock in double precision (for schedulers).
double PreciseTime();
} // namespace Time

} // namespace engine
