#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "engine/data/EventList.h"
#include "framework/core/CallbackList.h"
#include "framework/core/CoroutineObject.h"
#include "framework/weapons/IInventory.h"
#include "framework/weapons/InventoryGroup.h"
#include "framework/weapons/SwitchWeaponMode.h"

#include <map>
#include <string>
#include <vector>

namespace VeltraFPSRuntime {

/// The player's weapons: named groups of key-bound slots over weapon objects that already exist,
/// inactive, under `weaponsContainer`. Switch, replace, hide and drop run one at a time on a single
/// routine handle, waiting for each weapon's take-out and take-in times.
class FPInventory : public engine::Component, public IInventory {
public:
    using InventoryCoroutine = CoroutineObject<WeaponItem*>;

    FPInventory();
    ~FPInventory() override;

    /// The most recently created inventory.
    static engine::Ref<FPInventory> instance;

    bool Add(WeaponItem* weapon) override;
    bool Remove(WeaponItem* weapon) override;
    bool Replace(WeaponItem* weapon) override;
    bool Replace(WeaponItem* inventoryWeapon, WeaponItem* someWeapon) override;
    bool AddGroup(const std::string& groupName, const std::vector<InventorySlot>& slots) override;
    bool RemoveGroup(const std::string& groupName) override;
    bool AddSlot(const std::string& groupName, const InventorySlot& slot) override;
    bool RemoveSlotFromGroup(const std::string& groupName, engine::KeyCode key) override;
    virtual bool ContainsWeapon(WeaponItem* weapon) const;
    bool ActivateWeapon(WeaponItem* weapon) override;
    bool ActivateWeapon(engine::KeyCode key) override;
    /// Draws the current weapon again after a hide.
    virtual void ActivateHiddenWeapon();
    engine::Transform* GetActiveWeaponTransform() const override;
    WeaponItem* GetActiveWeaponItem() const override;
    engine::Transform* GetWeaponTransform(WeaponItem* weapon) const override;
    void HideWeapon() override;
    /// Deactivates the drawn weapon at once, then hides it as `HideWeapon` does.
    virtual void HideWeaponForce();
    void Drop() override;
    int WeaponCount() const override;
    int SlotCount(const std::string& groupName) const override;
    /// The number of groups; the name is not looked at.
    int GroupCount(const std::string& groupName) const override;
    /// True for an unknown name or a group without slots.
    bool IsFull(const std::string& group) const override;
    bool HasActiveWeapon() const override;

    /// The named group's live slot list, or null.
    std::vector<InventorySlot>* GetGroupItems(const std::string& groupName) const;

    const std::vector<InventoryGroup>& GetGroups() const { return groups; }

    void SetGroups(std::vector<InventoryGroup> value);

    /// `InventoryGroup::Empty` for an index outside the list.
    const InventoryGroup& GetGroup(int index) const;

    void SetGroup(int index, const InventoryGroup& group);

    engine::Transform* GetWeaponsContainer() const { return weaponsContainer.Get(); }

    void SetWeaponsContainer(engine::Transform* value) { weaponsContainer = value; }

    bool AllowIdenticalWeapons() const { return allowIdenticalWeapons; }

    void AllowIdenticalWeapons(bool value) { allowIdenticalWeapons = value; }

    SwitchWeaponMode GetSwitchMode() const { return switchMode; }

    void SetSwitchMode(SwitchWeaponMode value) { switchMode = value; }

    float GetMouseWheelSensitivity() const { return mouseWheelSensitivity; }

    void SetMouseWheelSensitivity(float value) { mouseWheelSensitivity = value; }

    engine::KeyCode GetStartWeaponKey() const { return startWeaponKey; }

    void SetStartWeaponKey(engine::KeyCode value) { startWeaponKey = value; }

    engine::KeyCode GetActiveWeaponKey() const { return activeWeaponKey; }

    bool MuteSelecting() const { return muteSelecting; }

    void MuteSelecting(bool value) { muteSelecting = value; }

    InventoryCoroutine& GetInventoryCoroutine() { return inventoryCoroutine; }

