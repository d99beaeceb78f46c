/*
 * Checks which weapons a spawned player holds, which one is drawn, and how keys, the mouse wheel,
 * Draw and Unlock change that. Ownership is read from the settings store when the player starts,
 * so tests write the store before spawning. Frames are then stepped by hand, because a draw is a
 * switch that runs over several frames and has to finish before DrawnIndex is read. Results are
 * compared across the loadout, the inventory and the weapon objects' active flags, which must
 * agree.
 */
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/settings/Settings.h"
#include "framework/weapons/WeaponIdentifier.h"
#include "game/Gamemanager.h"
#include "tests/game/weapons/PlayerWeaponsFixture.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace {

using VeltraFPSRuntime::WeaponIdentifier;
using VeltraFPSRuntime::WeaponItem;

// In shop order, spelled as the weapon objects are named under the player. Index 7 is
// "SniperRifle" here, while its settings key is "Snaper".
constexpr std::array<const char*, 8> kWeaponNames = {"Pistol", "Vector",     "AK47",    "AR",
                                                     "MP4",    "MachineGun", "Shotgun", "SniperRifle"};

class WeaponLoadoutTest : public veltra::test::PlayerWeaponsFixture {
protected:
    // The tests compare these pointers to tell weapons apart, so the inventory and the loadout
    // must share the same item objects.
    WeaponItem* Item(int shopIndex) const {
        return loadout->weapons[static_cast<std::size_t>(shopIndex)].GetWeaponItem();
    }

    /// Shop indices of the weapons the inventory holds, in shop order.
    std::vector<int> Held() const {
        std::vector<int> held;
        for (int index = 0; index < WeaponLoadout::kWeaponCount; ++index) {
            if (inventory->ContainsWeapon(Item(index))) {
                held.push_back(index);
            }
        }
        return held;
    }

    /// Names of the weapon objects that are active.
    std::vector<std::string> ActiveWeapons() const {
        // Collecting all the names means a comparison with a one-element list also proves that the
        // other weapons are holstered.
        std::vector<std::string> names;
        for (const char* name : kWeaponNames) {
            if (const engine::SceneObject* weapon = Weapon(name); weapon != nullptr && weapon->ActiveSelf()) {
                names.emplace_back(name);
            }
        }
        return names;
    }

    // May be called again within one test, once the previous player has been destroyed and a frame
    // has passed.
    void Start() {
        SpawnPlayer();
        Step();
        WaitForSwitch();
    }
};

TEST_F(WeaponLoadoutTest, EveryShopWeaponHasItsObjectUnderTheWeaponCamera) {
    // No Step follows, so the weapons are seen before the loadout's first frame draws one of them.
    SpawnPlayer();
    ASSERT_EQ(loadout->weapons.size(), 8u);
    for (int index = 0; index < 8; ++index) {
        SCOPED_TRACE(kWeaponNames[static_cast<std::size_t>(index)]);
        engine::SceneObject* weapon = Weapon(kWeaponNames[static_cast<std::size_t>(index)]);
        ASSERT_NE(weapon, nullptr);
        EXPECT_FALSE(weapon->ActiveSelf()) << "holstered until drawn";
        const auto* identifier = weapon->GetComponent<WeaponIdentifier>();
        ASSERT_NE(identifier, nullptr);
        EXPECT_EQ(identifier->GetWeaponItem(), Item(index)) << "the loadout entry is this weapon's item";
        // Keys run upwards from Alpha1 in shop order: index 0 gives Alpha1 and index 7 gives
        // Alpha8.
        EXPECT_EQ(loadout->weapons[static_cast<std::size_t>(index)].GetKey(),
                  static_cast<engine::KeyCode>(static_cast<int>(engine::KeyCode::Alpha1) + index));
    }
}

TEST_F(WeaponLoadoutTest, AFreshStoreGivesThePistolOnlyAndDrawsIt) {
    Start();
    EXPECT_EQ(Held(), std::vector<int>{0});
    EXPECT_EQ(inventory->WeaponCount(), 1);
    EXPECT_EQ(inventory->GetActiveWeaponItem(), Item(0));
    EXPECT_EQ(loadout->DrawnIndex(), 0);
    EXPECT_EQ(ActiveWeapons(), std::vector<std::string>{"Pistol"});
    for (int index = 0; index < 8; ++index) {
        // Ownership of the pistol is a default that is read, not a value saved on the first run.
        EXPECT_FALSE(engine::Settings::Store().HasKey(Gamemanager::WeaponKey(index))) << "nothing written";
    }
}

