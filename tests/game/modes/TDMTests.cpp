/*
 * Drives a team-deathmatch component through whole matches: pre-match, running clock, overtime,
 * end by time or by tally, pause and player respawn. Build wires a fresh match by hand, StartMatch
 * carries it past the pre-match, and the tests then report deaths and step time before reading
 * tallies, texts and panels. Table tests call Rebuild before each case, because an ended match
 * leaves its panel, tallies and sometimes a stopped time scale behind. Timing checks leave a
 * margin around each deadline instead of counting on an exact frame.
 */
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/data/Instantiate.h"
#include "engine/data/Prefab.h"
#include "engine/nav/NavMeshAgent.h"
#include "framework/ai/DestinationMap.h"
#include "framework/health/AIHealth.h"
#include "framework/health/FPHealth.h"
#include "game/Gamemanager.h"
#include "game/modes/FreeController.h"
#include "game/modes/PlayerRespawn.h"
#include "game/modes/TDM.h"
#include "tests/game/modes/ModeTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using VeltraFPSRuntime::FPHealth;
using VeltraFPSRuntime::AI::AIHealth;
using VeltraFPSRuntime::AI::DestinationMap;
using VeltraFPSRuntime::AI::Level_Attributess;
using VeltraFPSRuntime::AI::TDM;

// Has to agree with the length of the match component's own pre-match; StartMatch and the first
// test both build on it.
constexpr float kPreMatch = 5.0f;

/// A team-deathmatch scene as "TDM" wires it: two levels (the stored "TDM" index picks one), the
/// pre-match picture, both score texts and the two end panels.
class TDMTest : public modes::test::ModeFixture {
protected:
    void SetUp() override {
        ModeFixture::SetUp();
        Build();
    }

    /// A fresh match for the next case of a table.
    void Rebuild() {
        // Destroys every root but the floor, which the base fixture made and Build does not create
        // again. Players, soldiers and markers added by a case go too.
        for (engine::SceneObject* root : ActiveScene().RootObjects()) {
            if (root->GetName() != "Floor") {
                engine::Destroy(root);
            }
        }
        // The frame runs between destroying and building, so the old match is dealt with before
        // another one of the same name appears.
        Step(1);
        // A match ended by its tally limit leaves the time scale at 0, which would otherwise carry
        // over into the next case.
        engine::Time::SetTimeScale(1.0f);
        engine::Log::ClearCapture();
        Build();
    }

    void Build() {
        match = CreateObject("TDM")->AddComponent<TDM>();
        for (int level = 0; level < 2; ++level) {
            Level_Attributess attributes;
            attributes.LevelObject = Hidden("Level" + std::to_string(level));
            // Gives level 0 a limit of 30 s and level 1 a limit of 60 s, so the clock also tells
            // which level was picked. Tests that store no index count on the 30 s of level 0.
            attributes.time = 30.0f + 30.0f * level;
            match->levels.push_back(attributes);
        }
        match->img = CreateObject("PreMatch");
        match->levelcomplete = Hidden("LevelComplete");
        match->levelfailed = Hidden("LevelFailed");
        match->timerTxT = MakeText("Timer");
        match->enemykillscore = MakeText("BlueScore");
        match->friendkillscore = MakeText("RedScore");
        // Both limits are above the tallies used in the time-out tests, so those matches can end
        // only by the clock. The limit test overwrites one of them before the match starts.
        match->totalenemykill = 10;
        match->totalFriendkill = 10;
    }

    /// Runs the pre-match and one more frame, so the match is running.
    void StartMatch() {
        RunSeconds(kPreMatch);
        // The extra frame carries the match over the boundary even if the summed frame times fall
        // just short of five seconds.
        Step(1);
        ASSERT_FALSE(match->isStop);
    }

