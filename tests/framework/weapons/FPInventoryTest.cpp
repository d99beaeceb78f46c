/*
 * Tests an inventory that maps keys to weapon slots in named groups and shows one weapon object at
 * a time. A test creates items, adds a weapon object for each under a container, and then calls
 * Build, which configures the inventory while the player is inactive and runs its first frame.
 * From there, keys, wheel, buttons and direct calls ask for switches, drops and replacements,
 * which run as a routine that waits for holster and draw times. Results are read from which
 * objects are active, the current key and the recorded callbacks. A few plain tests at the end
 * cover the item data without a scene.
 */
#include "framework/weapons/FPInventory.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "framework/core/INC.h"
#include "framework/health/CharacterHealth.h"
#include "framework/input/InputController.h"
#include "framework/weapons/BulletItem.h"
#include "framework/weapons/GrenadeItem.h"
#include "framework/weapons/IWeaponAnimationSystem.h"
#include "framework/weapons/WeaponIdentifier.h"
#include "tests/support/SceneFixture.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace VeltraFPSRuntime::test {
namespace {

using engine::KeyCode;

/// Draw and holster times the inventory waits for.
class FakeWeaponAnimation final : public engine::Component, public IWeaponAnimationSystem {
public:
    float takeIn = 0.5f;
    float takeOut = 0.5f;
    // Counts the holster requests, so a test can tell that refused switches did not start the
    // animation again.
    int takeOutPlays = 0;

    float GetTakeInTime() const override { return takeIn; }

    float GetTakeOutTime() const override { return takeOut; }

    void PlayTakeOutAnimation() override { ++takeOutPlays; }
};

/// Answers the facade with axis values and buttons the test sets.
class ScriptedController final : public InputController {
public:
    // The transparent comparator lets the map be searched with a string_view without building a
    // string.
    std::map<std::string, float, std::less<>> axes;
    std::set<std::string, std::less<>> buttonsDown;

    float GetAxis(std::string_view action) override { return GetAxisRaw(action); }

    float GetAxisRaw(std::string_view action) override {
        const auto found = axes.find(action);
        return found != axes.end() ? found->second : 0.0f;
    }

    // Held and newly pressed are answered from the same set, so a name left in it counts as a new
    // press on each frame. A test that wants one press must clear the set after one step.
    bool GetButtonDown(std::string_view action) override { return buttonsDown.contains(action); }

    bool GetButton(std::string_view action) override { return buttonsDown.contains(action); }

    bool GetButtonUp(std::string_view) override { return false; }
};

class FPInventoryTest : public veltra::test::SceneFixture {
protected:
    WeaponItem* MakeItem(const std::string& group) {
        // Items sit behind unique pointers, so the raw pointers handed out stay valid when the
        // vector grows. The fixture owns them for the length of the test.
        items.push_back(std::make_unique<WeaponItem>());
        items.back()->SetGroup(group);
        return items.back().get();
    }

    /// A weapon object for `item` under the container, inactive; animated ones wait 0.5 s each way.
    engine::SceneObject* AddWeapon(WeaponItem* item, bool animated = false) {
        engine::SceneObject* weapon = CreateObject("Weapon" + std::to_string(weapons.size()));
        weapon->GetTransform().SetParent(&container->GetTransform());
        // The identifier ties the object to its item, which is how the inventory can find the
        // object for an item among the container's children.
        weapon->AddComponent<WeaponIdentifier>()->SetWeaponItem(item);
        if (animated) {
            weapon->AddComponent<FakeWeaponAnimation>();
        }
        // Weapons start hidden, so an active one has been drawn by the inventory.
        weapon->SetActive(false);
        weapons[item] = weapon;
        return weapon;
    }

    /// Creates the inventory over the weapons added so far, then runs its first frame.
    void Build(std::vector<InventoryGroup> groups, KeyCode startKey) {
        // Adding the component to an inactive player delays its start until the container, groups
        // and start key are set and the callbacks are attached.
        player->SetActive(false);
        inventory = player->AddComponent<FPInventory>();
        inventory->SetWeaponsContainer(&container->GetTransform());
        inventory->SetGroups(std::move(groups));
        inventory->SetStartWeaponKey(startKey);
        // Attached before activation, so drawing the start weapon is recorded as well. One later
        // switch by key therefore leaves two entries in the list.
        inventory->OnSwitchCallback.Add([this](engine::Transform* drawn) { switched.push_back(drawn); });
        inventory->OnDropCallback.Add([this](engine::Transform* dropped) { dropped_.push_back(dropped); });
        player->SetActive(true);
        Step();
    }

