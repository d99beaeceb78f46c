#pragma once

#include "framework/weapons/WeaponItem.h"

namespace VeltraFPSRuntime {

/// A grenade: a weapon item of the group "Grenades".
class GrenadeItem : public WeaponItem {
public:
    static constexpr const char* GroupName = "Grenades";

    GrenadeItem() { SetGroup(GroupName); }

    static void Register();
};

} // namespace VeltraFPSRuntime
