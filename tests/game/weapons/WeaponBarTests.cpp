/*
 * Drives the weapon bar prefab under a canvas and checks how its buttons and lock covers act on
 * the player's loadout, and how the loadout shows in the bar. A test that needs owned weapons
 * writes them to the settings store first, then calls Start, which spawns the player, builds the
 * bar and runs until the first weapon is drawn. Slots are looked up by child name and compared
 * with the bar's own lists, so the prefab's wiring is tested too. Presses go straight to the
 * Button components; results are read from the loadout, the covers' active flags and the slot
 * colours.
 */
#include "engine/app/App.h"
#include "engine/settings/Settings.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/Gamemanager.h"
#include "game/weapons/WeaponBar.h"
#include "tests/game/weapons/PlayerWeaponsFixture.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace {

// Position in this array is the shop index that Draw, Unlock and IsAvailable take. The strings
// must match the child names in the bar prefab, which differ from some settings keys: slot 7 is
// "Sniper" here but its key is "Snaper".
constexpr std::array<const char*, 8> kSlotNames = {"Pistol", "Vector",     "AK47",    "AR",
                                                   "MP4",    "MachineGun", "Shotgun", "Sniper"};

class WeaponBarTest : public veltra::test::PlayerWeaponsFixture {
protected:
    void TearDown() override {
        // The offline switch is static, so it would stay on for later tests if a test set it and
        // nothing cleared it here.
        engine::App::SetForcedOffline(false);
        PlayerWeaponsFixture::TearDown();
    }

    /// The player and the bar under a canvas, through their first frame and the first draw.
    void Start() {
        SpawnPlayer();
        engine::SceneObject* canvas = CreateObject("Canvas");
        canvas->AddComponent<engine::RectTransform>();
        canvas->AddComponent<engine::Canvas>();
        engine::SceneObject* prefab = engine::Resources::LoadPrefab("prefabs/WeaponBar.json");
        ASSERT_NE(prefab, nullptr);
        barObject = engine::Instantiate(*prefab, &canvas->GetTransform());
        ASSERT_NE(barObject, nullptr);
        bar = barObject->GetComponent<WeaponBar>();
        ASSERT_NE(bar, nullptr);
        for (int index = 0; index < 8; ++index) {
            // Checking each cover once here lets the tests use Cover(index) without a null check
            // of their own.
            ASSERT_NE(Cover(index), nullptr) << kSlotNames[static_cast<std::size_t>(index)];
        }
        Step();
        // The first frame starts drawing a weapon. Waiting for that switch gives the tests a
        // settled DrawnIndex to start from.
        WaitForSwitch();
    }

    /// The bar's child of that slot name (the select button), or null.
    engine::SceneObject* SelectButton(int index) const {
        if (barObject == nullptr) {
            return nullptr;
        }
        // Looks at direct children only, so an object of the same name deeper in the bar is not
        // found.
        for (engine::Transform* child : barObject->GetTransform().Children()) {
            if (child->GetSceneObject().GetName() == kSlotNames[static_cast<std::size_t>(index)]) {
                return &child->GetSceneObject();
            }
        }
        return nullptr;
    }

    /// The child "Lock" of the select button, or null.
    engine::SceneObject* Cover(int index) const {
        engine::SceneObject* button = SelectButton(index);
        if (button == nullptr) {
            return nullptr;
        }
        for (engine::Transform* child : button->GetTransform().Children()) {
            if (child->GetSceneObject().GetName() == "Lock") {
                return &child->GetSceneObject();
            }
        }
        return nullptr;
    }

    // True for any kind of connection, since it only rules out NotReachable.
    static bool NetworkReachable() {
        return engine::App::InternetReachability() != engine::App::NetworkReachability::NotReachable;
    }

    engine::SceneObject* barObject = nullptr;
    WeaponBar* bar = nullptr;
};

TEST_F(WeaponBarTest, EachSlotHasASelectButtonWithItsLockCoverOverIt) {
    Start();
    ASSERT_EQ(bar->covers.size(), 8u);
    for (int index = 0; index < 8; ++index) {
        SCOPED_TRACE(kSlotNames[static_cast<std::size_t>(index)]);
        engine::SceneObject* button = SelectButton(index);
        engine::SceneObject* cover = Cover(index);
        ASSERT_NE(button, nullptr);
        ASSERT_NE(cover, nullptr);
        EXPECT_NE(button->GetComponent<engine::Button>(), nullptr);
        EXPECT_NE(cover->GetComponent<engine::Button>(), nullptr) << "a cover takes the click itself";
        // The bar's list must hold the same object that the name lookup finds, which proves the
        // list is in shop order.
        EXPECT_EQ(bar->covers[static_cast<std::size_t>(index)].Get(), cover);
        EXPECT_EQ(cover->GetTransform().GetParent(), &button->GetTransform()) << "drawn over the button";
    }
}

TEST_F(WeaponBarTest, CoversShowWhileTheWeaponIsNotOwned) {
    engine::Settings::Store().SetInt("AK47", 1);
    engine::Settings::Store().SetInt("Snaper", 1);
    Start();
    // False at 0, 2 and 7: the pistol is owned without a stored key, and the two keys set above
    // belong to slots 2 and 7.
    const std::array<bool, 8> covered = {false, true, false, true, true, true, true, false};
    for (int index = 0; index < 8; ++index) {
        SCOPED_TRACE(kSlotNames[static_cast<std::size_t>(index)]);
        EXPECT_EQ(Cover(index)->ActiveSelf(), covered[static_cast<std::size_t>(index)]);
    }
}