TEST_F(WeaponLoadoutTest, BoughtWeaponsArePresentInTheirOwnSlots) {
    struct Case {
        const char* name;
        // Indices whose key is stored as 1. An index in neither list has no key and falls back to
        // its default.
        std::vector<int> bought;
        // Indices whose key is stored as 0, which overrides the default and so can take the pistol
        // away.
        std::vector<int> notOwned;
        // Expected DrawnIndex after the start: the lowest owned index, or -1 when nothing is
        // owned.
        int drawn;
    };

    const Case cases[] = {
        {"pistol and AK47", {2}, {}, 0},
        {"everything", {1, 2, 3, 4, 5, 6, 7}, {}, 0},
        {"pistol taken away, sniper and shotgun bought", {6, 7}, {0}, 6},
        {"nothing owned at all", {}, {0}, -1},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        for (int index = 0; index < 8; ++index) {
            // The store keeps its values from one case to the next, so each case begins by
            // removing them.
            engine::Settings::Store().DeleteKey(Gamemanager::WeaponKey(index));
        }
        for (int index : testCase.bought) {
            engine::Settings::Store().SetInt(Gamemanager::WeaponKey(index), 1);
        }
        for (int index : testCase.notOwned) {
            engine::Settings::Store().SetInt(Gamemanager::WeaponKey(index), 0);
        }
        Start();

        std::vector<int> expected;
        for (int index = 0; index < 8; ++index) {
            // Asking Gamemanager brings in the default pistol: for the first case, bought {2}
            // gives expected {0, 2}.
            if (Gamemanager::IsWeaponOwned(index)) {
                expected.push_back(index);
            }
        }
        EXPECT_EQ(Held(), expected);
        EXPECT_EQ(loadout->DrawnIndex(), testCase.drawn);
        for (int index : expected) {
            // Slot keys follow the shop order, whatever else is owned.
            const engine::KeyCode key = loadout->weapons[static_cast<std::size_t>(index)].GetKey();
            const auto& stored = inventory->GetStoredWeaponItems();
            ASSERT_TRUE(stored.contains(key));
            EXPECT_EQ(stored.at(key).Get(), Item(index));
        }
        engine::Destroy(player);
        // Lets the destruction complete before the next case spawns its own player.
        Step();
    }
}

TEST_F(WeaponLoadoutTest, NumberKeysSelectOwnedWeaponsOnly) {
    engine::Settings::Store().SetInt("Snaper", 1);
    Start();
    // Held for a single frame. Alpha8 stands for index 7, the weapon the "Snaper" key makes owned.
    engine::Input::SetKeyState(engine::KeyCode::Alpha8, true);
    Step();
    engine::Input::SetKeyState(engine::KeyCode::Alpha8, false);
    WaitForSwitch();
    EXPECT_EQ(loadout->DrawnIndex(), 7);
    EXPECT_EQ(ActiveWeapons(), std::vector<std::string>{"SniperRifle"});

    engine::Input::SetKeyState(engine::KeyCode::Alpha3, true);
    Step();
    engine::Input::SetKeyState(engine::KeyCode::Alpha3, false);
    WaitForSwitch();
    EXPECT_EQ(loadout->DrawnIndex(), 7) << "the AK47 is not owned";
}

TEST_F(WeaponLoadoutTest, TheMouseWheelStepsOverWeaponsNotOwnedAndWrapsAround) {
    engine::Settings::Store().SetInt("AK47", 1);
    engine::Settings::Store().SetInt("Snaper", 1);
    Start();
    // Turns the wheel for one frame, then sets the axis back to zero so that the wait does not
    // count as more turning. With 0, 2 and 7 held, negative values go 0, 2, 7, 0 and positive ones
    // go 0, 7, 2.
    const auto wheel = [this](float value) {
        engine::Input::SetAxisState("Mouse ScrollWheel", value);
        Step();
        engine::Input::SetAxisState("Mouse ScrollWheel", 0.0f);
        WaitForSwitch();
        return loadout->DrawnIndex();
    };
    EXPECT_EQ(wheel(-1.0f), 2);
    EXPECT_EQ(wheel(-1.0f), 7);
    EXPECT_EQ(wheel(-1.0f), 0) << "past the last weapon comes the first";
    EXPECT_EQ(wheel(1.0f), 7) << "and back the other way";
    EXPECT_EQ(wheel(1.0f), 2);
}

