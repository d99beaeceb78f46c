#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "framework/weapons/WeaponItem.h"

namespace VeltraFPSRuntime {

/// Marks a weapon scene object under the inventory's container with the item it stands for.
class WeaponIdentifier : public engine::Component {
public:
    WeaponItem* GetWeaponItem() const { return item.Get(); }

    void SetWeaponItem(WeaponItem* value) { item = value; }

    static void Register();

private:
    engine::Ref<WeaponItem> item;
};

} // namespace VeltraFPSRuntime