    void Press(std::vector<KeyCode> keys) {
        for (KeyCode key : keys) {
            // The keys go down together before the frame runs, so the inventory sees them at the
            // same moment and their order in the argument cannot matter.
            engine::Input::SetKeyState(key, true);
        }
        Step();
        for (KeyCode key : keys) {
            engine::Input::SetKeyState(key, false);
        }
        // A second frame with the keys up, so pressing the same key again later counts as a new
        // press.
        Step();
    }

    bool Drawn(WeaponItem* item) const { return weapons.at(item)->ActiveSelf(); }

    /// The thrown copies of the pickup template.
    std::vector<engine::SceneObject*> Pickups() {
        std::vector<engine::SceneObject*> thrown;
        for (engine::SceneObject* object : ActiveScene().Objects()) {
            // Copies are recognised by a name beginning with "Pickup"; rfind from position 0 tests
            // the prefix alone. The template matches too and is left out by its address.
            if (object != pickupTemplate && object->GetName().rfind("Pickup", 0) == 0) {
                thrown.push_back(object);
            }
        }
        return thrown;
    }

    void SetUp() override {
        SceneFixture::SetUp();
        player = CreateObject("Player");
        container = CreateObject("Container");
        container->GetTransform().SetParent(&player->GetTransform());
        // Away from the origin, so a pickup thrown from the wrong place shows up in the position
        // check.
        container->GetTransform().SetPosition({1.0f, 1.5f, 0.0f});
        pickupTemplate = CreateObject("Pickup");
        pickupTemplate->GetTransform().SetPosition({100.0f, 0.0f, 0.0f});
        input = CreateObject("Input")->AddComponent<ScriptedController>();
    }