    /// A soldier of a team-deathmatch variant, alive on the floor.
    AIHealth* Soldier(const std::string& variant, float x) {
        engine::Prefab* prefab = Template("prefabs/soldiers/" + variant + ".json");
        // Only x varies between soldiers, so callers keep them apart by passing different values;
        // y = 0 is the top of the floor.
        engine::SceneObject* soldier =
            engine::Instantiate(*prefab->Root(), {x, 0.0f, 4.0f}, engine::IdentityRotation());
        return soldier->GetComponent<AIHealth>();
    }

    bool NoPanel() const { return !match->levelcomplete->ActiveSelf() && !match->levelfailed->ActiveSelf(); }

    TDM* match = nullptr;
};

TEST_F(TDMTest, ThePreMatchLastsFiveSecondsThenTheStoredLevelRuns) {
    // The index is stored before the first frame, ahead of the moment the match switches its level
    // on.
    Gamemanager::TDM(1);
    Step(1);
    EXPECT_TRUE(match->isStop);
    EXPECT_EQ(match->timerTxT->text, "00: 00");
    // These two counters start at 1 and run one ahead of enemy_kill and friend_kill, which hold
    // the score shown on screen.
    EXPECT_EQ(match->enemykill, 1);
    EXPECT_EQ(match->friendkill, 1);
    // Together with the first frame this makes about 4.92 s, just inside the pre-match; the 0.2 s
    // further down moves to about 5.12 s, just past it.
    RunSeconds(kPreMatch - 0.1f);
    EXPECT_TRUE(match->isStop);
    EXPECT_TRUE(match->img->ActiveSelf());
    EXPECT_FALSE(match->levels[1].LevelObject->ActiveSelf());
    EXPECT_EQ(match->timerTxT->text, "00: 00");
    EXPECT_TRUE(NoPanel()) << "a pre-match at 0 s is no time-out";

    RunSeconds(0.2f);
    EXPECT_FALSE(match->isStop);
    EXPECT_FALSE(match->img->ActiveSelf());
    EXPECT_TRUE(match->levels[1].LevelObject->ActiveSelf());
    EXPECT_FALSE(match->levels[0].LevelObject->ActiveSelf());
    EXPECT_NEAR(match->TimeLeft(), 60.0f, 0.2f);
    // About 59.9 s are left here, yet the text reads a full minute, so the display must not simply
    // cut off the fraction.
    EXPECT_EQ(match->timerTxT->text, "01: 00");
    EXPECT_EQ(match->enemykillscore->text, "0");
    EXPECT_EQ(match->friendkillscore->text, "0");
}

TEST_F(TDMTest, AStoredLevelOutsideTheListPlaysTheNearestOneWithAWarning) {
    Gamemanager::TDM(7);
    StartMatch();
    // With two levels the stored 7 is brought down to the last index, 1.
    EXPECT_TRUE(match->levels[1].LevelObject->ActiveSelf());
    EXPECT_TRUE(Logged("stored level 7", "warning"));
}

TEST_F(TDMTest, SoldierDeathsRaiseTheirSideOfTheScoreThroughTheVariantBindings) {
    StartMatch();
    // The soldiers die through their health instead of through calls on the match, so the test
    // covers the path from the prefab's bindings to the tallies.
    AIHealth* enemies[] = {Soldier("TDMEnemy", -4.0f), Soldier("TDMEnemy", -2.0f), Soldier("TDMEnemy", 0.0f)};
    AIHealth* ally = Soldier("TDMAlly", 3.0f);
    Step(2);
    for (AIHealth* enemy : enemies) {
        Kill(*enemy);
    }
    Kill(*ally);
    Step(1);
    EXPECT_EQ(match->enemy_kill, 3);
    // Three enemy deaths on top of the starting 1 give 4, while enemy_kill counts from 0 and gives
    // 3.
    EXPECT_EQ(match->enemykill, 4);
    EXPECT_EQ(match->friend_kill, 1);
    EXPECT_EQ(match->friendkill, 2);
    EXPECT_EQ(match->enemykillscore->text, "3");
    EXPECT_EQ(match->friendkillscore->text, "1");
    // Held as a Ref because the ally pointer must not be used once the body is removed; the Ref
    // simply turns empty.
    const engine::Ref<engine::SceneObject> body = &ally->GetSceneObject();
    RunSeconds(3.1f);
    EXPECT_FALSE(body) << "the Des binding stays: the body goes after 3 s";
}

