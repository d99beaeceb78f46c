#pragma once

#include "engine/core/Ref.h"
#include "engine/input/KeyCode.h"
#include "framework/weapons/WeaponItem.h"

namespace VeltraFPSRuntime {

/// One place of an inventory group: the key that selects it and the weapon it holds (none = empty).
class InventorySlot {
public:
    InventorySlot() = default;

    InventorySlot(engine::KeyCode slotKey, WeaponItem* item) : key(slotKey), weaponItem(item) {}

    engine::KeyCode GetKey() const { return key; }

    void SetKey(engine::KeyCode value) { key = value; }

    WeaponItem* GetWeaponItem() const { return weaponItem.Get(); }

    void SetWeaponItem(WeaponItem* value) { weaponItem = value; }

    friend bool operator==(const InventorySlot& a, const InventorySlot& b) {
        return a.key == b.key && a.weaponItem == b.weaponItem;
    }

    /// No key, no item.
    static const InventorySlot Empty;

    static void Register();

private:
    engine::KeyCode key = engine::KeyCode::None;
    engine::Ref<WeaponItem> weaponItem;
};

inline const InventorySlot InventorySlot::Empty{};

} // namespace VeltraFPSRuntime
