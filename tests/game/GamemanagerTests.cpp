/*
 * Checks the static accessors that keep progress, coins and weapon ownership in the settings
 * store, first on an empty store and then after writes. Each accessor is a pair of overloads, one
 * that reads and one that writes, and they need no object in a scene. Only the coin bonus goes
 * through a component instance.
 */
#include "engine/settings/Settings.h"
#include "game/Gamemanager.h"
#include "tests/support/SceneFixture.h"

#include <gtest/gtest.h>

namespace {

using GamemanagerTest = veltra::test::SceneFixture;

TEST_F(GamemanagerTest, AFreshInstallReadsTheDefaults) {
    struct Case {
        const char* key;
        // The accessors are overloaded, and this pointer type selects the overload that takes no
        // argument and reads.
        int (*read)();
        int expected;
    };

    const Case cases[] = {
        {"TotalEarning", &Gamemanager::TotalEarning, 10},
        {"UnlockedLevel", &Gamemanager::UnlockedLevel, 1},
        {"Selectedlevel", &Gamemanager::Selectedlevel, 0},
        {"TDM", &Gamemanager::TDM, 0},
        {"Shop", &Gamemanager::Shop, 0},
        {"TDMSelectedlevel", &Gamemanager::TDMSelectedlevel, 0},
        {"Pistoli", &Gamemanager::Pistoli, 1},
        {"Vector", &Gamemanager::Vector, 0},
        {"AK47", &Gamemanager::AK47, 0},
        {"AR", &Gamemanager::AR, 0},
        {"MP4", &Gamemanager::MP4, 0},
        {"MachineGun", &Gamemanager::MachineGun, 0},
        {"Shotgunn", &Gamemanager::Shotgunn, 0},
        {"Snaper", &Gamemanager::Snaper, 0},
        {"SelectedGun", &Gamemanager::SelectedGun, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(c.read(), c.expected);
        // Defaults come from the reading code, so a key appears in the store only after a real
        // write.
        EXPECT_FALSE(engine::Settings::Store().HasKey(c.key)) << "reading writes nothing";
    }
    EXPECT_TRUE(Gamemanager::IsWeaponOwned(0));
    for (int index = 1; index < 8; ++index) {
        EXPECT_FALSE(Gamemanager::IsWeaponOwned(index)) << index;
    }
}

// Weapon index 2 is stored under the AK47 key and index 0 under the pistol key. Both directions
// are checked, since ownership is read from the store again at each call.
TEST_F(GamemanagerTest, WritesGoToTheStoreUnderTheirKeys) {
    Gamemanager::AK47(1);
    Gamemanager::UnlockedLevel(4);
    EXPECT_EQ(engine::Settings::Store().GetInt("AK47", -1), 1);
    EXPECT_EQ(engine::Settings::Store().GetInt("UnlockedLevel", -1), 4);
    EXPECT_TRUE(Gamemanager::IsWeaponOwned(2));
    Gamemanager::AK47(0);
    EXPECT_FALSE(Gamemanager::IsWeaponOwned(2)) << "0 makes the weapon not owned again";
    Gamemanager::Pistoli(2);
    EXPECT_FALSE(Gamemanager::IsWeaponOwned(0)) << "only 1 means owned";
}

TEST_F(GamemanagerTest, CoinaddAddsFiveHundredAndWorksAfterItsSceneIsGone) {
    auto* manager = CreateObject("Gamemanager")->AddComponent<Gamemanager>();
    EXPECT_EQ(Gamemanager::instance.Get(), manager);
    manager->coinadd();
    // The bonus of 500 is added to the default balance of 10, although no balance was stored
    // before.
    EXPECT_EQ(Gamemanager::TotalEarning(), 510);
    engine::Destroy(&manager->GetSceneObject());
    Step(1);
    // The instance reference must read as empty once its object is destroyed. The static calls
    // below still work because the balance lives in the store.
    EXPECT_FALSE(Gamemanager::instance);
    Gamemanager::TotalEarning(Gamemanager::TotalEarning() + 5);
    EXPECT_EQ(Gamemanager::TotalEarning(), 515);
}

} // namespace
