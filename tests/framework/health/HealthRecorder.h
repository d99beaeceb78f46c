#pragma once

#include "framework/health/ObjectHealth.h"

#include <fmt/format.h>

#include <string>
#include <vector>

namespace VeltraFPSRuntime::test {

/// Writes what a health reports, in order: "damage 30", "dead", "wake up", "before wake up",
/// "timer 2.00". Subscribes after the health's own steps, as other components do.
class HealthRecorder {
public:
    explicit HealthRecorder(ObjectHealth& health) {
        health.OnTakeDamageCallback().Add(
            [this](int amount) { events.push_back(fmt::format("damage {}", amount)); });
        health.OnDeadCallback().Add([this] { events.push_back("dead"); });
        health.OnWakeUpCallback().Add([this] { events.push_back("wake up"); });
        health.OnBeforeWakeUpCallback().Add([this] { events.push_back("before wake up"); });
        health.OnWakeUpTimerCallback().Add([this](float remaining) { timers.push_back(remaining); });
    }

    int Count(const std::string& event) const {
        int count = 0;
        for (const std::string& seen : events) {
            count += seen == event ? 1 : 0;
        }
        return count;
    }

    std::vector<std::string> events;
    std::vector<float> timers;
};

} // namespace VeltraFPSRuntime::test
