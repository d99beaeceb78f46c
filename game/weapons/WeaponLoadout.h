#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "framework/weapons/InventorySlot.h"

#include <array>
#include <vector>

namespace VeltraFPSRuntime {
class FPInventory;
class WeaponItem;
} // namespace VeltraFPSRuntime

/// The player's shop weapons in a level. At start every weapon whose ownership key is set (or that was
/// unlocked for this scene) goes into its inventory slot and the first of them is drawn. `weapons[i]`
/// is shop index i (0 pistol ... 7 sniper rifle): the item and the key of the inventory slot it takes.
/// The mouse wheel steps through the available weapons in shop order, wrapping around and skipping the
/// slots of weapons not owned (leave the inventory's own wheel selection off).
class WeaponLoadout final : public engine::Component {
public:
    static constexpr int kWeaponCount = 8;

    /// The inventory the weapons go into; the one on this object when unset.
    engine::Ref<VeltraFPSRuntime::FPInventory> inventory;
    /// One entry per shop index: the slot key and the weapon item.
    std::vector<VeltraFPSRuntime::InventorySlot> weapons;

    /// The loadout of the active scene's player, or null.
    static WeaponLoadout* Find();

    /// Makes the weapon at `shopIndex` available for the rest of this scene; nothing is stored.
    void Unlock(int shopIndex);
    /// Draws the weapon at `shopIndex` when it is owned or unlocked (logged otherwise). While the inventory
    /// is busy switching, the draw waits for it to finish; a later draw replaces a waiting one. Nothing is
    /// drawn while the inventory mutes selecting (a dead player).
    void Draw(int shopIndex);

    /// Owned (its key holds 1; read once at start, the store before) or unlocked for this scene.
    bool IsAvailable(int shopIndex) const;
    bool IsUnlocked(int shopIndex) const;
    /// The shop index of the drawn weapon, or -1.
    int DrawnIndex() const;
    /// The next available shop index after `shopIndex` in `step`'s direction (+1 or -1), wrapping
    /// around; -1 when nothing is available.
    int NextAvailable(int shopIndex, int step) const;

    static void Register();

protected:
    void OnStart() override;
    void OnUpdate() override;

private:
    VeltraFPSRuntime::FPInventory* Inventory() const;
    bool IsIndex(int shopIndex) const;
    /// Puts the weapon into its slot; false when the inventory has no such slot.
    bool Place(int shopIndex) const;

    /// A draw waiting for the inventory to finish switching, or -1.
    int pendingDraw = -1;
    std::array<bool, kWeaponCount> unlocked{};
    /// The ownership keys as read at start.
    std::array<bool, kWeaponCount> owned{};
    bool started = false;
};
