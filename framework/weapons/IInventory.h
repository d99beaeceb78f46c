#pragma once

#include "engine/core/Transform.h"
#include "engine/input/KeyCode.h"
#include "framework/weapons/InventorySlot.h"
#include "framework/weapons/WeaponItem.h"

#include <string>
#include <vector>

namespace VeltraFPSRuntime {

/// The player's weapon store as other systems see it. Operations that start a routine are refused
/// (false, or nothing done) while another inventory routine runs.
class IInventory {
public:
    virtual ~IInventory() = default;
    virtual bool Add(WeaponItem* weapon) = 0;
    virtual bool Remove(WeaponItem* weapon) = 0;
    /// Exchanges the drawn weapon for `weapon` of the same group.
    virtual bool Replace(WeaponItem* weapon) = 0;
    /// Puts `someWeapon` into the slot of `inventoryWeapon`, drawing it when that was drawn.
    virtual bool Replace(WeaponItem* inventoryWeapon, WeaponItem* someWeapon) = 0;
    virtual bool AddGroup(const std::string& groupName, const std::vector<InventorySlot>& slots) = 0;
    virtual bool RemoveGroup(const std::string& groupName) = 0;
    virtual bool AddSlot(const std::string& groupName, const InventorySlot& slot) = 0;
    virtual bool RemoveSlotFromGroup(const std::string& groupName, engine::KeyCode key) = 0;
    virtual bool ActivateWeapon(engine::KeyCode key) = 0;
    virtual bool ActivateWeapon(WeaponItem* weapon) = 0;
    /// Null when the item has no weapon object.
    virtual engine::Transform* GetWeaponTransform(WeaponItem* weapon) const = 0;
    virtual void HideWeapon() = 0;
    virtual void Drop() = 0;
    virtual engine::Transform* GetActiveWeaponTransform() const = 0;
    virtual WeaponItem* GetActiveWeaponItem() const = 0;
    virtual int WeaponCount() const = 0;
    virtual int SlotCount(const std::string& groupName) const = 0;
    virtual int GroupCount(const std::string& groupName) const = 0;
    virtual bool IsFull(const std::string& group) const = 0;
    virtual bool HasActiveWeapon() const = 0;
};

} // namespace VeltraFPSRuntime
