/*
 * Checks the weapon shop against a scene with eight entries built in code. The arrows change the
 * current entry and the stored gun index, and a stepped frame then brings the buttons, texts and
 * bars in line, so most tests call a method, step once and read the interface. Coins and ownership
 * live in the settings store, which survives a rebuilt scene, and this is how a later visit to the
 * shop is played.
 */
#include "engine/app/App.h"
#include "engine/settings/Settings.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Text.h"
#include "game/Gamemanager.h"
#include "game/GunSelection.h"
#include "tests/support/SceneFixture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr int kEntries = 8;
// The prices 10 and 11 lie on either side of a balance of 10, so entries 1 and 2 test the exact
// limit. The rest differ from each other, so the price text identifies the entry.
constexpr int kPrices[kEntries] = {0, 10, 11, 200, 300, 400, 500, 600};

/// The shop as its scene lays it out: eight entries, each with its model, all but the pistol locked,
/// only the first model shown.
class GunSelectionTest : public veltra::test::SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        Build();
    }

    void TearDown() override {
        // The forced offline state is static and would otherwise leak into later tests when one
        // ends early.
        engine::App::SetForcedOffline(false);
        SceneFixture::TearDown();
    }

    /// A fresh shop, as on the next visit; the store is kept.
    void Rebuild() {
        for (engine::SceneObject* root : ActiveScene().RootObjects()) {
            engine::Destroy(root);
        }
        // The old shop goes before the new one is built, so the two do not share a frame.
        Step(1);
        Build();
    }

    void Build() {
        shop = CreateObject("Shop")->AddComponent<GunSelection>();
        shop->players = CreateObject("Players");
        for (int entry = 0; entry < kEntries; ++entry) {
            PlayerAttributes attributes;
            attributes.player = CreateObject("Model" + std::to_string(entry));
            attributes.player->GetTransform().SetParent(&shop->players->GetTransform(), false);
            attributes.player->SetActive(entry == 0);
            // Damage and fire rate grow with the index, so a bar's size shows which entry it was
            // filled from: entry 0 gives 0.1 and 0.05, entry 7 gives 0.8 and 0.4.
            attributes.Damage = 0.1f * static_cast<float>(entry + 1);
            attributes.Recoil = 0.5f;
            attributes.Firerate = 0.05f * static_cast<float>(entry + 1);
            attributes.Magzine = 0.9f;
            attributes.GunName = "Gun " + std::to_string(entry);
            attributes.price = kPrices[entry];
            // This is only the scene's starting value. The shop replaces it for weapons the store
            // lists as owned.
            attributes.Locked = entry != 0;
            shop->playerattributes.push_back(attributes);
        }
        shop->nextB = CreateObject("Next");
        shop->previousB = CreateObject("Previous");
        shop->play = CreateObject("Play");
        shop->buy = CreateObject("Buy");
        shop->nocoin = CreateObject("NoCoin");
        shop->nocoin->SetActive(false);
        shop->price = CreateObject("Price")->AddComponent<engine::Text>();
        shop->GunName = CreateObject("Name")->AddComponent<engine::Text>();
        shop->totalEarninig = CreateObject("Balance")->AddComponent<engine::Text>();
        shop->damage = CreateObject("Damage")->AddComponent<engine::Scrollbar>();
        shop->Recoil = CreateObject("Recoil")->AddComponent<engine::Scrollbar>();
        shop->Firerate = CreateObject("Firerate")->AddComponent<engine::Scrollbar>();
        shop->magzine = CreateObject("Magzine")->AddComponent<engine::Scrollbar>();
    }

    void Show(int entry) {
        // Moves forward only, so an entry before the current one is left unreached. The index must
        // be below kEntries, because Next() stops at the last entry and the loop would then not
        // end.
        while (shop->currentplayer < entry) {
            shop->Next();
        }
        Step(1);
    }

    /// The entries whose model is shown.
    std::vector<int> ModelsShown() const {
        // Returns all visible models and not just the first, so a previous model left visible
        // fails the comparison.
        std::vector<int> shown;
        for (int entry = 0; entry < kEntries; ++entry) {
            if (shop->playerattributes[entry].player->ActiveSelf()) {
                shown.push_back(entry);
            }
        }
        return shown;
    }

    static bool NetworkReachable() {
        return engine::App::InternetReachability() != engine::App::NetworkReachability::NotReachable;
    }

    GunSelection* shop = nullptr;
};

TEST_F(GunSelectionTest, AFreshInstallShowsThePistolReadyToPlay) {
    Step(1);
    // With nothing stored the selected gun reads as 1, so a 0 here can only come from the shop's
    // own write.
    EXPECT_EQ(Gamemanager::SelectedGun(), 0) << "the shop resets the stored index";
    EXPECT_TRUE(shop->play->ActiveSelf());
    EXPECT_FALSE(shop->buy->ActiveSelf());
    EXPECT_FALSE(shop->previousB->ActiveSelf());
    EXPECT_TRUE(shop->nextB->ActiveSelf());
    EXPECT_EQ(shop->totalEarninig->text, "10");
    EXPECT_EQ(shop->price->text, "0");
    EXPECT_EQ(shop->GunName->text, "Gun 0");
    EXPECT_FLOAT_EQ(shop->damage->GetSize(), 0.1f);
    EXPECT_FLOAT_EQ(shop->magzine->GetSize(), 0.9f);
    for (int entry = 1; entry < kEntries; ++entry) {
        EXPECT_TRUE(shop->playerattributes[entry].Locked) << entry;
    }
}