    const std::map<engine::KeyCode, engine::Ref<WeaponItem>>& GetStoredWeaponItems() const {
        return storedWeaponItems;
    }

    const std::map<const WeaponItem*, engine::Ref<engine::Transform>>& GetStoredWeaponTransforms() const {
        return storedWeaponTransforms;
    }

    const std::map<std::string, std::vector<InventorySlot>*>& GetStoredGroups() const { return storedGroups; }

    /// Argument: the drawn weapon's transform.
    CallbackList<engine::Transform*> OnSwitchCallback;
    CallbackList<> OnHideCallback;
    /// Argument: the dropped weapon's transform.
    CallbackList<engine::Transform*> OnDropCallback;

    static void Register();

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override;

    virtual void SelectWeaponByKey();
    virtual void SelectWeaponByMouseWheel();
    virtual void InitializeWeaponItemsHash();
    virtual void InitializeWeaponTransformsHash();
    void InitializeWeaponGroups();

    virtual engine::Routine SwitchWeaponProcessing(WeaponItem* item);
    virtual engine::Routine ReplaceWeaponProcessing(WeaponItem* item);
    virtual engine::Routine HideWeaponProcessing(WeaponItem* item);
    virtual engine::Routine DropWeaponProcessing(WeaponItem* item);

    void SetCurrentWeaponKey(engine::KeyCode value) { activeWeaponKey = value; }

    const engine::EventList& GetOnSwitchEvent() const { return onSwitchEvent; }

    void SetOnSwitchEvent(engine::EventList value) { onSwitchEvent = std::move(value); }

    const engine::EventList& GetOnHideEvent() const { return onHideEvent; }

    void SetOnHideEvent(engine::EventList value) { onHideEvent = std::move(value); }

    const engine::EventList& GetOnDropEvent() const { return onDropEvent; }

    void SetOnDropEvent(engine::EventList value) { onDropEvent = std::move(value); }

private:
    bool IsSlotKey(engine::KeyCode key) const;
    /// The item stored under `key`, or null.
    WeaponItem* StoredItem(engine::KeyCode key) const;
    /// The key of the first slot of the item's group that holds it; none when there is none.
    engine::KeyCode FindKeyOf(const WeaponItem* item) const;
    /// Writes `to` into the first slot of `from`'s group that holds `from`; false when none does.
    bool WriteOver(const WeaponItem* from, WeaponItem* to);
    /// Puts `to` into the first slot of `group` that holds `from` (null: the first empty slot) and into
    /// the key table; false when the group has no such slot.
    bool ExchangeInSlot(const std::string& group, const WeaponItem* from, WeaponItem* to);
    /// Starts `routine` unforced on the inventory handle; false while another runs.
    bool StartInventoryRoutine(engine::Routine (FPInventory::*routine)(WeaponItem*), WeaponItem* item);
    /// Draws the first weapon held in the group at `groupIndex`, if any.
    void SelectFirstOfGroup(int groupIndex);
    void ThrowDropObject(const WeaponItem* item) const;

    engine::Ref<engine::Transform> weaponsContainer;
    bool allowIdenticalWeapons = false;
    SwitchWeaponMode switchMode = SwitchWeaponMode::Both;
    float mouseWheelSensitivity = 0.75f;
    engine::KeyCode startWeaponKey = engine::KeyCode::None;
    std::vector<InventoryGroup> groups;
    engine::EventList onSwitchEvent;
    engine::EventList onHideEvent;
    engine::EventList onDropEvent;

    engine::KeyCode activeWeaponKey = engine::KeyCode::None;
    /// Set when a replace routine has run its last step; the handle itself is freed a pass later.
    bool replaceEnded = false;
    bool muteSelecting = false;
    InventoryCoroutine inventoryCoroutine;
    std::map<engine::KeyCode, engine::Ref<WeaponItem>> storedWeaponItems;
    std::map<const WeaponItem*, engine::Ref<engine::Transform>> storedWeaponTransforms;
    /// Points into `groups`; rebuilt whenever the group list changes.
    std::map<std::string, std::vector<InventorySlot>*> storedGroups;
};

} // namespace VeltraFPSRuntime
