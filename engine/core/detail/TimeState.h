/*
 * Plain time values with usable defaults, handed out by reference through Clock() so that a caller
 * can change them in place.
 */
#pragma once

namespace engine::detail {

struct TimeState {
    double time = 0.0;
    double fixedTime = 0.0;
    double unscaledTime = 0.0;
    double realtime = 0.0;
    float deltaTime = 0.0f;
    float unscaledDeltaTime = 0.0f;
    float fixedDeltaTime = 0.02f;
    float timeScale = 1.0f;
    float maximumDeltaTime = 1.0f / 3.0f;
    long long frameCount = 0;
    bool inFixedStep = false;
};

TimeState& Clock();

} // namespace engine::detail
