#pragma once

#include "framework/health/detail/HashCombine.h"

#include <cstddef>
#include <functional>

namespace VeltraFPSRuntime {

/// How a character heals after a hit: `delay` seconds after the last hit, then `value` health every
/// `rate` seconds until it is full.
class RegenerationProperties {
public:
    RegenerationProperties() = default;

    RegenerationProperties(float rateSeconds, int healthPerStep, float delaySeconds)
        : rate(rateSeconds), value(healthPerStep), delay(delaySeconds) {}

    /// Seconds between steps.
    float GetRate() const { return rate; }

    void SetRate(float seconds) { rate = seconds; }

    /// Health per step.
    int GetValue() const { return value; }

    void SetValue(int healthPerStep) { value = healthPerStep; }

    /// Seconds before the first step.
    float GetDelay() const { return delay; }

    void SetDelay(float seconds) { delay = seconds; }

    friend bool operator==(const RegenerationProperties&, const RegenerationProperties&) = default;

    /// (0, 0, 0).
    static const RegenerationProperties none;

    static void Register();

private:
    float rate = 0.0f;
    int value = 0;
    float delay = 0.0f;
};

inline const RegenerationProperties RegenerationProperties::none{0.0f, 0, 0.0f};

} // namespace VeltraFPSRuntime

template <> struct std::hash<VeltraFPSRuntime::RegenerationProperties> {
    std::size_t operator()(const VeltraFPSRuntime::RegenerationProperties& properties) const noexcept {
        std::size_t seed = 0;
        VeltraFPSRuntime::detail::HashCombine(seed, properties.GetRate());
        VeltraFPSRuntime::detail::HashCombine(seed, properties.GetValue());
        VeltraFPSRuntime::detail::HashCombine(seed, properties.GetDelay());
        return seed;
    }
};
