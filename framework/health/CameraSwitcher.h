#pragma once

#include "engine/core/Ref.h"
#include "framework/health/HealthComponent.h"
#include "framework/health/ICameraSwitcher.h"

namespace VeltraFPSRuntime {

/// A saved camera switcher of a player health; the concrete kind is kept in the file.
class CameraSwitcher : public ICameraSwitcher {
public:
    /// Stores the health that owns this switcher.
    void Initialize(HealthComponent* value) { healthComponent = value; }

    void OnSwitch() override = 0;

    static void Register();

protected:
    HealthComponent* GetHealthComponent() const { return healthComponent.Get(); }

private:
    engine::Ref<HealthComponent> healthComponent;
};

} // namespace VeltraFPSRuntime
