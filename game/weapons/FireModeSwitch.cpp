/*
 * Steps a shooting system through a list of fire modes, one step per button press, reading the
 * current mode from that system instead of storing a position.
 */
#include "game/weapons/FireModeSwitch.h"

#include "engine/data/Reflection.h"
#include "framework/core/INC.h"
#include "framework/input/AInput.h"

#include <algorithm>

using VeltraFPSRuntime::WeaponShootingSystem;

WeaponShootingSystem::FireMode FireModeSwitch::Next() {
    auto* shooting = GetComponent<WeaponShootingSystem>();
    if (shooting == nullptr) {
        return WeaponShootingSystem::FireMode::Mute;
    }
    const WeaponShootingSystem::FireMode current = shooting->GetCurrentFireMode();
    if (modes.empty()) {
        return current;
    }
    const auto found = std::find(modes.begin(), modes.end(), current);
    // With modes {A, B}, A gives B, while B, being last, wraps to A. The empty list has already
    // returned, so begin() can be dereferenced.
    const auto next = found == modes.end() || found + 1 == modes.end() ? modes.begin() : found + 1;
    shooting->ChangeFireMode(*next);
    return *next;
}

void FireModeSwitch::OnUpdate() {
    if (VeltraFPSRuntime::AInput::GetButtonDown(VeltraFPSRuntime::INC::ChangeFireMode)) {
        Next();
    }
}

void FireModeSwitch::Register() {
    engine::TypeBuilder<FireModeSwitch>("FireModeSwitch")
        .Base<engine::Component>()
        .Field("modes", &FireModeSwitch::modes);
}
