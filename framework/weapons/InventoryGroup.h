#pragma once

#include "framework/weapons/InventorySlot.h"

#include <string>
#include <vector>

namespace VeltraFPSRuntime {

/// A named, ordered list of inventory slots. Groups compare by name only.
class InventoryGroup {
public:
    InventoryGroup() = default;

    InventoryGroup(std::string groupName, std::vector<InventorySlot> slots)
        : name(std::move(groupName)), inventorySlots(std::move(slots)) {}

    const std::string& GetName() const { return name; }

    void SetName(std::string value) { name = std::move(value); }

    std::vector<InventorySlot>& GetInventorySlots() { return inventorySlots; }

    const std::vector<InventorySlot>& GetInventorySlots() const { return inventorySlots; }

    /// Replaces the whole list.
    void SetInventorySlotsRange(std::vector<InventorySlot> value) { inventorySlots = std::move(value); }

    /// `InventorySlot::Empty` for an index outside the list.
    const InventorySlot& GetInventorySlot(int index) const;

    /// Ignored for an index outside the list.
    void SetInventorySlot(int index, const InventorySlot& slot);

    int GetInventorySlotsLength() const { return static_cast<int>(inventorySlots.size()); }

    friend bool operator==(const InventoryGroup& a, const InventoryGroup& b) { return a.name == b.name; }

    /// Name "----", no slots.
    static const InventoryGroup Empty;

    static void Register();

private:
    std::string name;
    std::vector<InventorySlot> inventorySlots;
};

inline const InventoryGroup InventoryGroup::Empty{"----", {}};

} // namespace VeltraFPSRuntime
