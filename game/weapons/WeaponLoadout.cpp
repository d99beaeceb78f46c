/*
 * Puts the available shop weapons into the inventory and decides which one is drawn. OnStart
 * copies the ownership, places the weapons and draws the first; from then on that copy and the
 * scene's unlocks decide what is available. Start, wheel and outside callers all draw through
 * Draw, which either activates the weapon or leaves it in `pendingDraw` while the inventory is
 * busy. OnUpdate serves that waiting draw before it reads the wheel.
 */
#include "game/weapons/WeaponLoadout.h"

#include "engine/core/Find.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/data/Reflection.h"
#include "framework/core/INC.h"
#include "framework/input/AInput.h"
#include "framework/weapons/FPInventory.h"
#include "game/Gamemanager.h"

#include <fmt/format.h>

using VeltraFPSRuntime::FPInventory;
using VeltraFPSRuntime::InventoryGroup;
using VeltraFPSRuntime::InventorySlot;
using VeltraFPSRuntime::WeaponItem;

WeaponLoadout* WeaponLoadout::Find() {
    return engine::FindObjectOfType<WeaponLoadout>();
}

FPInventory* WeaponLoadout::Inventory() const {
    if (FPInventory* set = inventory.Get()) {
        return set;
    }
    return GetComponent<FPInventory>();
}

bool WeaponLoadout::IsIndex(int shopIndex) const {
    // Both upper bounds count: kWeaponCount is the size of `owned` and `unlocked`, while `weapons`
    // is filled from outside and may be shorter. The item is tested last because reading it needs
    // a valid index.
    return shopIndex >= 0 && shopIndex < kWeaponCount && shopIndex < static_cast<int>(weapons.size()) &&
           weapons[static_cast<std::size_t>(shopIndex)].GetWeaponItem() != nullptr;
}

bool WeaponLoadout::IsUnlocked(int shopIndex) const {
    return shopIndex >= 0 && shopIndex < kWeaponCount && unlocked[static_cast<std::size_t>(shopIndex)];
}

bool WeaponLoadout::IsAvailable(int shopIndex) const {
    if (!IsIndex(shopIndex)) {
        return false;
    }
    // Until the start has run `owned` is all false, so the store is asked directly.
    const bool isOwned =
        started ? owned[static_cast<std::size_t>(shopIndex)] : Gamemanager::IsWeaponOwned(shopIndex);
    return isOwned || IsUnlocked(shopIndex);
}

int WeaponLoadout::DrawnIndex() const {
    const FPInventory* target = Inventory();
    const WeaponItem* drawn = target != nullptr ? target->GetActiveWeaponItem() : nullptr;
    if (drawn == nullptr) {
        return -1;
    }
    for (int index = 0; index < static_cast<int>(weapons.size()); ++index) {
        // Items are compared by pointer, so a drawn weapon that is not in `weapons` gives -1, just
        // as no drawn weapon does.
        if (weapons[static_cast<std::size_t>(index)].GetWeaponItem() == drawn) {
            return index;
        }
    }
    return -1;
}

bool WeaponLoadout::Place(int shopIndex) const {
    FPInventory* target = Inventory();
    if (target == nullptr) {
        engine::Log::Warning(
            fmt::format("WeaponLoadout '{}': there is no inventory to fill", GetSceneObject().GetName()));
        return false;
    }
    // No bounds are tested here: callers must have passed the index through IsIndex or
    // IsAvailable.
    const InventorySlot& entry = weapons[static_cast<std::size_t>(shopIndex)];
    WeaponItem* item = entry.GetWeaponItem();
    // A weapon already held counts as placed, so Draw can call this each time without filling the
    // slot again.
    if (target->ContainsWeapon(item)) {
        return true;
    }
    const std::vector<InventoryGroup>& groups = target->GetGroups();
    for (int groupIndex = 0; groupIndex < static_cast<int>(groups.size()); ++groupIndex) {
        const InventoryGroup& group = groups[static_cast<std::size_t>(groupIndex)];
        for (int slotIndex = 0; slotIndex < group.GetInventorySlotsLength(); ++slotIndex) {
            if (group.GetInventorySlot(slotIndex).GetKey() != entry.GetKey()) {
                continue;
            }
            // The group list is read-only here, so the slot is changed in a copy that SetGroup
            // hands back. The first slot with the key is taken.
            InventoryGroup filled = group;
            filled.SetInventorySlot(slotIndex, InventorySlot(entry.GetKey(), item));
            target->SetGroup(groupIndex, filled);
            return true;
        }
    }
    engine::Log::Warning(
        fmt::format("WeaponLoadout '{}': the inventory has no slot with key {} for weapon {}",
                    GetSceneObject().GetName(), static_cast<int>(entry.GetKey()), shopIndex));
    return false;
}

