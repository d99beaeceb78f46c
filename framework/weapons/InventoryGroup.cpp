/*
 * Gives index-checked access to a group's slots and registers the fields of slots and groups with
 * reflection.
 */
#include "framework/weapons/InventoryGroup.h"

#include "engine/data/Reflection.h"

namespace VeltraFPSRuntime {

// The reference points into the list or at the shared Empty, so it must not be kept across a
// replacement of the list. With three slots, -1 and 3 both give Empty.
const InventorySlot& InventoryGroup::GetInventorySlot(int index) const {
    if (index < 0 || index >= GetInventorySlotsLength()) {
        return InventorySlot::Empty;
    }
    return inventorySlots[static_cast<std::size_t>(index)];
}

void InventoryGroup::SetInventorySlot(int index, const InventorySlot& slot) {
    if (index >= 0 && index < GetInventorySlotsLength()) {
        inventorySlots[static_cast<std::size_t>(index)] = slot;
    }
}

void InventorySlot::Register() {
    engine::TypeBuilder<InventorySlot>("InventorySlot")
        .Field("key", &InventorySlot::key)
        .Field("weaponItem", &InventorySlot::weaponItem);
}

void InventoryGroup::Register() {
    engine::TypeBuilder<InventoryGroup>("InventoryGroup")
        .Field("name", &InventoryGroup::name)
        .Field("inventorySlots", &InventoryGroup::inventorySlots);
}

} // namespace VeltraFPSRuntime
