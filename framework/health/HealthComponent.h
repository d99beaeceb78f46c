#pragma once

#include "engine/core/Component.h"
#include "framework/health/IHealth.h"

namespace VeltraFPSRuntime {

/// The component damage senders look up on a struck object.
class HealthComponent : public engine::Component, public IHealth {
public:
    int GetHealth() const override = 0;
    void TakeDamage(int amount) override = 0;
    bool IsAlive() const override = 0;

    static void Register();
};

} // namespace VeltraFPSRuntime