void WeaponLoadout::OnStart() {
    for (int index = 0; index < kWeaponCount; ++index) {
        owned[static_cast<std::size_t>(index)] = Gamemanager::IsWeaponOwned(index);
    }
    started = true;
    int first = -1;
    for (int index = 0; index < kWeaponCount; ++index) {
        // `first < 0` stands last so that Place still runs for the weapons after the first. A
        // weapon that finds no slot is passed over: if 0 fails and 1 fits, 1 is drawn.
        if (IsAvailable(index) && Place(index) && first < 0) {
            first = index;
        }
    }
    if (first >= 0) {
        Draw(first);
    }
}

int WeaponLoadout::NextAvailable(int shopIndex, int step) const {
    const int direction = step < 0 ? -1 : 1;
    int index = shopIndex;
    for (int tried = 0; tried < kWeaponCount; ++tried) {
        // In C++ -1 % 8 is -1, so the count is added before the second %: from 0 going down, -1 +
        // 8 gives 7; from 7 going up, 8 % 8 gives 0. The eighth try is back at `shopIndex` itself.
        index = ((index + direction) % kWeaponCount + kWeaponCount) % kWeaponCount;
        if (IsAvailable(index)) {
            return index;
        }
    }
    return -1;
}

void WeaponLoadout::OnUpdate() {
    FPInventory* target = Inventory();
    if (pendingDraw >= 0) {
        // A lost inventory also goes to Draw, which clears the waiting index, so the wheel is not
        // blocked for good.
        if (target == nullptr || !target->GetInventoryCoroutine().IsProcessing()) {
            Draw(pendingDraw);
        }
        return;
    }
    const float wheel = VeltraFPSRuntime::AInput::GetAxisRaw(VeltraFPSRuntime::INC::MouseWheel);
    if (wheel == 0.0f || target == nullptr || target->MuteSelecting() ||
        target->GetInventoryCoroutine().IsProcessing()) {
        return;
    }
    // Wheel up goes back in the list, as the inventory's own wheel does.
    const int drawn = DrawnIndex();
    // With no listed weapon drawn, the search starts one step outside the wanted end: wheel up
    // starts at 0 and tries 7 first, wheel down starts at 7 and tries 0 first.
    const int next =
        NextAvailable(drawn < 0 ? (wheel > 0.0f ? 0 : kWeaponCount - 1) : drawn, wheel > 0.0f ? -1 : 1);
    if (next >= 0 && next != drawn) {
        Draw(next);
    }
}

void WeaponLoadout::Unlock(int shopIndex) {
    if (!IsIndex(shopIndex)) {
        engine::Log::Warning(fmt::format("WeaponLoadout '{}': there is no weapon {} to unlock",
                                         GetSceneObject().GetName(), shopIndex));
        return;
    }
    unlocked[static_cast<std::size_t>(shopIndex)] = true;
    // Before the first frame the start places it with the owned ones.
    if (started) {
        Place(shopIndex);
    }
}

void WeaponLoadout::Draw(int shopIndex) {
    // Cleared before the tests, so a refused draw also drops the one that was waiting.
    pendingDraw = -1;
    if (!IsAvailable(shopIndex)) {
        engine::Log::Warning(fmt::format("WeaponLoadout '{}': weapon {} is neither owned nor unlocked",
                                         GetSceneObject().GetName(), shopIndex));
        return;
    }
    FPInventory* target = Inventory();
    // Placed before the mute test, so the weapon is in its slot even when nothing may be drawn
    // now.
    if (target == nullptr || !Place(shopIndex)) {
        return;
    }
    // A dead player selects nothing until woken up.
    if (target->MuteSelecting()) {
        return;
    }
    WeaponItem* item = weapons[static_cast<std::size_t>(shopIndex)].GetWeaponItem();
    if (target->GetInventoryCoroutine().IsProcessing()) {
        pendingDraw = shopIndex;
        return;
    }
    // After a wait the finished switch may already have brought out this very item.
    if (target->GetActiveWeaponItem() != item) {
        target->ActivateWeapon(item);
    }
}

void WeaponLoadout::Register() {
    engine::TypeBuilder<WeaponLoadout>("WeaponLoadout")
        .Base<engine::Component>()
        .Field("inventory", &WeaponLoadout::inventory)
        .Field("weapons", &WeaponLoadout::weapons)
        .Operation("Unlock", &WeaponLoadout::Unlock)
        .Operation("Draw", &WeaponLoadout::Draw);
}
