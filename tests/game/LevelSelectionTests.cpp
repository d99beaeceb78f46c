/*
 * Checks how the level selection screen turns the stored number of unlocked levels into playable
 * buttons, lock overlays and one reward button. A test writes the count to the store, runs a frame
 * so the screen reads it, then compares the whole screen with the expected count. Levels are
 * indexes from 0 while the store holds a count, so the count is also the index of the first locked
 * level. Rewarded unlocks and level presses are then called on the component and checked in both
 * the store and the screen.
 */
#include "engine/app/App.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "game/Gamemanager.h"
#include "game/levelSelection.h"
#include "tests/support/SceneFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr int kLevels = 10;

/// Level selection as its scene lays it out: ten interactable level buttons, each with a "Locked"
/// overlay child, and a reward button for each level from 1 on.
class LevelSelectionTest : public veltra::test::SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        Build();
    }

    /// A fresh screen for the next case of a table; the store is kept.
    void Rebuild() {
        for (engine::SceneObject* root : ActiveScene().RootObjects()) {
            engine::Destroy(root);
        }
        // The frame between destroying and building lets the old objects go before new ones with
        // the same names are made.
        Step(1);
        Build();
    }

    void Build() {
        selection = CreateObject("LevelSelection")->AddComponent<levelSelection>();
        // An empty entry for level 0, which has no reward button. It keeps the list indexed by
        // level, so Buttons[3] belongs to level 3.
        selection->Buttons.emplace_back();
        for (int level = 0; level < kLevels; ++level) {
            engine::SceneObject* button = CreateObject("Level" + std::to_string(level + 1));
            selection->LevelButtons.emplace_back(button->AddComponent<engine::Button>());
            // The overlay is found by this name among the button's children, so the name must
            // match the one in Overlay.
            CreateObject("Locked")->GetTransform().SetParent(&button->GetTransform(), false);
            if (level > 0) {
                selection->Buttons.emplace_back(CreateObject("Reward" + std::to_string(level + 1)));
            }
        }
        selection->loading = CreateObject("Loading");
        selection->loading->SetActive(false);
    }

    void TearDown() override {
        // The offline switch is application-wide and would otherwise carry over into later tests.
        engine::App::SetForcedOffline(false);
        SceneFixture::TearDown();
    }

    bool Playable(int level) const { return selection->LevelButtons[level]->interactable; }

    bool Overlay(int level) const {
        for (engine::Transform* child : selection->LevelButtons[level]->GetTransform().Children()) {
            if (child->GetSceneObject().GetName() == "Locked") {
                return child->GetSceneObject().ActiveSelf();
            }
        }
        ADD_FAILURE() << "level " << level << " has no overlay";
        return false;
    }

    /// The levels whose reward button is shown.
    std::vector<int> RewardsShown() const {
        std::vector<int> shown;
        for (int level = 0; level < static_cast<int>(selection->Buttons.size()); ++level) {
            if (selection->Buttons[level] && selection->Buttons[level]->ActiveSelf()) {
                shown.push_back(level);
            }
        }
        return shown;
    }

    // Checks the screen against a count. With 4 unlocked, levels 0 to 3 are playable, levels 4 to
    // 9 carry the overlay and the reward button of level 4 is the one shown. With 10 unlocked
    // there is no next level, so no reward button may show.
    void ExpectUnlocked(int unlocked) {
        for (int level = 0; level < kLevels; ++level) {
            SCOPED_TRACE(level);
            EXPECT_EQ(Playable(level), level < unlocked);
            EXPECT_EQ(Overlay(level), level >= unlocked);
        }
        EXPECT_EQ(RewardsShown(), unlocked < kLevels ? std::vector<int>{unlocked} : std::vector<int>{});
    }

    static bool NetworkReachable() {
        return engine::App::InternetReachability() != engine::App::NetworkReachability::NotReachable;
    }

    levelSelection* selection = nullptr;
};

TEST_F(LevelSelectionTest, AFreshInstallPlaysOnlyTheFirstLevel) {
    // Time is stopped before the screen's first frame to prove that the screen itself sets the
    // scale back to 1.
    engine::Time::SetTimeScale(0.0f);
    Step(1);
    ExpectUnlocked(1);
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
}

TEST_F(LevelSelectionTest, EveryUnlockedLevelIsPlayableAndTheNextHasTheRewardButton) {
    const struct {
        const char* name;
        int stored;
        int shown;
    } cases[] = {{"four unlocked", 4, 4},
                 {"all unlocked", 10, 10},
                 {"a count past the last level", 25, 10},
                 {"a count below one", 0, 1}};

    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The count is stored before the rebuild because the new screen takes it up in its first
        // frame. Out-of-range counts are clamped to 1 to 10: 25 shows as 10 and 0 as 1.
        Gamemanager::UnlockedLevel(c.stored);
        Rebuild();
        Step(1);
        ExpectUnlocked(c.shown);
    }
}

TEST_F(LevelSelectionTest, ARewardedUnlockOpensTheNextLevelWhetherOrNotAnAdWasShown) {
    // A rewarded unlock needs a network, so on a host without one the result would say nothing
    // about the unlock.
    if (!NetworkReachable()) {
        GTEST_SKIP() << "this host reports no network";
    }
    Gamemanager::UnlockedLevel(3);
    Step(1);
    // Index 3 is the fourth level: the count rises from 3 to 4 and the unlocked level also becomes
    // the selected one. The screen is compared without another frame, so it must refresh within
    // the call.
    selection->rewardunlock(3);
    EXPECT_EQ(Gamemanager::UnlockedLevel(), 4);
    EXPECT_EQ(Gamemanager::Selectedlevel(), 3);
    ExpectUnlocked(4);
}

TEST_F(LevelSelectionTest, ARewardedUnlockNeverPassesTheLastLevel) {
    if (!NetworkReachable()) {
        GTEST_SKIP() << "this host reports no network";
    }
    Gamemanager::UnlockedLevel(9);
    Step(1);
    selection->rewardunlock(9);
    // The first call raises the count from 9 to 10; the repeat must leave it there.
    selection->rewardunlock(9);
    EXPECT_EQ(Gamemanager::UnlockedLevel(), 10);
    ExpectUnlocked(10);
}

TEST_F(LevelSelectionTest, WithoutNetworkARewardedUnlockDoesNothing) {
    engine::App::SetForcedOffline(true);
    Gamemanager::UnlockedLevel(3);
    Step(1);
    selection->rewardunlock(3);
    EXPECT_EQ(Gamemanager::UnlockedLevel(), 3);
    EXPECT_EQ(Gamemanager::Selectedlevel(), 0);
    ExpectUnlocked(3);
}

TEST_F(LevelSelectionTest, PlayLevelStoresTheLevelAndShowsTheLoadingPanel) {
    Gamemanager::UnlockedLevel(5);
    Step(1);
    // The indexes just outside 0 to 9 on either side. Neither may change the stored level or show
    // the loading panel.
    selection->PlayLevel(-1);
    selection->PlayLevel(kLevels);
    EXPECT_EQ(Gamemanager::Selectedlevel(), 0) << "levels outside the list are refused";
    EXPECT_FALSE(selection->loading->ActiveSelf());
    selection->PlayLevel(4);
    EXPECT_EQ(Gamemanager::Selectedlevel(), 4);
    EXPECT_TRUE(selection->loading->ActiveSelf());
    selection->PlayLevel(2);
    EXPECT_EQ(Gamemanager::Selectedlevel(), 4) << "a second press while leaving is ignored";
}

} // namespace