    std::vector<std::unique_ptr<WeaponItem>> items;
    std::map<const WeaponItem*, engine::SceneObject*> weapons;
    engine::SceneObject* player = nullptr;
    engine::SceneObject* container = nullptr;
    engine::SceneObject* pickupTemplate = nullptr;
    ScriptedController* input = nullptr;
    FPInventory* inventory = nullptr;
    std::vector<engine::Transform*> switched;
    std::vector<engine::Transform*> dropped_;
};

// Weapons without an animation component need no waiting, so a switch by key is complete within
// the two frames of Press.
TEST_F(FPInventoryTest, DrawsTheStartWeaponAndSwitchesByKey) {
    WeaponItem* rifle = MakeItem("Rifles");
    WeaponItem* pistol = MakeItem("Pistols");
    AddWeapon(rifle);
    AddWeapon(pistol);
    Build({{"Rifles", {{KeyCode::Alpha1, rifle}}}, {"Pistols", {{KeyCode::Alpha2, pistol}}}},
          KeyCode::Alpha1);

    EXPECT_TRUE(Drawn(rifle));
    EXPECT_EQ(inventory->GetActiveWeaponKey(), KeyCode::Alpha1);
    EXPECT_EQ(FPInventory::instance.Get(), inventory);

    Press({KeyCode::Alpha2});
    EXPECT_FALSE(Drawn(rifle));
    EXPECT_TRUE(Drawn(pistol));
    EXPECT_EQ(inventory->GetActiveWeaponItem(), pistol);
    EXPECT_EQ(inventory->GetActiveWeaponTransform(), &weapons[pistol]->GetTransform());
    // One entry for the start weapon drawn in Build and one for the key press.
    ASSERT_EQ(switched.size(), 2u);
    EXPECT_EQ(switched.back(), &weapons[pistol]->GetTransform());
}

TEST_F(FPInventoryTest, RefusesEveryRequestWhileASwitchRuns) {
    WeaponItem* first = MakeItem("Rifles");
    WeaponItem* second = MakeItem("Rifles");
    WeaponItem* third = MakeItem("Rifles");
    AddWeapon(first, true);
    AddWeapon(second, true);
    AddWeapon(third, true);
    Build({{"Rifles", {{KeyCode::Alpha1, first}, {KeyCode::Alpha2, second}, {KeyCode::Alpha3, third}}}},
          KeyCode::Alpha1);
    // Lets the 0.5 s take-in of the start weapon finish. Until then its key is not set and new
    // requests would be refused.
    RunSeconds(0.6f);
    ASSERT_EQ(inventory->GetActiveWeaponKey(), KeyCode::Alpha1);

    // From here the switch holsters for 0.5 s and then draws for 0.5 s. The two frames spent in
    // Press put the first check at about 0.03 s, the next at 0.53 s with the new weapon out but
    // not ready, and the last at 1.03 s.
    ASSERT_TRUE(inventory->ActivateWeapon(second));
    EXPECT_FALSE(inventory->ActivateWeapon(third));
    EXPECT_FALSE(inventory->ActivateWeapon(KeyCode::Alpha3));
    // Drop and hide return nothing, so their refusal is read from what follows: one holster
    // animation, the old weapon still out and three weapons still held.
    inventory->Drop();
    inventory->HideWeapon();
    Press({KeyCode::Alpha3});
    EXPECT_EQ(weapons[first]->GetComponent<FakeWeaponAnimation>()->takeOutPlays, 1);
    EXPECT_TRUE(Drawn(first)) << "the old weapon stays out for its take-out time";

    RunSeconds(0.5f);
    EXPECT_FALSE(Drawn(first));
    EXPECT_TRUE(Drawn(second));
    EXPECT_EQ(inventory->GetActiveWeaponKey(), KeyCode::None) << "no key until the take-in has passed";

    RunSeconds(0.5f);
    EXPECT_EQ(inventory->GetActiveWeaponKey(), KeyCode::Alpha2);
    EXPECT_FALSE(Drawn(third));
    EXPECT_EQ(inventory->WeaponCount(), 3) << "the refused drop removed nothing";
    EXPECT_FALSE(inventory->GetInventoryCoroutine().IsProcessing());
}

// When several keys go down in one frame, the groups are walked in order and their slots in order,
// and the first match ends the search.
TEST_F(FPInventoryTest, FirstPressedSlotInWalkOrderWins) {
    WeaponItem* rifle = MakeItem("Rifles");
    WeaponItem* pistol = MakeItem("Pistols");
    WeaponItem* knife = MakeItem("Pistols");
    AddWeapon(rifle);
    AddWeapon(pistol);
    AddWeapon(knife);
    Build({{"Rifles", {{KeyCode::Alpha1, rifle}}},
           {"Pistols", {{KeyCode::Alpha2, pistol}, {KeyCode::Alpha3, knife}}}},
          KeyCode::Alpha1);

    // Alpha3 is named first on purpose; Alpha2 still wins because its slot comes earlier in the
    // group.
    Press({KeyCode::Alpha3, KeyCode::Alpha2});
    EXPECT_TRUE(Drawn(pistol));
    EXPECT_FALSE(Drawn(knife));
    EXPECT_EQ(inventory->GetActiveWeaponKey(), KeyCode::Alpha2);
}

TEST_F(FPInventoryTest, DrawnKeyDoesNothingButRedrawsAHiddenWeapon) {
    WeaponItem* rifle = MakeItem("Rifles");
    AddWeapon(rifle);
    int hides = 0;
    Build({{"Rifles", {{KeyCode::Alpha1, rifle}}}}, KeyCode::Alpha1);
    // Added after Build, so it counts only hides that happen from here on.
    inventory->OnHideCallback.Add([&hides] { ++hides; });

    Press({KeyCode::Alpha1});
    // Still the one entry from the start weapon: asking for the weapon that is already out starts
    // no switch.
    EXPECT_EQ(switched.size(), 1u);

    inventory->HideWeapon();
    Step();
    EXPECT_FALSE(Drawn(rifle));
    EXPECT_EQ(hides, 1);
    EXPECT_EQ(inventory->GetActiveWeaponKey(), KeyCode::Alpha1) << "a hidden weapon stays current";

    // The current key is still Alpha1, but the weapon is hidden, so the same key press that did
    // nothing before must now draw it.
    Press({KeyCode::Alpha1});
    EXPECT_TRUE(Drawn(rifle));
    EXPECT_EQ(switched.size(), 2u);
}

TEST_F(FPInventoryTest, WheelStepsThroughSlotsAndGroups) {
    WeaponItem* a = MakeItem("First");
    WeaponItem* b = MakeItem("First");
    WeaponItem* c = MakeItem("Second");
    AddWeapon(a);
    AddWeapon(b);
    AddWeapon(c);
    // The last slot of the second group is left empty, to test what the wheel does when it lands
    // on a slot without a weapon.
    Build({{"First", {{KeyCode::Alpha1, a}, {KeyCode::Alpha2, b}}},
           {"Second", {{KeyCode::Alpha3, c}, {KeyCode::Alpha4, nullptr}}}},
          KeyCode::None);
    ASSERT_EQ(inventory->GetActiveWeaponKey(), KeyCode::None);

    struct Case {
        const char* name;
        float axis;
        KeyCode expected;
    };

    // The cases run in order on one inventory, each starting from the weapon the one before left:
    // 1, 1, 2, 3, 3, 1, 3. Going up from Alpha3 leads to Alpha1 and not to the neighbouring
    // Alpha2, because entering another group takes its first held weapon.
    const Case cases[] = {
        {"no current weapon: first held of the first group", -1.0f, KeyCode::Alpha1},
        {"threshold exactly 1 - sensitivity is ignored", -0.25f, KeyCode::Alpha1},
        {"down to the next slot", -0.3f, KeyCode::Alpha2},
        {"down past the last slot: next group", -1.0f, KeyCode::Alpha3},
        {"down onto an empty slot: nothing", -1.0f, KeyCode::Alpha3},
        {"up before the first slot: previous group's first held", 1.0f, KeyCode::Alpha1},
        {"up before the first slot of the first group: last group", 1.0f, KeyCode::Alpha3},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        input->axes[std::string(INC::MouseWheel)] = testCase.axis;
        Step();
        // Without this, the following frame would read the axis again and move one slot further.
        input->axes.clear();
        Step();
        EXPECT_EQ(inventory->GetActiveWeaponKey(), testCase.expected);
        EXPECT_TRUE(Drawn(inventory->GetActiveWeaponItem()));
    }
}

// With one group there is no other to move to, so going up from the first slot ends at the last
// slot of the same group.
TEST_F(FPInventoryTest, WheelWrapsWithinASingleGroup) {
    WeaponItem* a = MakeItem("Only");
    WeaponItem* b = MakeItem("Only");
    AddWeapon(a);
    AddWeapon(b);
    Build({{"Only", {{KeyCode::Alpha1, a}, {KeyCode::Alpha2, b}}}}, KeyCode::Alpha1);

    input->axes[std::string(INC::MouseWheel)] = 1.0f;
    Step();
    EXPECT_EQ(inventory->GetActiveWeaponKey(), KeyCode::Alpha2);
    // The axis was not cleared, so this frame is a second notch in the same direction, from Alpha2
    // up to Alpha1.
    Step();
    EXPECT_EQ(inventory->GetActiveWeaponKey(), KeyCode::Alpha1);
}

TEST_F(FPInventoryTest, DropThrowsThePickupAndEmptiesTheSlot) {
    WeaponItem* rifle = MakeItem("Rifles");
    WeaponItem* plain = MakeItem("Rifles");
    // Only the rifle gets a pickup template; the second item covers a drop that has nothing to
    // throw.
    rifle->SetDropObject(DropObject(pickupTemplate));
    AddWeapon(rifle);
    AddWeapon(plain);
    Build({{"Rifles", {{KeyCode::Alpha1, rifle}, {KeyCode::Alpha2, plain}}}}, KeyCode::Alpha1);

    input->buttonsDown.insert(std::string(INC::Drop));
    Step();
    input->buttonsDown.clear();

    EXPECT_FALSE(Drawn(rifle));
    EXPECT_FALSE(inventory->ContainsWeapon(rifle));
    EXPECT_EQ(inventory->GetActiveWeaponKey(), KeyCode::None);
    // The slot and its key remain and hold no item, so the key can take another weapon later.
    EXPECT_EQ(inventory->GetStoredWeaponItems().at(KeyCode::Alpha1).Get(), nullptr);
    ASSERT_EQ(dropped_.size(), 1u);
    EXPECT_EQ(dropped_[0], &weapons[rifle]->GetTransform());
    ASSERT_EQ(Pickups().size(), 1u);

    // With no current weapon, dropping does nothing.
    Step();
    inventory->Drop();
    EXPECT_EQ(dropped_.size(), 1u);

    // An item without a pickup template leaves the inventory without spawning one.
    ASSERT_TRUE(inventory->ActivateWeapon(plain));
    // A drop is refused while a switch runs, so a frame passes between drawing the weapon and
    // dropping it.
    Step();
    inventory->Drop();
    EXPECT_EQ(dropped_.size(), 2u);
    EXPECT_EQ(Pickups().size(), 1u);
    EXPECT_EQ(inventory->WeaponCount(), 0);
}

// The throw distance is not set here, so the default of 2 m applies, measured from the container
// along its forward direction.
TEST_F(FPInventoryTest, PickupLandsAlongTheContainerForward) {
    WeaponItem* rifle = MakeItem("Rifles");
    rifle->SetDropObject(DropObject(pickupTemplate));
    AddWeapon(rifle);
    Build({{"Rifles", {{KeyCode::Alpha1, rifle}}}}, KeyCode::Alpha1);

    inventory->Drop();
    // Read before a further frame runs, so the pickup is still where it was placed and has not
    // moved under its throwing force.
    const std::vector<engine::SceneObject*> thrown = Pickups();
    ASSERT_EQ(thrown.size(), 1u);
    const engine::Vector3 expected =
        container->GetTransform().GetPosition() + container->GetTransform().Forward() * 2.0f;
    const engine::Vector3 actual = thrown[0]->GetTransform().GetPosition();
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

// A full group accepts a new weapon only by swapping out the drawn one. With the rifle drawn, a
// pistol for the equally full pistol group is refused, while a new rifle takes over the slot and
// key of the old one.
TEST_F(FPInventoryTest, AddingToAFullGroupReplacesTheDrawnWeaponOfThatGroup) {
    WeaponItem* rifle = MakeItem("Rifles");
    WeaponItem* pistol = MakeItem("Pistols");
    WeaponItem* newRifle = MakeItem("Rifles");
    WeaponItem* newPistol = MakeItem("Pistols");
    rifle->SetDropObject(DropObject(pickupTemplate));
    AddWeapon(rifle);
    AddWeapon(pistol);
    AddWeapon(newRifle);
    AddWeapon(newPistol);
    Build({{"Rifles", {{KeyCode::Alpha1, rifle}}}, {"Pistols", {{KeyCode::Alpha2, pistol}}}},
          KeyCode::Alpha1);

    EXPECT_FALSE(inventory->Add(newPistol)) << "the drawn weapon is of another group";
    EXPECT_FALSE(inventory->ContainsWeapon(newPistol));

    // Neither weapon has an animation system: the routine ends inside Replace's start.
    ASSERT_TRUE(inventory->Add(newRifle));
    EXPECT_EQ(inventory->GetActiveWeaponKey(), KeyCode::Alpha1);
    EXPECT_EQ(inventory->GetActiveWeaponItem(), newRifle);
    EXPECT_TRUE(Drawn(newRifle));
    EXPECT_FALSE(Drawn(rifle));
    EXPECT_FALSE(inventory->ContainsWeapon(rifle));
    // The replaced rifle is thrown as in a drop, since it carries a pickup template.
    EXPECT_EQ(Pickups().size(), 1u);
    // The single entry is the start weapon from Build.
    EXPECT_EQ(switched.size(), 1u) << "a replace runs no switch callback";
    Step();

    // The mended key keeps the weapon selectable: another weapon can be drawn and this one again.
    Press({KeyCode::Alpha2});
    EXPECT_TRUE(Drawn(pistol));
    Press({KeyCode::Alpha1});
    EXPECT_TRUE(Drawn(newRifle));
}

// The new weapon is already visible during its take-in, but the current key stays None until that
// has passed. Code that needs a usable weapon has to look at the key, not at the object.
TEST_F(FPInventoryTest, AnimatedReplaceSetsTheKeyAfterTheTakeIn) {
    WeaponItem* rifle = MakeItem("Rifles");
    WeaponItem* newRifle = MakeItem("Rifles");
    AddWeapon(rifle, true);
    AddWeapon(newRifle, true);
    // The new rifle has an object under the container but no slot, so the replacement is what
    // brings it into the inventory.
    Build({{"Rifles", {{KeyCode::Alpha1, rifle}}}}, KeyCode::Alpha1);
    RunSeconds(0.6f);

    ASSERT_TRUE(inventory->Replace(newRifle));
    EXPECT_TRUE(inventory->GetInventoryCoroutine().IsProcessing());
    EXPECT_FALSE(inventory->Replace(rifle)) << "refused while the replace runs";
    // At 0.6 s the holstering of 0.5 s is over and the draw has begun; a further 0.5 s reaches 1.1
    // s, past the full second both need.
    RunSeconds(0.6f);
    EXPECT_TRUE(Drawn(newRifle));
    EXPECT_EQ(inventory->GetActiveWeaponKey(), KeyCode::None);
    RunSeconds(0.5f);
    EXPECT_EQ(inventory->GetActiveWeaponKey(), KeyCode::Alpha1);
    EXPECT_EQ(inventory->GetActiveWeaponItem(), newRifle);
}

// Replacing with two items names the held weapon to give up and the one to put in its slot. Both
// must share a group and the second must already be held.
TEST_F(FPInventoryTest, ReplacingAHeldWeaponThatIsNotDrawnOnlyRewritesItsSlot) {
    WeaponItem* rifle = MakeItem("Rifles");
    WeaponItem* spare = MakeItem("Rifles");
    WeaponItem* other = MakeItem("Rifles");
    WeaponItem* pistol = MakeItem("Pistols");
    AddWeapon(rifle);
    AddWeapon(spare);
    AddWeapon(other);
    AddWeapon(pistol);
    Build({{"Rifles", {{KeyCode::Alpha1, rifle}, {KeyCode::Alpha2, spare}, {KeyCode::Alpha3, other}}},
           {"Pistols", {{KeyCode::Alpha4, pistol}}}},
          KeyCode::Alpha1);

    EXPECT_FALSE(inventory->Replace(spare, pistol)) << "groups differ";
    // The other item keeps its own slot at Alpha3 and now also fills Alpha2, while the drawn rifle
    // is not disturbed.
    ASSERT_TRUE(inventory->Replace(spare, other));
    Step();
    EXPECT_TRUE(Drawn(rifle));
    EXPECT_EQ(inventory->GetStoredWeaponItems().at(KeyCode::Alpha2).Get(), other);

    // The spare lost its slot in the step above, so it is no longer held and cannot be used as a
    // replacement.
    ASSERT_TRUE(inventory->Replace(rifle, spare) == false) << "the replacement must be held";
    // This time the weapon given up is the drawn one, so the object in hand has to change as well
    // as the slot.
    ASSERT_TRUE(inventory->Replace(rifle, other));
    EXPECT_EQ(inventory->GetActiveWeaponItem(), other);
    EXPECT_TRUE(Drawn(other));
    EXPECT_FALSE(Drawn(rifle));
}

TEST_F(FPInventoryTest, IdenticalWeaponsFillTheNextEmptySlotOnlyWhenAllowed) {
    WeaponItem* rifle = MakeItem("Rifles");
    AddWeapon(rifle);
    Build({{"Rifles", {{KeyCode::Alpha1, rifle}, {KeyCode::Alpha2, nullptr}}}}, KeyCode::None);

    // Refused although Alpha2 is empty, because the item is already held. The check that the group
    // is not full rules out lack of space as the reason.
    EXPECT_FALSE(inventory->Add(rifle));
    EXPECT_FALSE(inventory->IsFull("Rifles"));
    inventory->AllowIdenticalWeapons(true);
    EXPECT_TRUE(inventory->Add(rifle));
    EXPECT_EQ(inventory->GetStoredWeaponItems().at(KeyCode::Alpha2).Get(), rifle);
    EXPECT_TRUE(inventory->IsFull("Rifles"));
    // Counts filled slots and not distinct items: the one rifle fills two.
    EXPECT_EQ(inventory->WeaponCount(), 2);
}

// Slots can be reached through the key table, the name index and the numbered groups. Each edit
// has to show up in these alike, or a weapon could be found one way and not another.
TEST_F(FPInventoryTest, EditsGroupsAndSlotsThroughEveryIndex) {
    WeaponItem* rifle = MakeItem("Rifles");
    WeaponItem* grenade = MakeItem("Grenades");
    AddWeapon(rifle);
    AddWeapon(grenade);
    Build({{"Rifles", {{KeyCode::Alpha1, rifle}}}}, KeyCode::Alpha1);

    EXPECT_FALSE(inventory->AddGroup("", {}));
    // A group needs a name, so the empty one before was refused. This group starts with an empty
    // slot for the grenade added below.
    ASSERT_TRUE(inventory->AddGroup("Grenades", {{KeyCode::G, nullptr}}));
    EXPECT_EQ(inventory->GroupCount("ignored"), 2);
    EXPECT_EQ(inventory->SlotCount("Grenades"), 1);
    EXPECT_EQ(inventory->SlotCount("Missing"), 0);
    // An unknown group has no room to offer, so it counts as full, and its slot count is zero.
    EXPECT_TRUE(inventory->IsFull("Missing"));

    // The target group comes from the item itself, whose group name is "Grenades"; the caller does
    // not pass it.
    ASSERT_TRUE(inventory->Add(grenade));
    EXPECT_EQ(inventory->GetGroupItems("Grenades")->at(0).GetWeaponItem(), grenade)
        << "the name index and the group share one list";
    EXPECT_EQ(inventory->GetGroup(1).GetInventorySlot(0).GetWeaponItem(), grenade);

    EXPECT_TRUE(inventory->AddSlot("Rifles", {KeyCode::Alpha2, nullptr}));
    EXPECT_FALSE(inventory->AddSlot("Missing", {KeyCode::Alpha3, nullptr}));
    EXPECT_EQ(inventory->SlotCount("Rifles"), 2);
    // Nothing is bound to this key, so nothing is removed and the two slots stay.
    EXPECT_FALSE(inventory->RemoveSlotFromGroup("Rifles", KeyCode::Alpha9));

    // Removing the drawn weapon's slot hides it and leaves no current weapon.
    EXPECT_TRUE(inventory->RemoveSlotFromGroup("Rifles", KeyCode::Alpha1));
    Step();
    EXPECT_FALSE(Drawn(rifle));
    EXPECT_FALSE(inventory->HasActiveWeapon());

    ASSERT_TRUE(inventory->ActivateWeapon(KeyCode::G));
    Step();
    EXPECT_TRUE(Drawn(grenade));
    // The group goes while its weapon is drawn, so the weapon must be hidden and the current key
    // cleared, besides the slot leaving the key table and the name index.
    EXPECT_TRUE(inventory->RemoveGroup("Grenades"));
    Step();
    EXPECT_FALSE(inventory->HasActiveWeapon());
    EXPECT_FALSE(Drawn(grenade));
    EXPECT_EQ(inventory->GroupCount(""), 1);
    EXPECT_FALSE(inventory->GetStoredWeaponItems().contains(KeyCode::G));
    EXPECT_EQ(inventory->GetGroupItems("Grenades"), nullptr);
    // Its slot went with the group, so no slot holds the grenade any more and there is nothing to
    // remove.
    EXPECT_TRUE(inventory->Remove(grenade) == false);
}

// Unlike a drop, which sets the current key to None, removing an item leaves the key current with
// no item behind it. Callers must therefore expect a null item and transform even while a key is
// set.
TEST_F(FPInventoryTest, RemoveEmptiesTheSlotButKeepsTheKey) {
    WeaponItem* rifle = MakeItem("Rifles");
    AddWeapon(rifle);
    Build({{"Rifles", {{KeyCode::Alpha1, rifle}}}}, KeyCode::Alpha1);

    EXPECT_TRUE(inventory->Remove(rifle));
    EXPECT_FALSE(inventory->Remove(rifle));
    EXPECT_EQ(inventory->GetActiveWeaponKey(), KeyCode::Alpha1);
    EXPECT_EQ(inventory->GetActiveWeaponItem(), nullptr);
    EXPECT_EQ(inventory->GetActiveWeaponTransform(), nullptr);
    ASSERT_TRUE(inventory->GetStoredWeaponItems().contains(KeyCode::Alpha1));
}

TEST_F(FPInventoryTest, DeathHolstersAndMutesAndWakingUpDrawsAgain) {
    WeaponItem* rifle = MakeItem("Rifles");
    WeaponItem* pistol = MakeItem("Pistols");
    AddWeapon(rifle);
    AddWeapon(pistol);
    // On the player before Build, so the health component is already there when the inventory
    // starts.
    auto* health = player->AddComponent<CharacterHealth>();
    Build({{"Rifles", {{KeyCode::Alpha1, rifle}}}, {"Pistols", {{KeyCode::Alpha2, pistol}}}},
          KeyCode::Alpha1);
    ASSERT_TRUE(Drawn(rifle));

    // Far more than the health restored below, so the one hit is fatal.
    health->TakeDamage(10000);
    Step();
    EXPECT_FALSE(Drawn(rifle));
    EXPECT_TRUE(inventory->MuteSelecting());
    Press({KeyCode::Alpha2});
    EXPECT_FALSE(Drawn(pistol)) << "a dead player selects nothing";

    // Giving health back revives the player. The inventory kept the rifle as its choice through
    // death, so it is drawn again without a key press.
    health->SetHealth(100);
    Step();
    EXPECT_FALSE(inventory->MuteSelecting());
    EXPECT_TRUE(Drawn(rifle));
    EXPECT_EQ(inventory->GetActiveWeaponKey(), KeyCode::Alpha1);
}

TEST(ItemDataTest, DropObjectsCompareByTemplateOnly) {
    engine::SceneObject* none = nullptr;
    // The template is null and the numbers differ from the defaults of 25 and 2 checked below, yet
    // the object equals none, so an item is known to have no pickup by its missing template alone.
    const DropObject empty(none, 3.0f, nullptr, 9.0f, {1.0f, 2.0f, 3.0f});
    EXPECT_EQ(empty, DropObject::none);
    EXPECT_EQ(DropObject::none.GetForce(), 25.0f);
    EXPECT_EQ(DropObject::none.GetDistance(), 2.0f);
    EXPECT_NE(empty.Hash(), DropObject::none.Hash());
}

TEST(ItemDataTest, BallsVarianceSpreadsXAndYOnly) {
    BulletItem bullet;
    const engine::Vector3 angles{10.0f, 20.0f, 30.0f};
    // The variance has not been set yet, and the angles come back exactly as given, so an unset
    // bullet flies straight.
    const engine::Vector3 straight = bullet.GetRandomVarianceDirection(angles);
    EXPECT_EQ(straight.x, 10.0f);
    EXPECT_EQ(straight.y, 20.0f);
    // A variance of 2 allows up to 2 either way on x and y: 10 gives 8 to 12, and 20 gives 18 to
    // 22. The z angle must be returned exactly.
    bullet.SetBallsVariance(2.0f);
    // The ranges would also accept a direction that never changes, so at least one of the 50 shots
    // has to differ from the straight one.
    bool moved = false;
    for (int shot = 0; shot < 50; ++shot) {
        const engine::Vector3 spread = bullet.GetRandomVarianceDirection(angles);
        EXPECT_GE(spread.x, 8.0f);
        EXPECT_LE(spread.x, 12.0f);
        EXPECT_GE(spread.y, 18.0f);
        EXPECT_LE(spread.y, 22.0f);
        EXPECT_EQ(spread.z, 30.0f);
        moved = moved || spread.x != 10.0f || spread.y != 20.0f;
    }
    EXPECT_TRUE(moved);
    EXPECT_EQ(bullet.GetDamage(), 5);
    EXPECT_EQ(bullet.GetBallsNumber(), 1);
    EXPECT_FLOAT_EQ(bullet.GetImpulse(), 1.75f);
}

TEST(ItemDataTest, ItemsGetDistinctIdentifiersAndGrenadesTheirGroup) {
    WeaponItem first;
    WeaponItem second;
    // A GUID is written with 36 characters in groups of 8, 4, 4, 4 and 12. Its first 32 include
    // the four hyphens, and without those 28 remain.
    EXPECT_EQ(first.GetID().size(), 28u) << "32 GUID characters without their hyphens";
    EXPECT_NE(first.GetID(), second.GetID());
    EXPECT_EQ(first.GetDisplayName(), "Item");
    EXPECT_EQ(GrenadeItem().GetGroup(), "Grenades");
}

} // namespace
} // namespace VeltraFPSRuntime::test