TEST_F(TDMTest, TheOtherHealthCountingOperationsReachTheLiveMatch) {
    StartMatch();
    auto* player = CreateObject("Player")->AddComponent<FPHealth>();
    auto* agent = CreateObject("Agent")->AddComponent<AIHealth>();
    // Neither component comes from a prefab and nobody takes damage: the counting operations are
    // called directly. The player and the agent each add one friend death, which makes 2.
    player->friendlykill();
    agent->friendlykill();
    agent->enemydeadTDm();
    EXPECT_EQ(match->friend_kill, 2);
    EXPECT_EQ(match->enemy_kill, 1);
}

TEST_F(TDMTest, ATieAtTheTimeLimitAddsTenSecondsAndTheNextDeathDecides) {
    struct Case {
        const char* name;
        bool enemyDiesInOvertime;
        bool won;
    };

    const Case cases[] = {{"an enemy dies", true, true}, {"an ally dies", false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rebuild();
        StartMatch();
        // Four deaths on each side leave the score at 4 to 4, well below the limit of 10.
        for (int death = 0; death < 4; ++death) {
            match->EnemyDeath();
            match->FriendDeath();
        }
        RunSeconds(29.0f);
        ASSERT_TRUE(NoPanel());
        // These 60 frames take the clock past the 30 s limit. The tie then adds ten seconds, so
        // the time left must lie between 8.5 and 10.
        Step(60);
        EXPECT_TRUE(NoPanel()) << "tied at 4: no end";
        EXPECT_FALSE(match->isStop);
        EXPECT_GT(match->TimeLeft(), 8.5f);
        EXPECT_LE(match->TimeLeft(), 10.0f);
        // The death makes it 5 to 4 but does not end the match at once; the result is taken when
        // the overtime clock runs out.
        c.enemyDiesInOvertime ? match->EnemyDeath() : match->FriendDeath();
        // With more than 8.5 s left, 8 s cannot finish the overtime; the 2 s after that bring the
        // total to 10 s, which does.
        RunSeconds(8.0f);
        EXPECT_TRUE(NoPanel());
        RunSeconds(2.0f);
        EXPECT_EQ(match->levelcomplete->ActiveSelf(), c.won);
        EXPECT_EQ(match->levelfailed->ActiveSelf(), !c.won);
        EXPECT_TRUE(match->isStop);
        EXPECT_TRUE(match->MatchOver());
        EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 1.0f) << "a time-out leaves the game running";
        EXPECT_EQ(match->timerTxT->text, "00: 00");
    }
}

TEST_F(TDMTest, ATallyLimitEndsTheMatchOnTheDeathAfterItAndTheShownTallyStaysAtTheLimit) {
    struct Case {
        const char* name;
        int limit;
        bool enemySide;
        bool won;
        bool logsYes;
    };

    // The case with limit 3 shows that the limit is read from the field and is not a fixed ten.
    const Case cases[] = {{"enemy side, limit 10", 10, true, true, false},
                          {"friend side, limit 10", 10, false, false, true},
                          {"friend side, limit 3", 3, false, false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rebuild();
        (c.enemySide ? match->totalenemykill : match->totalFriendkill) = c.limit;
        StartMatch();
        // Clearing here makes the later search for "yes" cover only what the deaths themselves
        // log.
        engine::Log::ClearCapture();
        auto death = [&] {
            c.enemySide ? match->EnemyDeath() : match->FriendDeath();
        };
        for (int count = 0; count < c.limit; ++count) {
            death();
        }
        Step(1);
        EXPECT_TRUE(NoPanel()) << "reaching the limit is not yet the end";
        // With limit 3, deaths one to three are counted and the fourth ends the match without
        // being counted, so the tally stays at 3. The panels are checked with no frame in between,
        // so the call itself has to show them.
        death();
        EXPECT_EQ(match->levelcomplete->ActiveSelf(), c.won);
        EXPECT_EQ(match->levelfailed->ActiveSelf(), !c.won);
        EXPECT_TRUE(match->isStop);
        // Ending on the tally freezes the game, unlike a time-out, which leaves the scale at 1.
        EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 0.0f);
        EXPECT_EQ(Logged("yes", "info"), c.logsYes);
        // Deaths after the end change nothing: no further count, no second panel.
        match->EnemyDeath();
        match->FriendDeath();
        Step(1);
        const int shownTally = c.enemySide ? match->enemy_kill : match->friend_kill;
        EXPECT_EQ(shownTally, c.limit);
        const auto& shownText = c.enemySide ? match->enemykillscore : match->friendkillscore;
        EXPECT_EQ(shownText->text, std::to_string(c.limit));
        EXPECT_EQ(match->levelcomplete->ActiveSelf(), c.won);
        EXPECT_EQ(match->levelfailed->ActiveSelf(), !c.won);
    }
}

