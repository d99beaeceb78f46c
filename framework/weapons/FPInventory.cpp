/*
 * Runs a player's weapon inventory, in which groups of keyed slots hold weapon items and routines
 * draw, holster, replace or drop the matching scene objects. `groups` is the main data; lookup
 * tables beside it map keys to items, group names to slot lists, and items to the transforms under
 * the weapons container. Input or a public call starts a routine through one shared handle. The
 * routine waits for the animation, switches the objects on or off, and updates activeWeaponKey.
 * The group table points into `groups`, so it has to be rebuilt when that vector changes.
 */
#include "framework/weapons/FPInventory.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/data/Reflection.h"
#include "engine/input/Input.h"
#include "framework/character/FPController.h"
#include "framework/core/INC.h"
#include "framework/health/CharacterHealth.h"
#include "framework/input/AInput.h"
#include "framework/weapons/IWeaponAnimationSystem.h"
#include "framework/weapons/WeaponIdentifier.h"

#include <algorithm>
#include <fmt/format.h>

#include <cmath>

namespace VeltraFPSRuntime {

// Overwritten by each OnCreate, so it refers to the inventory created last.
engine::Ref<FPInventory> FPInventory::instance;

namespace {

/// Sets a flag when the routine holding it ends, by any exit.
class EndMark {
public:
    // Clearing the flag here marks the routine as running; the flag has to outlive the routine,
    // since only a reference is held.
    explicit EndMark(bool& target) : flag(target) { flag = false; }

    // Runs on co_return, at the normal end, and also when a suspended routine's frame is
    // destroyed.
    ~EndMark() { flag = true; }

