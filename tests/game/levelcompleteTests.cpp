/*
 * Checks what showing the end-of-level panel sets off: the medium rectangle ad becomes visible and
 * each live mode controller creates an interstitial countdown. The panel acts when its object is
 * activated, so the tests toggle it and count the countdowns. These are looked for in the
 * persistent scene, not in the scene that holds the panel.
 */
#include "engine/ads/Ads.h"
#include "engine/core/SceneManager.h"
#include "engine/data/Prefab.h"
#include "engine/data/Resources.h"
#include "game/AdManager.h"
#include "game/GameController.h"
#include "game/Ids.h"
#include "game/coundown.h"
#include "game/levelcomplete.h"
#include "game/modes/FreeController.h"
#include "game/modes/TDM.h"
#include "tests/support/SceneFixture.h"

#include <gtest/gtest.h>

namespace {

/// A level controller with the real countdown template, an ad orchestrator with test units and a
/// hidden end-of-level panel.
class LevelcompleteTest : public veltra::test::SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        // The switch to test units is static, so TearDown turns it off again.
        Ids::UseTestUnits(true);
        engine::SceneObject* ads = CreateObject("AdManager");
        auto* manager = ads->AddComponent<AdManager>();
        manager->Ids = ads->AddComponent<Ids>();
        engine::Ads::Initialize();
        Step(1);
        // The medium rectangle is created after the network has had its first frame and gets a
        // second to load before the panel asks for it.
        manager->InitializeMRecAds();
        RunSeconds(1.0f);
        auto* controller = CreateObject("GameController")->AddComponent<VeltraFPSRuntime::GameController>();
        controller->intersitial = engine::Resources::Load<engine::Prefab>("prefabs/coundown.json");
        ASSERT_TRUE(controller->intersitial);
        panel = CreateObject("LevelComplete");
        // The panel is hidden before its component is added, so that adding it does not already
        // count as a showing.
        panel->SetActive(false);
        panel->AddComponent<levelcomplete>();
    }

    void TearDown() override {
        Ids::UseTestUnits(false);
        engine::Ads::Reset();
        SceneFixture::TearDown();
    }

    // Counts the countdowns among the root objects of the persistent scene, where the created ones
    // are placed.
    static int Countdowns() {
        int count = 0;
        for (engine::SceneObject* root : engine::SceneManager::PersistentScene().RootObjects()) {
            count += root->GetComponent<coundown>() != nullptr ? 1 : 0;
        }
        return count;
    }

    engine::SceneObject* panel = nullptr;
};

TEST_F(LevelcompleteTest, EachShowingOfThePanelShowsTheMediumRectangleAndAsksForAnInterstitial) {
    EXPECT_EQ(Countdowns(), 0);
    panel->SetActive(true);
    Step(1);
    EXPECT_EQ(Countdowns(), 1);
    ASSERT_EQ(engine::Ads::Shown().visible.size(), 1u);
    EXPECT_EQ(engine::Ads::Shown().visible.front().format, engine::Ads::AdFormat::MediumRectangle);
    // Hiding and showing again without a frame in between still counts as a second showing, and
    // its countdown exists at once.
    panel->SetActive(false);
    panel->SetActive(true);
    EXPECT_EQ(Countdowns(), 2);
}

TEST_F(LevelcompleteTest, LiveModeControllersEachCreateTheirOwnInterstitial) {
    auto countdown = engine::Resources::Load<engine::Prefab>("prefabs/coundown.json");
    auto* freeMode = CreateObject("FreeController")->AddComponent<VeltraFPSRuntime::AI::FreeController>();
    freeMode->intersitial = countdown;
    auto* match = CreateObject("TDM")->AddComponent<VeltraFPSRuntime::AI::TDM>();
    match->intersitial = countdown;
    Step(1);
    panel->SetActive(true);
    Step(1);
    // One countdown each from the game controller of the setup, the free mode and the team match.
    EXPECT_EQ(Countdowns(), 3);
}

} // namespace