TEST_F(WeaponBarTest, SelectButtonsDrawTheirWeapon) {
    engine::Settings::Store().SetInt("MP4", 1);
    Start();
    ASSERT_EQ(loadout->DrawnIndex(), 0);
    // Press calls the button directly, with no pointer position involved, so a cover lying on top
    // cannot intercept it.
    SelectButton(4)->GetComponent<engine::Button>()->Press();
    WaitForSwitch();
    EXPECT_EQ(loadout->DrawnIndex(), 4);

    // A covered weapon stays holstered even when its button is reached.
    SelectButton(5)->GetComponent<engine::Button>()->Press();
    WaitForSwitch();
    EXPECT_EQ(loadout->DrawnIndex(), 4);
}

TEST_F(WeaponBarTest, TheDrawnWeaponsSlotIsHighlighted) {
    engine::Settings::Store().SetInt("Shotgunn", 1);
    Start();
    ASSERT_EQ(bar->slots.size(), 8u);
    // Returns the indices of the slots that carry the selected colour. A vector, not a single
    // index, so that two lit slots or none at all also fail the comparison.
    const auto highlighted = [this] {
        std::vector<int> lit;
        for (int index = 0; index < 8; ++index) {
            const engine::Image* slot = bar->slots[static_cast<std::size_t>(index)].Get();
            EXPECT_EQ(slot, SelectButton(index)->GetComponent<engine::Image>());
            if (slot != nullptr && slot->color == bar->selectedColor) {
                lit.push_back(index);
            }
        }
        return lit;
    };
    EXPECT_EQ(highlighted(), std::vector<int>{0});
    SelectButton(6)->GetComponent<engine::Button>()->Press();
    WaitForSwitch();
    // One more frame after the switch, so that the bar has updated its colours for the newly drawn
    // weapon.
    Step();
    EXPECT_EQ(highlighted(), std::vector<int>{6});
    EXPECT_EQ(bar->slots[0]->color, bar->normalColor);
}

TEST_F(WeaponBarTest, ClickingACoverUnlocksTheWeaponForTheScene) {
    // Unlocking through a cover depends on the machine's real reachability, so without a network
    // this test is skipped and does not fail.
    if (!NetworkReachable()) {
        GTEST_SKIP() << "no network on this machine";
    }
    Start();
    Cover(5)->GetComponent<engine::Button>()->Press();
    // Read with no Step in between: the click itself must hide the cover, not a later frame.
    EXPECT_FALSE(Cover(5)->ActiveSelf());
    EXPECT_TRUE(loadout->IsAvailable(5));
    EXPECT_FALSE(engine::Settings::Store().HasKey("MachineGun")) << "the unlock is not stored";
    EXPECT_TRUE(Cover(6)->ActiveSelf()) << "other covers stay";

    SelectButton(5)->GetComponent<engine::Button>()->Press();
    WaitForSwitch();
    EXPECT_EQ(loadout->DrawnIndex(), 5);
}

TEST_F(WeaponBarTest, WithoutNetworkACoverClickDoesNothing) {
    Start();
    // Set after Start, so that only the click runs offline.
    engine::App::SetForcedOffline(true);
    Cover(3)->GetComponent<engine::Button>()->Press();
    // Gives the bar a frame in which a wrongly granted unlock would show as a hidden cover.
    Step();
    EXPECT_TRUE(Cover(3)->ActiveSelf());
    EXPECT_FALSE(loadout->IsAvailable(3));
}

TEST_F(WeaponBarTest, AWeaponUnlockedElsewhereLosesItsCoverInTheNextFrame) {
    Start();
    ASSERT_TRUE(Cover(1)->ActiveSelf());
    // Goes past the bar, which can only learn of the unlock by looking at the loadout in its next
    // frame.
    loadout->Unlock(1);
    Step();
    EXPECT_FALSE(Cover(1)->ActiveSelf());
    EXPECT_TRUE(Cover(2)->ActiveSelf());

    // A cover someone else hid stays hidden.
    Cover(7)->SetActive(false);
    // Slot 7 is still not owned, so a bar that set its covers from ownership each frame would
    // bring this one back.
    Step(3);
    EXPECT_FALSE(Cover(7)->ActiveSelf());
}

TEST_F(WeaponBarTest, WithoutAPlayerTheBarFollowsTheStoreAndIgnoresClicks) {
    engine::Settings::Store().SetInt("Vector", 1);
    // Built by hand because Start would spawn a player. The lookups need barObject alone, so bar
    // stays null here.
    engine::SceneObject* canvas = CreateObject("Canvas");
    canvas->AddComponent<engine::RectTransform>();
    canvas->AddComponent<engine::Canvas>();
    engine::SceneObject* prefab = engine::Resources::LoadPrefab("prefabs/WeaponBar.json");
    ASSERT_NE(prefab, nullptr);
    barObject = engine::Instantiate(*prefab, &canvas->GetTransform());
    Step();
    // With no loadout to ask, ownership comes from the store: slot 0 by default, slot 1 by its
    // key, and slot 2 stays covered.
    EXPECT_FALSE(Cover(0)->ActiveSelf());
    EXPECT_FALSE(Cover(1)->ActiveSelf());
    EXPECT_TRUE(Cover(2)->ActiveSelf());
    // Both kinds of button are pressed with no loadout present, and neither may fail or change a
    // cover.
    SelectButton(0)->GetComponent<engine::Button>()->Press();
    Cover(2)->GetComponent<engine::Button>()->Press();
    Step();
    EXPECT_TRUE(Cover(2)->ActiveSelf());
}

} // namespace