TEST_F(TDMTest, ATimeOutEndsOnTheHigherEnemyTally) {
    struct Case {
        const char* name;
        int enemyDeaths;
        int friendDeaths;
        bool won;
    };

    // The larger tally of fallen soldiers loses: 3 enemies against 1 ally is a win, 0 against 2 a
    // defeat.
    const Case cases[] = {{"more enemies down", 3, 1, true}, {"more allies down", 0, 2, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rebuild();
        StartMatch();
        for (int death = 0; death < c.enemyDeaths; ++death) {
            match->EnemyDeath();
        }
        for (int death = 0; death < c.friendDeaths; ++death) {
            match->FriendDeath();
        }
        // The match is already running, so a full 30 s is enough to use up what is left of level
        // 0's time.
        RunSeconds(30.0f);
        EXPECT_EQ(match->levelcomplete->ActiveSelf(), c.won);
        EXPECT_EQ(match->levelfailed->ActiveSelf(), !c.won);
    }
}

TEST_F(TDMTest, PauseStopsTheMatchAndResumeOnlyRestartsARunningOne) {
    Step(1);
    match->timestop();
    EXPECT_TRUE(match->isStop);
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 0.0f);
    // Resuming restores the time scale in either phase but clears isStop only if the match was
    // running when it was paused.
    match->timeresume();
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 1.0f);
    EXPECT_TRUE(match->isStop) << "resuming in the pre-match keeps it a pre-match";
    Step(30);
    EXPECT_TRUE(NoPanel());
    EXPECT_FLOAT_EQ(match->TimeLeft(), 0.0f) << "no overtime before the match";

    // About half a second of the pre-match is already over, so this call leaves the match some way
    // into its time. That is why pausedAt is read from the match and not taken as 30.
    StartMatch();
    match->timestop();
    const float pausedAt = match->TimeLeft();
    // Two seconds' worth of frames must not move the clock while paused; after resuming, 60 frames
    // must take off one second.
    Step(120);
    EXPECT_FLOAT_EQ(match->TimeLeft(), pausedAt);
    match->timeresume();
    EXPECT_FALSE(match->isStop);
    Step(60);
    EXPECT_NEAR(match->TimeLeft(), pausedAt - 1.0f, 0.05f);
}