    // A copy would set the flag as soon as the copy died, while the routine was still running.
    EndMark(const EndMark&) = delete;
    EndMark& operator=(const EndMark&) = delete;

private:
    bool& flag;
};

// Accepts null, so callers can pass on a failed transform lookup without a check of their own.
IWeaponAnimationSystem* AnimationSystemOf(engine::Transform* weapon) {
    return weapon != nullptr ? weapon->GetSceneObject().GetComponent<IWeaponAnimationSystem>() : nullptr;
}

} // namespace

FPInventory::FPInventory() : inventoryCoroutine(this) {
}

FPInventory::~FPInventory() = default;

void FPInventory::OnCreate() {
    instance = this;
    InitializeWeaponItemsHash();
    InitializeWeaponTransformsHash();
    InitializeWeaponGroups();
    if (auto* health = GetComponent<CharacterHealth>()) {
        // A dead player holsters at once and selects nothing until woken up.
        health->OnDeadCallback().Add([this] { HideWeaponForce(); });
        health->OnDeadCallback().Add([this] { muteSelecting = true; });
        // Works because holstering leaves activeWeaponKey set: the key still names the weapon that
        // was in hand at death.
        health->OnWakeUpCallback().Add([this] { ActivateWeapon(activeWeaponKey); });
        health->OnWakeUpCallback().Add([this] { muteSelecting = false; });
    }
    if (auto* controller = GetComponent<FPController>()) {
        const engine::Ref<FPController> player(controller);
        // Holds a Ref and resolves it at each call instead of keeping the raw controller pointer.
        // The camera control is checked at each call too, as it may be null.
        const auto zoomOut = [player] {
            if (const FPController* current = player.Get();
                current != nullptr && current->GetCameraControl() != nullptr) {
                current->GetCameraControl()->ZoomOut();
            }
        };
        OnHideCallback.Add(zoomOut);
        OnDropCallback.Add([zoomOut](engine::Transform*) { zoomOut(); });
    }
    // The registered events carry no argument, so these adapters drop the transform that the code
    // callbacks pass.
    OnSwitchCallback.Add([this](engine::Transform*) { onSwitchEvent.Invoke(); });
    OnHideCallback.Add([this] { onHideEvent.Invoke(); });
    OnDropCallback.Add([this](engine::Transform*) { onDropEvent.Invoke(); });
}

void FPInventory::OnStart() {
    // A start key of None, or one that no slot uses, is refused by ActivateWeapon, and the player
    // starts with nothing drawn.
    ActivateWeapon(startWeaponKey);
}

void FPInventory::OnUpdate() {
    // Also protects the wheel selection below, which reads group 0 without checking that it
    // exists.
    if (groups.empty()) {
        return;
    }
    if (!muteSelecting) {
        switch (switchMode) {
        case SwitchWeaponMode::Both:
            // Keys go first. If the press starts a routine that has to wait for an animation, the
            // wheel check finds it processing and does nothing in this frame.
            SelectWeaponByKey();
            SelectWeaponByMouseWheel();
            break;
        case SwitchWeaponMode::Keyboard:
            SelectWeaponByKey();
            break;
        case SwitchWeaponMode::MouseWheel:
            SelectWeaponByMouseWheel();
            break;
        case SwitchWeaponMode::Disabled:
            break;
        }
    }
    // Outside the mute check: muting stops selection only, and the drop button is read either way.
    if (AInput::GetButtonDown(INC::Drop)) {
        Drop();
    }
}

void FPInventory::InitializeWeaponItemsHash() {
    storedWeaponItems.clear();
    for (const InventoryGroup& group : groups) {
        for (const InventorySlot& slot : group.GetInventorySlots()) {
            // The first slot with a key wins. If two slots both use key 1, the second stays in its
            // group, but a lookup of key 1 gives the first one's item.
            if (storedWeaponItems.contains(slot.GetKey())) {
                engine::Log::Error(fmt::format("FPInventory '{}': slot key {} is used by more than one slot",
                                               GetSceneObject().GetName(), static_cast<int>(slot.GetKey())));
                continue;
            }
            storedWeaponItems[slot.GetKey()] = slot.GetWeaponItem();
        }
    }
}

// Links each weapon item to its scene object under the container. SetGroups and SetGroup do not
// repeat this, because it reads the container's children and not `groups`.
void FPInventory::InitializeWeaponTransformsHash() {
    storedWeaponTransforms.clear();
    engine::Transform* container = weaponsContainer.Get();
    if (container == nullptr) {
        return;
    }
    for (engine::Transform* child : container->Children()) {
        auto* identifier = child->GetSceneObject().GetComponent<WeaponIdentifier>();
        if (identifier == nullptr || identifier->GetWeaponItem() == nullptr) {
            continue;
        }
        // try_emplace keeps the first child when several carry the same item, so later ones are
        // not reachable through this table.
        storedWeaponTransforms.try_emplace(identifier->GetWeaponItem(), child);
    }
}

// Stores the address of the slot vector inside each group. Adding, erasing or replacing groups can
// move those vectors, so this has to run after every such change and before the next lookup by
// name.
void FPInventory::InitializeWeaponGroups() {
    storedGroups.clear();
    for (InventoryGroup& group : groups) {
        // With a repeated name the first group keeps the entry, and the later one cannot be
        // reached by name.
        if (!storedGroups.try_emplace(group.GetName(), &group.GetInventorySlots()).second) {
            engine::Log::Error(fmt::format("FPInventory '{}': group name '{}' is used by more than one group",
                                           GetSceneObject().GetName(), group.GetName()));
        }
    }
}

void FPInventory::SetGroups(std::vector<InventoryGroup> value) {
    groups = std::move(value);
    // Until both rebuilds are done, the tables still describe the old groups, and the group table
    // may point at freed slots.
    InitializeWeaponItemsHash();
    InitializeWeaponGroups();
}

const InventoryGroup& FPInventory::GetGroup(int index) const {
    if (index < 0 || index >= static_cast<int>(groups.size())) {
        // An index out of range gives the shared empty group, so the returned reference is valid
        // for any index.
        return InventoryGroup::Empty;
    }
    return groups[static_cast<std::size_t>(index)];
}

void FPInventory::SetGroup(int index, const InventoryGroup& group) {
    if (index < 0 || index >= static_cast<int>(groups.size())) {
        return;
    }
    groups[static_cast<std::size_t>(index)] = group;
    // The whole table is rebuilt and not just extended, because the keys of the overwritten group
    // have to disappear as well.
    InitializeWeaponItemsHash();
    InitializeWeaponGroups();
}

// Asks for the key only, so it is also true for a slot that holds no weapon.
bool FPInventory::IsSlotKey(engine::KeyCode key) const {
    return storedWeaponItems.contains(key);
}

// Null has two meanings, an unknown key or an empty slot; IsSlotKey tells them apart.
WeaponItem* FPInventory::StoredItem(engine::KeyCode key) const {
    const auto found = storedWeaponItems.find(key);
    return found != storedWeaponItems.end() ? found->second.Get() : nullptr;
}

// Searches only the group that the item itself names. If the item sits in the slots with keys 1
// and 2 of that group, in this order, the result is key 1.
engine::KeyCode FPInventory::FindKeyOf(const WeaponItem* item) const {
    if (item == nullptr) {
        return engine::KeyCode::None;
    }
    const std::vector<InventorySlot>* slots = GetGroupItems(item->GetGroup());
    if (slots == nullptr) {
        return engine::KeyCode::None;
    }
    for (const InventorySlot& slot : *slots) {
        if (slot.GetWeaponItem() == item) {
            return slot.GetKey();
        }
    }
    return engine::KeyCode::None;
}

// `from` is read for its group name and must not be null.
bool FPInventory::WriteOver(const WeaponItem* from, WeaponItem* to) {
    return ExchangeInSlot(from->GetGroup(), from, to);
}

// One primitive for three uses: a null `from` finds the first empty slot, a null `to` empties a
// slot, and two items make an exchange. Only the first match is changed.
bool FPInventory::ExchangeInSlot(const std::string& group, const WeaponItem* from, WeaponItem* to) {
    std::vector<InventorySlot>* slots = GetGroupItems(group);
    if (slots == nullptr) {
        return false;
    }
    for (InventorySlot& slot : *slots) {
        if (slot.GetWeaponItem() == from) {
            slot.SetWeaponItem(to);
            // Key lookups read this table and not the slot, so both have to be written together.
            storedWeaponItems[slot.GetKey()] = to;
            return true;
        }
    }
    return false;
}

// Starts the given member routine on the shared handle. The result tells callers whether it was
// started, and Replace leaves the slots alone when it was not.
bool FPInventory::StartInventoryRoutine(engine::Routine (FPInventory::*routine)(WeaponItem*),
                                        WeaponItem* item) {
    return inventoryCoroutine.Start(
        [this, routine](WeaponItem* argument) { return (this->*routine)(argument); }, item);
}

std::vector<InventorySlot>* FPInventory::GetGroupItems(const std::string& groupName) const {
    const auto found = storedGroups.find(groupName);
    return found != storedGroups.end() ? found->second : nullptr;
}

// Refuses null, an unknown or empty group and, unless identical weapons are allowed, an item that
// is already held. Otherwise it fills the first empty slot of the weapon's group.
bool FPInventory::Add(WeaponItem* weapon) {
    if (weapon == nullptr) {
        return false;
    }
    std::vector<InventorySlot>* slots = GetGroupItems(weapon->GetGroup());
    if (slots == nullptr || slots->empty()) {
        return false;
    }
    if (!allowIdenticalWeapons && ContainsWeapon(weapon)) {
        return false;
    }
    // When the group is full, the drawn weapon is exchanged if it is of the same group.
    return ExchangeInSlot(weapon->GetGroup(), nullptr, weapon) || Replace(weapon);
}

// Empties the slot only; the scene object and activeWeaponKey are left as they are.
bool FPInventory::Remove(WeaponItem* weapon) {
    return weapon != nullptr && ExchangeInSlot(weapon->GetGroup(), weapon, nullptr);
}

// Exchanges the drawn weapon for another of the same group, which need not be in a slot yet. The
// slot changes at once, while the routine may still be playing the old weapon's animation with the
// old item it read at its start.
bool FPInventory::Replace(WeaponItem* weapon) {
    if (weapon == nullptr || activeWeaponKey == engine::KeyCode::None ||
        GetGroupItems(weapon->GetGroup()) == nullptr) {
        return false;
    }
    WeaponItem* activeItem = GetActiveWeaponItem();
    if (activeItem == nullptr || activeItem->GetGroup() != weapon->GetGroup()) {
        return false;
    }
    // The routine reads the old item from the active slot inside this start, before the slot is rewritten.
    if (!StartInventoryRoutine(&FPInventory::ReplaceWeaponProcessing, weapon)) {
        return false;
    }
    if (!WriteOver(activeItem, weapon)) {
        return false;
    }
    // Without animation systems the routine has already ended, before the slot held the new weapon.
    if (replaceEnded && GetWeaponTransform(weapon) != nullptr) {
        // Say key 1 holds A and B replaces it. The routine ends inside the start, where
        // FindKeyOf(B) still gives None; with the slot now rewritten, the same search gives key 1.
        activeWeaponKey = FindKeyOf(weapon);
    }
    return true;
}

bool FPInventory::Replace(WeaponItem* inventoryWeapon, WeaponItem* someWeapon) {
    if (inventoryWeapon == nullptr || someWeapon == nullptr || activeWeaponKey == engine::KeyCode::None ||
        GetGroupItems(inventoryWeapon->GetGroup()) == nullptr ||
        GetGroupItems(someWeapon->GetGroup()) == nullptr || !ContainsWeapon(inventoryWeapon) ||
        !ContainsWeapon(someWeapon) || inventoryWeapon->GetGroup() != someWeapon->GetGroup()) {
        return false;
    }
    // Read before the start, because the routine may clear activeWeaponKey inside that call. For a
    // weapon that is not drawn no routine is needed, and only the slot is rewritten.
    const bool drawn = inventoryWeapon == GetActiveWeaponItem();
    if (drawn && !StartInventoryRoutine(&FPInventory::ReplaceWeaponProcessing, someWeapon)) {
        return false;
    }
    if (!WriteOver(inventoryWeapon, someWeapon)) {
        return false;
    }
    if (drawn && replaceEnded && GetWeaponTransform(someWeapon) != nullptr) {
        activeWeaponKey = FindKeyOf(someWeapon);
    }
    return true;
}

bool FPInventory::AddGroup(const std::string& groupName, const std::vector<InventorySlot>& slots) {
    if (groupName.empty()) {
        return false;
    }
    if (storedGroups.contains(groupName)) {
        engine::Log::Error(fmt::format("FPInventory '{}': a group named '{}' already exists",
                                       GetSceneObject().GetName(), groupName));
        return false;
    }
    for (const InventorySlot& slot : slots) {
        // A key that is already taken is logged but does not stop the group from being added; the
        // key goes on giving its earlier item.
        if (!storedWeaponItems.try_emplace(slot.GetKey(), slot.GetWeaponItem()).second) {
            engine::Log::Error(fmt::format("FPInventory '{}': slot key {} of group '{}' is already in use",
                                           GetSceneObject().GetName(), static_cast<int>(slot.GetKey()),
                                           groupName));
        }
    }
    groups.emplace_back(groupName, slots);
    // emplace_back may move all groups to new storage, which would leave every stored slot pointer
    // dangling.
    InitializeWeaponGroups();
    return true;
}

bool FPInventory::RemoveGroup(const std::string& groupName) {
    if (groupName.empty()) {
        return false;
    }
    if (const std::vector<InventorySlot>* slots = GetGroupItems(groupName)) {
        for (const InventorySlot& slot : *slots) {
            if (!storedWeaponItems.contains(slot.GetKey())) {
                continue;
            }
            if (slot.GetKey() == activeWeaponKey) {
                // Has to come before the key is cleared and erased: HideWeapon returns at once for
                // None or an unknown key, and it looks the item up by that key.
                HideWeapon();
                activeWeaponKey = engine::KeyCode::None;
            }
            storedWeaponItems.erase(slot.GetKey());
        }
    }
    const auto found = std::find_if(groups.begin(), groups.end(),
                                    [&](const InventoryGroup& g) { return g.GetName() == groupName; });
    if (found != groups.end()) {
        groups.erase(found);
    }
    // Erasing shifts the later groups down by one, so their stored pointers are wrong until this
    // rebuild. `slots` is out of scope by then for the same reason.
    InitializeWeaponGroups();
    return true;
}

bool FPInventory::AddSlot(const std::string& groupName, const InventorySlot& slot) {
    std::vector<InventorySlot>* slots = groupName.empty() ? nullptr : GetGroupItems(groupName);
    if (slots == nullptr) {
        return false;
    }
    slots->push_back(slot);
    return true;
}

bool FPInventory::RemoveSlotFromGroup(const std::string& groupName, engine::KeyCode key) {
    std::vector<InventorySlot>* slots = groupName.empty() ? nullptr : GetGroupItems(groupName);
    if (slots == nullptr) {
        return false;
    }
    const auto found = std::find_if(slots->begin(), slots->end(),
                                    [key](const InventorySlot& slot) { return slot.GetKey() == key; });
    if (found == slots->end()) {
        return false;
    }
    slots->erase(found);
    if (key == activeWeaponKey) {
        // Called while activeWeaponKey is still set, as HideWeapon does nothing once it is None.
        HideWeapon();
        activeWeaponKey = engine::KeyCode::None;
    }
    return true;
}

// Compares pointers and walks the slots themselves instead of the key table, so it also finds a
// weapon in a slot whose key is taken by another slot.
bool FPInventory::ContainsWeapon(WeaponItem* weapon) const {
    if (weapon == nullptr) {
        return false;
    }
    for (const InventoryGroup& group : groups) {
        for (const InventorySlot& slot : group.GetInventorySlots()) {
            if (slot.GetWeaponItem() == weapon) {
                return true;
            }
        }
    }
    return false;
}

bool FPInventory::ActivateWeapon(WeaponItem* weapon) {
    if (!ContainsWeapon(weapon)) {
        return false;
    }
    return StartInventoryRoutine(&FPInventory::SwitchWeaponProcessing, weapon);
}

// Unlike the call by item, this accepts the key of an empty slot. The switch routine then gets
// null, puts the drawn weapon away and leaves no weapon active.
bool FPInventory::ActivateWeapon(engine::KeyCode key) {
    if (key == engine::KeyCode::None || !IsSlotKey(key) || inventoryCoroutine.IsProcessing()) {
        return false;
    }
    StartInventoryRoutine(&FPInventory::SwitchWeaponProcessing, StoredItem(key));
    return true;
}

// Runs the normal switch with the same weapon as the outgoing and the incoming one, found by the
// key that HideWeaponProcessing left in place.
void FPInventory::ActivateHiddenWeapon() {
    ActivateWeapon(activeWeaponKey);
}

WeaponItem* FPInventory::GetActiveWeaponItem() const {
    return StoredItem(activeWeaponKey);
}

engine::Transform* FPInventory::GetActiveWeaponTransform() const {
    return GetWeaponTransform(GetActiveWeaponItem());
}

engine::Transform* FPInventory::GetWeaponTransform(WeaponItem* weapon) const {
    if (weapon == nullptr) {
        return nullptr;
    }
    const auto found = storedWeaponTransforms.find(weapon);
    return found != storedWeaponTransforms.end() ? found->second.Get() : nullptr;
}

// Stays true while the weapon is holstered, because hiding keeps the key.
bool FPInventory::HasActiveWeapon() const {
    return activeWeaponKey != engine::KeyCode::None;
}

void FPInventory::HideWeapon() {
    if (activeWeaponKey == engine::KeyCode::None || inventoryCoroutine.IsProcessing() ||
        !IsSlotKey(activeWeaponKey)) {
        return;
    }
    StartInventoryRoutine(&FPInventory::HideWeaponProcessing, GetActiveWeaponItem());
}

// Switches the object off at once, even in the middle of another routine. HideWeapon then starts
// the normal hide routine, which raises OnHideCallback, unless a routine is already processing.
void FPInventory::HideWeaponForce() {
    if (activeWeaponKey == engine::KeyCode::None) {
        return;
    }
    if (engine::Transform* weapon = GetActiveWeaponTransform()) {
        weapon->GetSceneObject().SetActive(false);
    }
    HideWeapon();
}

void FPInventory::Drop() {
    if (activeWeaponKey == engine::KeyCode::None || !IsSlotKey(activeWeaponKey)) {
        return;
    }
    StartInventoryRoutine(&FPInventory::DropWeaponProcessing, GetActiveWeaponItem());
}

int FPInventory::WeaponCount() const {
    int count = 0;
    for (const InventoryGroup& group : groups) {
        for (const InventorySlot& slot : group.GetInventorySlots()) {
            // Slots are counted, not distinct items: the same weapon in two slots counts as 2.
            count += slot.GetWeaponItem() != nullptr ? 1 : 0;
        }
    }
    return count;
}

int FPInventory::SlotCount(const std::string& groupName) const {
    const std::vector<InventorySlot>* slots = GetGroupItems(groupName);
    return slots != nullptr ? static_cast<int>(slots->size()) : 0;
}

int FPInventory::GroupCount(const std::string&) const {
    return static_cast<int>(groups.size());
}

bool FPInventory::IsFull(const std::string& group) const {
    const std::vector<InventorySlot>* slots = GetGroupItems(group);
    // An unknown group or one without slots counts as full, which agrees with Add refusing both.
    if (slots == nullptr || slots->empty()) {
        return true;
    }
    for (const InventorySlot& slot : *slots) {
        if (slot.GetWeaponItem() == nullptr) {
            return false;
        }
    }
    return true;
}

void FPInventory::SelectWeaponByKey() {
    if (inventoryCoroutine.IsProcessing()) {
        return;
    }
    if (activeWeaponKey != engine::KeyCode::None && engine::Input::GetKeyDown(activeWeaponKey)) {
        engine::Transform* weapon = GetActiveWeaponTransform();
        // The drawn weapon's own key does nothing while its object is active. If it is holstered,
        // the walk below goes on and draws it again.
        if (weapon != nullptr && weapon->GetSceneObject().ActiveSelf()) {
            return;
        }
    }
    for (const InventoryGroup& group : groups) {
        for (const InventorySlot& slot : group.GetInventorySlots()) {
            if (slot.GetKey() == engine::KeyCode::None || !engine::Input::GetKeyDown(slot.GetKey())) {
                continue;
            }
            if (slot.GetWeaponItem() == nullptr) {
                return;
            }
            // Later matches find the handle taken: the first pressed slot in walk order wins.
            ActivateWeapon(slot.GetWeaponItem());
        }
    }
}

// The index must be valid for `groups`, as it is not checked. A group without any weapon leaves
// the current one in hand.
void FPInventory::SelectFirstOfGroup(int groupIndex) {
    for (const InventorySlot& slot : groups[static_cast<std::size_t>(groupIndex)].GetInventorySlots()) {
        if (slot.GetWeaponItem() != nullptr) {
            ActivateWeapon(slot.GetKey());
            return;
        }
    }
}

void FPInventory::SelectWeaponByMouseWheel() {
    if (inventoryCoroutine.IsProcessing()) {
        return;
    }
    const float axis = AInput::GetAxisRaw(INC::MouseWheel);
    // A higher sensitivity accepts a smaller turn. At 0.5 an axis of 0.6 passes, since 0.5 > 0.4,
    // and an axis of 0.3 does not, since 0.5 < 0.7. Above 1 any turn passes.
    if (axis == 0.0f || !(mouseWheelSensitivity > 1.0f - std::fabs(axis))) {
        return;
    }
    if (activeWeaponKey == engine::KeyCode::None) {
        SelectFirstOfGroup(0);
        return;
    }
    WeaponItem* activeItem = GetActiveWeaponItem();
    if (!IsSlotKey(activeWeaponKey) || activeItem == nullptr) {
        return;
    }
    std::vector<InventorySlot>* slots = GetGroupItems(activeItem->GetGroup());
    if (slots == nullptr) {
        return;
    }
    const int groupsCount = static_cast<int>(groups.size());
    int groupIndex = 0;
    for (int index = 0; index < groupsCount; ++index) {
        if (groups[static_cast<std::size_t>(index)].GetName() == activeItem->GetGroup()) {
            groupIndex = index;
            break;
        }
    }
    const int slotsCount = static_cast<int>(slots->size());
    int slotIndex = 0;
    for (int index = 0; index < slotsCount; ++index) {
        if ((*slots)[static_cast<std::size_t>(index)].GetKey() == activeWeaponKey) {
            slotIndex = index;
            break;
        }
    }
    // A positive axis goes to the previous slot, a negative one to the next.
    int nextIndex = axis > 0.0f ? slotIndex - 1 : slotIndex + 1;
    if (nextIndex < 0 || nextIndex >= slotsCount) {
        if (groupsCount > 1) {
            const int step = axis > 0.0f ? -1 : 1;
            // groupsCount is added because % keeps a negative sign in C++. With 3 groups, going
            // back from group 0 gives (0 - 1 + 3) % 3 = 2. The new group is entered at its first
            // filled slot in both directions.
            SelectFirstOfGroup((groupIndex + step + groupsCount) % groupsCount);
            return;
        }
        // A single group wraps within itself: with 4 slots, -1 becomes 3 and 4 becomes 0.
        nextIndex = nextIndex < 0 ? slotsCount - 1 : 0;
    }
    const InventorySlot& slot = (*slots)[static_cast<std::size_t>(nextIndex)];
    // An empty neighbour ends the turn; the slots beyond it are not tried.
    if (slot.GetKey() == activeWeaponKey || slot.GetWeaponItem() == nullptr) {
        return;
    }
    ActivateWeapon(slot.GetKey());
}

void FPInventory::ThrowDropObject(const WeaponItem* item) const {
    const engine::Transform* container = weaponsContainer.Get();
    // Comparing with `none` looks at the template only, so an item without a pickup template
    // throws nothing, whatever its other settings are.
    if (item == nullptr || container == nullptr || item->GetDropObject() == DropObject::none) {
        return;
    }
    item->GetDropObject().InstantiateAndThrow(container->GetPosition(), container->Forward());
}

// Puts the drawn weapon away, then brings out the new one. Without animation systems nothing is
// awaited, and the whole switch ends inside the call that started it.
engine::Routine FPInventory::SwitchWeaponProcessing(WeaponItem* item) {
    if (activeWeaponKey != engine::KeyCode::None) {
        engine::Transform* current = GetActiveWeaponTransform();
        // If the active key has no scene object the switch is given up, and activeWeaponKey keeps
        // its value.
        if (current == nullptr) {
            co_return;
        }
        if (IWeaponAnimationSystem* animation = AnimationSystemOf(current)) {
            animation->PlayTakeOutAnimation();
            co_await engine::WaitForSeconds{animation->GetTakeOutTime()};
        }
        current->GetSceneObject().SetActive(false);
        // Cleared between the two halves, so no weapon counts as active during the take-in, or
        // after it if the new item has no scene object.
        activeWeaponKey = engine::KeyCode::None;
    }
    engine::Transform* next = GetWeaponTransform(item);
    if (next == nullptr) {
        co_return;
    }
    next->GetSceneObject().SetActive(true);
    if (IWeaponAnimationSystem* animation = AnimationSystemOf(next)) {
        co_await engine::WaitForSeconds{animation->GetTakeInTime()};
    }
    if (GetGroupItems(item->GetGroup()) != nullptr) {
        activeWeaponKey = FindKeyOf(item);
    }
    // Raised last, after the take-in time and with activeWeaponKey updated, so listeners can ask
    // for the active weapon.
    OnSwitchCallback.Raise(next);
}

engine::Routine FPInventory::ReplaceWeaponProcessing(WeaponItem* item) {
    // Declared first so that the early exits below also report the end; Replace reads the flag
    // right after the start.
    const EndMark end(replaceEnded);
    if (activeWeaponKey != engine::KeyCode::None) {
        // Must be read before the first wait: Replace writes the new item into this slot as soon
        // as the start returns, and the old item is still needed for the throw.
        WeaponItem* currentItem = GetActiveWeaponItem();
        engine::Transform* current = GetWeaponTransform(currentItem);
        if (current == nullptr) {
            co_return;
        }
        if (IWeaponAnimationSystem* animation = AnimationSystemOf(current)) {
            animation->PlayTakeOutAnimation();
            co_await engine::WaitForSeconds{animation->GetTakeOutTime()};
        }
        ThrowDropObject(currentItem);
        current->GetSceneObject().SetActive(false);
        activeWeaponKey = engine::KeyCode::None;
    }
    engine::Transform* next = GetWeaponTransform(item);
    if (next == nullptr) {
        co_return;
    }
    next->GetSceneObject().SetActive(true);
    if (IWeaponAnimationSystem* animation = AnimationSystemOf(next)) {
        co_await engine::WaitForSeconds{animation->GetTakeInTime()};
    }
    // Gives the right key only if the slot has been rewritten by now, which is so when one of the
    // waits above took place. Otherwise Replace sets the key itself.
    activeWeaponKey = FindKeyOf(item);
}

// Leaves activeWeaponKey untouched on purpose of a later redraw: ActivateHiddenWeapon and the
// wake-up callback both find the weapon by it.
engine::Routine FPInventory::HideWeaponProcessing(WeaponItem* item) {
    engine::Transform* weapon = GetWeaponTransform(item);
    if (weapon == nullptr) {
        co_return;
    }
    if (IWeaponAnimationSystem* animation = AnimationSystemOf(weapon)) {
        animation->PlayTakeOutAnimation();
        co_await engine::WaitForSeconds{animation->GetTakeOutTime()};
    }
    weapon->GetSceneObject().SetActive(false);
    OnHideCallback.Raise();
}

engine::Routine FPInventory::DropWeaponProcessing(WeaponItem* item) {
    // May be null: an item without a scene object skips the animation and is still removed and
    // thrown, and the callback then gets null.
    engine::Transform* weapon = GetWeaponTransform(item);
    if (IWeaponAnimationSystem* animation = AnimationSystemOf(weapon)) {
        animation->PlayTakeOutAnimation();
        co_await engine::WaitForSeconds{animation->GetTakeOutTime()};
    }
    if (weapon != nullptr) {
        weapon->GetSceneObject().SetActive(false);
    }
    // Done before the callback, so listeners see the slot already emptied, whereas activeWeaponKey
    // is cleared only after the throw. `item` remains usable for the throw because the routine
    // holds its own pointer.
    Remove(item);
    OnDropCallback.Raise(weapon);
    ThrowDropObject(item);
    activeWeaponKey = engine::KeyCode::None;
}

void FPInventory::Register() {
    engine::EnumBuilder<SwitchWeaponMode>("SwitchWeaponMode")
        .Value("Disabled", SwitchWeaponMode::Disabled)
        .Value("Keyboard", SwitchWeaponMode::Keyboard)
        .Value("MouseWheel", SwitchWeaponMode::MouseWheel)
        .Value("Both", SwitchWeaponMode::Both);
    engine::TypeBuilder<FPInventory>("FPInventory")
        .Base<engine::Component>()
        .Field("weaponsContainer", &FPInventory::weaponsContainer)
        .Field("allowIdenticalWeapons", &FPInventory::allowIdenticalWeapons)
        .Field("switchMode", &FPInventory::switchMode)
        .Field("mouseWheelSensitivity", &FPInventory::mouseWheelSensitivity)
        .Field("startWeaponKey", &FPInventory::startWeaponKey)
        .Field("groups", &FPInventory::groups)
        .Field("onSwitchEvent", &FPInventory::onSwitchEvent)
        .Field("onHideEvent", &FPInventory::onHideEvent)
        .Field("onDropEvent", &FPInventory::onDropEvent)
        .Operation("HideWeapon", &FPInventory::HideWeapon)
        .Operation("ActivateHiddenWeapon", &FPInventory::ActivateHiddenWeapon)
        .Operation("Drop", &FPInventory::Drop);
}

} // namespace VeltraFPSRuntime
