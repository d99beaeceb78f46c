#pragma once

namespace VeltraFPSRuntime {

/// Which input selects the inventory's weapons.
enum class SwitchWeaponMode { Disabled = 0, Keyboard = 1, MouseWheel = 2, Both = -1 };

} // namespace VeltraFPSRuntime
