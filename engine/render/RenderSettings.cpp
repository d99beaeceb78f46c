/*
 * Decides which ambient light and fog settings are in force and computes how dense the fog is at a
 * distance. SceneLighting components add themselves to a shared list when enabled and leave it
 * when disabled, and Current reads the end of that list.
 */
#include "engine/render/RenderSettings.h"

#include "engine/core/Ref.h"
#include "engine/data/Reflection.h"

#include <algorithm>

#include <cmath>
#include <vector>

namespace engine {
namespace {

// Kept in order of enabling, the newest last; when that one leaves, the one before it takes over.
std::vector<Ref<SceneLighting>>& Enabled() {
    static std::vector<Ref<SceneLighting>> enabled;
    return enabled;
}

} // namespace

float EnvironmentSettings::FogAmount(float distance) const {
    if (!fog) {
        return 0.0f;
    }
    // Negative distances count as zero, which keeps the exponential modes from going below zero at
    // a positive density.
    const float d = std::max(0.0f, distance);
    switch (fogMode) {
    case FogMode::Linear: {
        const float span = fogEndDistance - fogStartDistance;
        // With start 0 and end 300, a point at 75 gets 0.25. An empty or reversed range would
        // divide by zero or flip the ramp, so it becomes a hard edge at the end distance.
        if (span <= 0.0f) {
            return d >= fogEndDistance ? 1.0f : 0.0f;
        }
        return std::clamp((d - fogStartDistance) / span, 0.0f, 1.0f);
    }
    case FogMode::Exponential:
        // At density 0.01 and distance 100 this is 1 - e^-1, about 0.63.
        return 1.0f - std::exp(-fogDensity * d);
    case FogMode::ExponentialSquared:
        return 1.0f - std::exp(-(fogDensity * d) * (fogDensity * d));
    }
    return 0.0f;
}

void SceneLighting::OnEnable() {
    Enabled().emplace_back(this);
}

void SceneLighting::OnDisable() {
    // Entries whose component is gone are swept out in the same pass.
    std::erase_if(Enabled(), [this](const Ref<SceneLighting>& entry) { return !entry || entry == this; });
}

void SceneLighting::Register() {
    EnumBuilder<FogMode>("FogMode")
        .Value("Linear", FogMode::Linear)
        .Value("Exponential", FogMode::Exponential)
        .Value("ExponentialSquared", FogMode::ExponentialSquared);
    TypeBuilder<EnvironmentSettings>("EnvironmentSettings")
        .Field("ambientLight", &EnvironmentSettings::ambientLight)
        .Field("fog", &EnvironmentSettings::fog)
        .Field("fogMode", &EnvironmentSettings::fogMode)
        .Field("fogColor", &EnvironmentSettings::fogColor)
        .Field("fogStartDistance", &EnvironmentSettings::fogStartDistance)
        .Field("fogEndDistance", &EnvironmentSettings::fogEndDistance)
        .Field("fogDensity", &EnvironmentSettings::fogDensity);
    TypeBuilder<SceneLighting>("SceneLighting").Base<Component>().Field("settings", &SceneLighting::settings);
}

namespace RenderSettings {

EnvironmentSettings& Current() {
    static EnvironmentSettings defaults;
    auto& enabled = Enabled();
    // Dead entries are dropped only from the end, which is enough to make back() usable.
    while (!enabled.empty() && !enabled.back()) {
        enabled.pop_back();
    }
    return enabled.empty() ? defaults : enabled.back()->settings;
}

} // namespace RenderSettings

} // namespace engine