TEST_F(GunSelectionTest, TheArrowsStepThroughTheEntriesAndStopAtBothEnds) {
    Step(1);
    shop->Previous();
    EXPECT_EQ(shop->currentplayer, 0) << "nothing before the first entry";
    for (int entry = 1; entry < kEntries; ++entry) {
        SCOPED_TRACE(entry);
        shop->Next();
        Step(1);
        EXPECT_EQ(shop->currentplayer, entry);
        EXPECT_EQ(Gamemanager::SelectedGun(), entry);
        // Comparing with a one-element list checks both that the new model is shown and that the
        // one before it was hidden.
        EXPECT_EQ(ModelsShown(), std::vector<int>{entry});
        EXPECT_EQ(shop->price->text, std::to_string(kPrices[entry]));
        EXPECT_EQ(shop->GunName->text, "Gun " + std::to_string(entry));
        EXPECT_FLOAT_EQ(shop->Firerate->GetSize(), 0.05f * static_cast<float>(entry + 1));
        EXPECT_TRUE(shop->buy->ActiveSelf());
        EXPECT_FALSE(shop->play->ActiveSelf());
        EXPECT_TRUE(shop->previousB->ActiveSelf());
        EXPECT_EQ(shop->nextB->ActiveSelf(), entry < kEntries - 1);
    }
    // One more press at index 7 must change neither the current entry nor the stored index.
    shop->Next();
    EXPECT_EQ(shop->currentplayer, kEntries - 1) << "nothing after the last entry";
    EXPECT_EQ(Gamemanager::SelectedGun(), kEntries - 1);
    // Seven presses lead from entry 7 back to entry 0 without a frame in between, so the models
    // must come out right even when several steps share one frame.
    for (int entry = kEntries - 2; entry >= 0; --entry) {
        shop->Previous();
    }
    Step(1);
    EXPECT_EQ(shop->currentplayer, 0);
    EXPECT_EQ(ModelsShown(), std::vector<int>{0});
    EXPECT_FALSE(shop->previousB->ActiveSelf());
}

TEST_F(GunSelectionTest, BuyingNeedsABalanceAtLeastThePrice) {
    const struct {
        const char* name;
        int entry;
        bool bought;
        int balanceAfter;
    } cases[] = {{"priced 10 with 10 coins", 1, true, 0}, {"priced 11 with 10 coins", 2, false, 10}};

    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The store outlives the rebuild and the first case spends its coins, so the balance is
        // set again for each case. The cases use different entries, so the weapon bought first
        // does not affect the second.
        Gamemanager::TotalEarning(10);
        Rebuild();
        Step(1);
        Show(c.entry);
        shop->UnLockPlayer();
        Step(1);
        EXPECT_EQ(Gamemanager::TotalEarning(), c.balanceAfter);
        EXPECT_EQ(Gamemanager::IsWeaponOwned(c.entry), c.bought);
        EXPECT_EQ(shop->playerattributes[c.entry].Locked, !c.bought);
        EXPECT_EQ(shop->nocoin->ActiveSelf(), !c.bought);
        EXPECT_EQ(shop->play->ActiveSelf(), c.bought);
        EXPECT_EQ(shop->buy->ActiveSelf(), !c.bought);
        EXPECT_EQ(shop->totalEarninig->text, std::to_string(c.balanceAfter));
    }
}

TEST_F(GunSelectionTest, ThePistolCannotBeBought) {
    Step(1);
    // The pistol is the current entry and already unlocked, so the call must neither charge coins
    // nor write an ownership key nor show the missing-coins notice.
    shop->UnLockPlayer();
    EXPECT_EQ(Gamemanager::TotalEarning(), 10);
    EXPECT_FALSE(engine::Settings::Store().HasKey("Pistoli"));
    EXPECT_FALSE(shop->nocoin->ActiveSelf());
}

TEST_F(GunSelectionTest, ABoughtWeaponIsUnlockedFromTheFirstFrameOfTheNextVisit) {
    Gamemanager::TotalEarning(1000);
    Step(1);
    Show(7);
    shop->UnLockPlayer();
    EXPECT_EQ(Gamemanager::Snaper(), 1);
    // The last entry costs 600, which leaves 400 of the 1000 coins.
    EXPECT_EQ(Gamemanager::TotalEarning(), 400);
    Rebuild();
    Step(1);
    // The rebuilt entry starts locked again, so its unlocked state after a single frame must come
    // from the store. Entry 6 shows that the others are left alone.
    EXPECT_FALSE(shop->playerattributes[7].Locked);
    EXPECT_TRUE(shop->playerattributes[6].Locked);
    EXPECT_EQ(shop->currentplayer, 0);
}

TEST_F(GunSelectionTest, FreeCoinsAddFiveHundredPerPressWithNetworkOnly) {
    Step(1);
    engine::App::SetForcedOffline(true);
    shop->FreeCoins();
    EXPECT_EQ(Gamemanager::TotalEarning(), 10);
    engine::App::SetForcedOffline(false);
    // Forcing offline can only take the network away, so the rewarded half needs a host that
    // reports a connection. The offline half has been checked by this point.
    if (!NetworkReachable()) {
        GTEST_SKIP() << "this host reports no network";
    }
    shop->FreeCoins();
    shop->FreeCoins();
    // Two presses add 500 each to the default 10.
    EXPECT_EQ(Gamemanager::TotalEarning(), 1010);
}

TEST_F(GunSelectionTest, LeavingThroughTheShopButtonIsRemembered) {
    Step(1);
    shop->shopbtn();
    EXPECT_EQ(Gamemanager::Shop(), 1);
    // Leaving must also hide the parent of the weapon models.
    shop->Back();
    EXPECT_FALSE(shop->players->ActiveSelf());
}

} // namespace