TEST_F(TDMTest, TheFallenPlayerComesBackAtTheSpawnPointAfterTheDelayUnlessTheMatchHasEnded) {
    struct Case {
        const char* name;
        bool matchEndsMeanwhile;
    };

    for (const Case& c : {Case{"match running", false}, Case{"match ended", true}}) {
        SCOPED_TRACE(c.name);
        Rebuild();
        engine::SceneObject* player = engine::Instantiate(*Template("prefabs/Player.json")->Root(),
                                                          {6.0f, 0.0f, 6.0f}, engine::IdentityRotation());
        auto* health = player->GetComponent<FPHealth>();
        ASSERT_NE(health, nullptr);
        auto* respawn = CreateObject("PlayerRespawn")->AddComponent<PlayerRespawn>();
        // The scene's references are set by hand: whose health to restore and where to put the
        // player.
        respawn->health = health;
        respawn->spawnPoint = &Marker("Player start", {-3.0f, 0.0f, -3.0f})->GetTransform();
        StartMatch();
        engine::Transform* weaponCameraTransform =
            player->GetTransform().Find("FPCamera/Camera/WeaponCamera");
        // Asserted because the object is dereferenced on the next line; a changed hierarchy in the
        // prefab should fail here and not crash.
        ASSERT_NE(weaponCameraTransform, nullptr);
        engine::SceneObject* weaponCamera = &weaponCameraTransform->GetSceneObject();
        if (c.matchEndsMeanwhile) {
            // The clock runs out one second after the death, with the player's side behind: a lost match.
            RunSeconds(match->TimeLeft() - 1.0f);
        }

        // As the scene binds the player's death: the friend tally, then the respawn (twice, as a
        // repeated binding would).
        health->TakeDamage(1000);
        // This count also decides the ended case: without it the score would be 0 to 0 at the
        // limit, and the tie would add overtime instead of showing the defeat.
        health->friendlykill();
        respawn->Respawn();
        respawn->Respawn();
        ASSERT_FALSE(health->IsAlive());
        EXPECT_FALSE(weaponCamera->ActiveSelf());
        EXPECT_EQ(match->friend_kill, 1);
        // Stops 0.2 s before the respawn is due. In the ended case the last second of the match
        // must be over by now, so the delay has to be longer than 1.2 s.
        RunSeconds(respawn->delay - 0.2f);
        EXPECT_EQ(match->levelfailed->ActiveSelf(), c.matchEndsMeanwhile);
        EXPECT_FALSE(health->IsAlive()) << "still down before the delay";
        // Ends 0.2 s after the delay, so a running match has brought the player back, while an
        // ended one must have left the player down with the weapon camera off.
        RunSeconds(0.4f);
        if (c.matchEndsMeanwhile) {
            EXPECT_FALSE(health->IsAlive());
            EXPECT_FALSE(weaponCamera->ActiveSelf());
            continue;
        }
        EXPECT_EQ(health->GetHealth(), health->GetMaxHealth());
        EXPECT_TRUE(weaponCamera->ActiveSelf()) << "the wake-up switcher brings the weapon back";
        const engine::Vector3 position = player->GetTransform().GetPosition();
        // The expected point borrows the player's own y, so only the horizontal position is
        // compared.
        EXPECT_LT(glm::distance(position, engine::Vector3(-3.0f, position.y, -3.0f)), 0.05f);
    }
}

TEST_F(TDMTest, WalkingSoldiersPatrolTheMatchRouteEvenWithAFreeModeLive) {
    auto* freeMode = CreateObject("FreeController")->AddComponent<VeltraFPSRuntime::AI::FreeController>();
    auto* freeRoute = CreateObject("Free route")->AddComponent<DestinationMap>();
    // The two routes have one point each in opposite corners of the floor, so the agent's
    // destination shows which mode supplied it.
    freeRoute->SetDestinations({&Marker("Free point", {-12.0f, 0.0f, -12.0f})->GetTransform()});
    freeMode->map = freeRoute;
    auto* matchRoute = CreateObject("Match route")->AddComponent<DestinationMap>();
    matchRoute->SetDestinations({&Marker("Match point", {12.0f, 0.0f, 12.0f})->GetTransform()});
    match->enemymap = matchRoute;
    AIHealth* soldier = Soldier("TDMAlly", 0.0f);
    // Five frames are still within the pre-match, so the route has to be available before the
    // match runs.
    Step(5);
    auto* agent = soldier->GetSceneObject().GetComponent<engine::NavMeshAgent>();
    // The points are about 34 units apart, so a tolerance of 0.5 allows for a small shift of the
    // destination without confusing the two routes.
    EXPECT_LT(glm::distance(agent->GetDestination(), {12.0f, 0.0f, 12.0f}), 0.5f);
}

} // namespace
