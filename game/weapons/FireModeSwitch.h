#pragma once

#include "engine/core/Component.h"
#include "framework/weapons/WeaponShootingSystem.h"

#include <vector>

/// Cycles the shooting system beside it through the weapon's own fire modes on "Change Fire Mode"
/// (a burst rifle that also fires fully automatic, say). A current mode outside the list goes to the
/// first entry.
class FireModeSwitch final : public engine::Component {
public:
    /// The modes this weapon offers, in switching order.
    std::vector<VeltraFPSRuntime::WeaponShootingSystem::FireMode> modes;

    /// Moves to the next listed mode; returns the mode now set (the current one when the list is empty
    /// or there is no shooting system).
    VeltraFPSRuntime::WeaponShootingSystem::FireMode Next();

    static void Register();

protected:
    void OnUpdate() override;
};