TEST_F(WeaponLoadoutTest, UnlockAddsTheWeaponForThisSceneAndStoresNothing) {
    Start();
    loadout->Unlock(6);
    EXPECT_TRUE(loadout->IsAvailable(6));
    EXPECT_TRUE(inventory->ContainsWeapon(Item(6)));
    // Availability and drawing are separate steps, and the pistol stays in hand until Draw asks
    // for the new weapon.
    EXPECT_EQ(loadout->DrawnIndex(), 0) << "unlocking does not draw";

    loadout->Draw(6);
    WaitForSwitch();
    EXPECT_EQ(loadout->DrawnIndex(), 6);
    EXPECT_EQ(ActiveWeapons(), std::vector<std::string>{"Shotgun"});
    EXPECT_FALSE(engine::Settings::Store().HasKey("Shotgunn"));
    EXPECT_EQ(Gamemanager::Shotgunn(), 0);

    // The next level's player starts without it.
    engine::Destroy(player);
    Step();
    // The unlock lived in the destroyed player, so a new one is set up from the store alone.
    Start();
    EXPECT_FALSE(loadout->IsAvailable(6));
    EXPECT_EQ(Held(), std::vector<int>{0});
}

TEST_F(WeaponLoadoutTest, UnlockBeforeTheFirstFrameJoinsTheOwnedWeapons) {
    // Stored as 0 to take away the default pistol, which would otherwise be drawn first and hide
    // the result.
    engine::Settings::Store().SetInt("Pistoli", 0);
    SpawnPlayer();
    // Called between the spawn and the first frame, so the loadout must keep this unlock when it
    // fills the inventory.
    loadout->Unlock(3);
    Step();
    WaitForSwitch();
    EXPECT_EQ(Held(), std::vector<int>{3});
    EXPECT_EQ(loadout->DrawnIndex(), 3) << "the only weapon is drawn";
}

TEST_F(WeaponLoadoutTest, DrawingWhatIsNotAvailableOrOutOfRangeChangesNothing) {
    Start();
    // Index 2 is in range but not owned. The other three lie outside 0 to 7.
    for (int index : {2, -1, 8, 100}) {
        SCOPED_TRACE(index);
        loadout->Draw(index);
        // Unlock(2) would succeed and spoil the test, so for 2 the call gets -5. The values out of
        // range are passed on as they are.
        loadout->Unlock(index < 0 || index > 7 ? index : -5);
        WaitForSwitch();
        EXPECT_EQ(loadout->DrawnIndex(), 0);
        EXPECT_EQ(Held(), std::vector<int>{0});
    }
    EXPECT_FALSE(loadout->IsAvailable(2));
}

TEST_F(WeaponLoadoutTest, ADrawDuringASwitchWaitsForIt) {
    engine::Settings::Store().SetInt("AK47", 1);
    engine::Settings::Store().SetInt("MP4", 1);
    // Start is not used because it would wait for the first draw to end, and this test needs that
    // switch still running.
    SpawnPlayer();
    Step();
    ASSERT_TRUE(inventory->GetInventoryCoroutine().IsProcessing()) << "the pistol is being drawn";
    loadout->Draw(2);
    loadout->Draw(4);
    // The first wait ends the pistol's draw, the Step gives the kept request a frame to begin, and
    // the second wait sees that switch through.
    WaitForSwitch();
    Step();
    WaitForSwitch();
    EXPECT_EQ(loadout->DrawnIndex(), 4) << "the last request wins";
    EXPECT_EQ(ActiveWeapons(), std::vector<std::string>{"MP4"});
}

TEST_F(WeaponLoadoutTest, AMutedInventoryDrawsNothing) {
    engine::Settings::Store().SetInt("AK47", 1);
    Start();
    inventory->MuteSelecting(true);
    loadout->Draw(2);
    WaitForSwitch();
    // Extra frames, so that a request merely put off would have had time to take effect.
    Step(5);
    EXPECT_EQ(loadout->DrawnIndex(), 0);
    inventory->MuteSelecting(false);
    // Asked again after unmuting, so this shows that a new request works once the mute is lifted.
    loadout->Draw(2);
    WaitForSwitch();
    EXPECT_EQ(loadout->DrawnIndex(), 2);
}

TEST_F(WeaponLoadoutTest, FindSeesOnlyALivePlayer) {
    EXPECT_EQ(WeaponLoadout::Find(), nullptr);
    Start();
    EXPECT_EQ(WeaponLoadout::Find(), loadout);
    engine::Destroy(player);
    // Find must return null once the player is gone, not a pointer to the destroyed loadout.
    Step();
    EXPECT_EQ(WeaponLoadout::Find(), nullptr);
}

} // namespace
