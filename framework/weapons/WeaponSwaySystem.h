#pragma once

#include "engine/core/Math.h"

namespace VeltraFPSRuntime {

/// Drags the weapon model against the look input.
class WeaponSwaySystem {
public:
    /// Moves `current` toward `rest` offset against this frame's look axes, by clamp(speed x dt, 0, 1).
    engine::Vector3 GetSwayPosition(const engine::Vector3& current, const engine::Vector3& rest) const;

    float GetAmount() const { return amount; }

    void SetAmount(float value) { amount = value; }

    float GetMaxAmount() const { return maxAmount; }

    void SetMaxAmount(float value) { maxAmount = value; }

    float GetSpeed() const { return speed; }

    void SetSpeed(float value) { speed = value; }

    static void Register();

private:
    /// Metres per unit of look input.
    float amount = 0.0f;
    /// Metres.
    float maxAmount = 0.0f;
    float speed = 0.0f;
};

} // namespace VeltraFPSRuntime
