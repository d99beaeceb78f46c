/*
 * Plays the free mode in a small scene and checks its waves, its countdown, its shop buttons and
 * its exits. The spawner and the controller work as a pair: the spawner starts a wave when no
 * enemy is left alive, and the controller watches the round to decide that the mode is won. Each
 * reacts during its own frame update, so the exact number of steps between an event and a check
 * matters. Values such as the stored level, owned weapons or the patrol map are set before the
 * first frame, when the mode reads them.
 */
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/data/Prefab.h"
#include "engine/data/Resources.h"
#include "engine/nav/NavMeshAgent.h"
#include "framework/ai/DestinationMap.h"
#include "framework/health/AIHealth.h"
#include "game/Gamemanager.h"
#include "game/coundown.h"
#include "game/modes/FreeController.h"
#include "game/modes/TDM.h"
#include "game/modes/WaveSpawner.h"
#include "tests/game/modes/ModeTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using VeltraFPSRuntime::AI::AIHealth;
using VeltraFPSRuntime::AI::DestinationMap;
using VeltraFPSRuntime::AI::FreeController;

// The name a spawned soldier carries, by which the tests find the wave's enemies.
constexpr const char* kWaveEnemy = "WaveEnemy(Clone)";

/// The free mode as the "WaveMode" scene wires it: the controller with its panels, timer and an inactive
/// ally, and the wave spawner sending the wave-enemy soldier variant to three spawn points.
class FreeModeTest : public modes::test::ModeFixture {
protected:
    void SetUp() override {
        ModeFixture::SetUp();
        Build();
    }

    // Kept apart from SetUp so that a table test can build the mode again for each case.
    void Build() {
        controller = CreateObject("FreeController")->AddComponent<FreeController>();
        controller->levelcomplete = Hidden("LevelComplete");
        controller->levelfailed = Hidden("LevelFailed");
        controller->TeamMate = Hidden("TeamMate");
        controller->timerTxT = MakeText("Timer");
        spawner = CreateObject("WaveSpawner")->AddComponent<WaveSpawner>();
        for (int point = 0; point < 3; ++point) {
            // The points stand in a row at x -6, 0 and 6, all at z 8.
            spawner->spawnPoints.push_back(
                Marker("Spawn " + std::to_string(point), {-6.0f + 6.0f * point, 0.0f, 8.0f}));
        }
        spawner->enemyTemplate = Template("prefabs/soldiers/WaveEnemy.json");
        spawner->roundNum = MakeText("Wave");
    }

    void KillAll() {
        for (AIHealth* soldier : Soldiers(kWaveEnemy)) {
            Kill(*soldier);
        }
    }

    // Tells whether a soldier stands on one of the spawn points, with a small tolerance for the
    // placement on the ground.
    bool AtASpawnPoint(const AIHealth& soldier) const {
        const engine::Vector3 position = soldier.GetTransform().GetPosition();
        for (const auto& point : spawner->spawnPoints) {
            if (glm::distance(position, point->GetTransform().GetPosition()) < 0.05f) {
                return true;
            }
        }
        return false;
    }

    FreeController* controller = nullptr;
    WaveSpawner* spawner = nullptr;
};

TEST_F(FreeModeTest, TheFirstWaveHasOneEnemyAndItsDeathBringsTheSecondWithTwo) {
    Step(1);
    EXPECT_EQ(spawner->round, 1);
    EXPECT_EQ(spawner->enemiesAlive, 1);
    EXPECT_EQ(spawner->roundNum->text, "Wave: 1");
    const auto first = Soldiers(kWaveEnemy);
    ASSERT_EQ(first.size(), 1u);
    EXPECT_TRUE(AtASpawnPoint(*first.front()));

    Step(30);
    EXPECT_EQ(spawner->enemiesAlive, 1) << "no new wave while its enemy lives";
    Kill(*first.front());
    // The count drops within the kill itself, while the next wave waits for the spawner's next
    // frame.
    EXPECT_EQ(spawner->enemiesAlive, 0) << "the death event lowered the count";
    Step(1);
    EXPECT_EQ(spawner->round, 2);
    EXPECT_EQ(spawner->enemiesAlive, 2);
    EXPECT_EQ(spawner->roundNum->text, "Wave: 2");
    const auto second = Soldiers(kWaveEnemy);
    ASSERT_EQ(second.size(), 2u);
    for (const AIHealth* soldier : second) {
        EXPECT_TRUE(AtASpawnPoint(*soldier));
    }
    EXPECT_FALSE(controller->levelcomplete->ActiveSelf());
}

TEST_F(FreeModeTest, ClearingTheTenthWaveSpawnsElevenThenCompletesAndFreezesOnTheNextFrame) {
    // Set before the first frame, so the spawner opens with wave 10 and the nine waves before it
    // need not be played.
    spawner->round = 9;
    Step(1);
    ASSERT_EQ(spawner->round, 10);
    ASSERT_EQ(Soldiers(kWaveEnemy).size(), 10u);
    Step(10);
    KillAll();
    EXPECT_EQ(spawner->enemiesAlive, 0);

    // Wave 10 is cleared, so this frame brings wave 11 with eleven enemies. The win depends on the
    // round having passed 10, which the controller notices one frame later.
    Step(1);
    EXPECT_EQ(spawner->round, 11);
    EXPECT_EQ(spawner->enemiesAlive, 11);
    EXPECT_EQ(Soldiers(kWaveEnemy).size(), 11u);
    EXPECT_EQ(spawner->roundNum->text, "Wave: 11");
    EXPECT_FALSE(controller->levelcomplete->ActiveSelf()) << "not yet on the frame wave 11 arrives";
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 1.0f);

    Step(1);
    EXPECT_TRUE(controller->levelcomplete->ActiveSelf());
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 0.0f);
    EXPECT_TRUE(controller->isStop);
    const float frozenAt = controller->TimeLeft();
    // Frames still run while the time scale is 0, but they take nothing off the countdown.
    Step(30);
    EXPECT_FLOAT_EQ(controller->TimeLeft(), frozenAt) << "the countdown is frozen with the game";
    EXPECT_FALSE(controller->levelfailed->ActiveSelf());
}

TEST_F(FreeModeTest, TheTenMinuteCountdownFailsTheModeWithoutFreezingIt) {
    // Without waves the mode cannot be won, so the countdown alone decides the outcome.
    spawner->SetEnabled(false);
    // A quarter second is exact in binary, so thousands of subtractions from 600 add no rounding
    // error and the failing frame can be predicted.
    frameDelta = 0.25f;
    Step(1);
    // The first frame leaves 599.75 s, which the clock still shows as ten minutes.
    EXPECT_EQ(controller->timerTxT->text, "10: 00");
    // 600 s in quarter-second frames: the frame that leaves 0.5 s is the last before the failure.
    Step(2397);
    ASSERT_FALSE(controller->levelfailed->ActiveSelf());
    EXPECT_EQ(controller->timerTxT->text, "00: 01");
    // Another quarter second comes off the remaining 0.5 s. The mode fails on this frame, and the
    // time left is set to exactly 0 instead of keeping the remainder.
    Step(1);
    EXPECT_TRUE(controller->levelfailed->ActiveSelf());
    EXPECT_TRUE(controller->isStop);
    EXPECT_EQ(controller->timerTxT->text, "00: 00");
    EXPECT_FLOAT_EQ(controller->TimeLeft(), 0.0f);
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 1.0f);
    EXPECT_FALSE(controller->levelcomplete->ActiveSelf());
}

TEST_F(FreeModeTest, TheTeamMateJoinsOnlyWhenTheStoredLevelIsThree) {
    struct Case {
        int selectedLevel;
        bool joins;
    };

    // Besides the matching level, the table tries both of its neighbours and the default 0, so a
    // comparison such as "at least three" would fail.
    const Case cases[] = {{3, true}, {0, false}, {2, false}, {4, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.selectedLevel);
        Gamemanager::Selectedlevel(c.selectedLevel);
        for (engine::SceneObject* root : ActiveScene().RootObjects()) {
            // The floor does not come from Build, so it has to survive the clearing between cases.
            if (root->GetName() != "Floor") {
                engine::Destroy(root);
            }
        }
        // The old mode is gone after this frame, and the new controller then reads the level
        // stored above.
        Step(1);
        Build();
        spawner->SetEnabled(false);
        Step(1);
        EXPECT_EQ(controller->TeamMate->ActiveSelf(), c.joins);
    }
}

TEST_F(FreeModeTest, WeaponButtonsShowOnlyForWeaponsNotOwned) {
    // Pointers to the controller's button fields in shop order, so that one index names both a
    // weapon and its button: 0 is the pistol, 2 the AK and 7 the sniper rifle.
    engine::Ref<engine::SceneObject>* buttons[] = {
        &controller->Pistbtn, &controller->vectorbtn, &controller->AKbtn,   &controller->Arbtn,
        &controller->Mp4btn,  &controller->Machbtn,   &controller->Shotbtn, &controller->SNIPbtn};
    for (int shopIndex = 0; shopIndex < 8; ++shopIndex) {
        *buttons[shopIndex] = CreateObject("Button " + std::to_string(shopIndex));
    }
    // Ownership is stored before the controller's first frame, which decides what each button
    // shows.
    Gamemanager::AK47(1);
    Gamemanager::Snaper(1);
    Step(1);
    for (int shopIndex = 0; shopIndex < 8; ++shopIndex) {
        SCOPED_TRACE(shopIndex);
        // The pistol is owned from the start (its key defaults to 1).
        const bool owned = shopIndex == 0 || shopIndex == 2 || shopIndex == 7;
        EXPECT_EQ((*buttons[shopIndex])->ActiveSelf(), !owned);
    }
}

TEST_F(FreeModeTest, PauseFreezesTheCountdownAndResumeRunsItAgain) {
    spawner->SetEnabled(false);
    RunSeconds(2.0f);
    // The pause works through the time scale alone, so the flag that ends the mode stays false and
    // resuming needs no other repair.
    controller->timestop();
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 0.0f);
    EXPECT_FALSE(controller->isStop) << "the free mode's pause leaves the countdown flag alone";
    const float pausedAt = controller->TimeLeft();
    Step(120);
    EXPECT_FLOAT_EQ(controller->TimeLeft(), pausedAt);
    controller->timeresume();
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 1.0f);
    // Sixty frames make about one second of play, hence the expected difference of 1 with a small
    // tolerance.
    Step(60);
    EXPECT_NEAR(controller->TimeLeft(), pausedAt - 1.0f, 0.05f);
}

TEST_F(FreeModeTest, ThePatrolRouteOfEveryWalkingSoldierIsTheModeMap) {
    auto* route = CreateObject("Route")->AddComponent<DestinationMap>();
    // The point lies far from the spawn row at z 8, so a soldier that merely kept its starting
    // place could not pass the distance check.
    route->SetDestinations({&Marker("Point", {12.0f, 0.0f, -12.0f})->GetTransform()});
    controller->map = route;
    Step(1);
    const auto soldiers = Soldiers(kWaveEnemy);
    ASSERT_EQ(soldiers.size(), 1u);
    // The spawned soldier gets a few frames to start and choose its destination.
    Step(5);
    auto* agent = soldiers.front()->GetSceneObject().GetComponent<engine::NavMeshAgent>();
    ASSERT_NE(agent, nullptr);
    EXPECT_LT(glm::distance(agent->GetDestination(), {12.0f, 0.0f, -12.0f}), 0.5f);
}

TEST_F(FreeModeTest, WaveDeathsStillCountWhenOnlyTheSpawnerIsLeft) {
    Step(1);
    // The shared controller reference must turn empty once the object is destroyed. From then on
    // the spawner has to count deaths by itself, and the kill below still leads to wave 2.
    engine::Destroy(&controller->GetSceneObject());
    Step(1);
    ASSERT_FALSE(FreeController::instance);
    const auto soldiers = Soldiers(kWaveEnemy);
    ASSERT_EQ(soldiers.size(), 1u);
    Kill(*soldiers.front());
    EXPECT_EQ(spawner->enemiesAlive, 0);
    Step(1);
    EXPECT_EQ(spawner->round, 2);
}

TEST_F(FreeModeTest, WithoutSpawnPointsNoWaveStartsAndTheModeIsNotWon) {
    // With no place to spawn, the living count stays at 0, which would otherwise look like a
    // cleared wave in each frame and carry the round past 10.
    spawner->spawnPoints.clear();
    Step(20);
    EXPECT_EQ(spawner->round, 0) << "waves must not count up unspawned";
    EXPECT_FALSE(controller->levelcomplete->ActiveSelf());
    EXPECT_TRUE(Logged("no spawn points", "error"));
    int errors = 0;
    // Twenty frames have passed, so an error logged per frame would give a count well above 1.
    for (const engine::LogLine& line : engine::Log::Captured()) {
        errors += line.level == engine::LogLevel::Error ? 1 : 0;
    }
    EXPECT_EQ(errors, 1) << "reported once, not every frame";
}

TEST_F(FreeModeTest, ExitsRestoreTheTimeScaleMakeTheInterstitialAndLoadTheirScene) {
    struct Case {
        const char* name;
        // A pointer to the exit method, which lets one loop run the same checks for all three
        // exits.
        void (FreeController::*exit)();
        const char* scene;
    };

    const Case cases[] = {{"Next", &FreeController::Next, "MainMenu"},
                          {"Home", &FreeController::Home, "MainMenu"},
                          {"restart", &FreeController::restart, "Demo"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from Demo. The load takes effect during the next frame, so the scene's
        // name is checked after a step.
        engine::SceneManager::LoadScene("Demo");
        Step(1);
        ASSERT_EQ(engine::SceneManager::ActiveScene().GetName(), "Demo");
        auto* exiting = CreateObject("FreeController")->AddComponent<FreeController>();
        exiting->intersitial = engine::Resources::Load<engine::Prefab>("prefabs/coundown.json");
        Step(1);
        // An exit can be taken from a paused or finished game, where time stands still; the scale
        // must be 1 again as soon as the call returns.
        engine::Time::SetTimeScale(0.0f);
        (exiting->*c.exit)();
        EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 1.0f);
        RunSeconds(0.2f);
        EXPECT_EQ(engine::SceneManager::ActiveScene().GetName(), c.scene);
        bool countdownLives = false;
        // The scene the exit was called in has been replaced by now, so the countdown is looked
        // for in the persistent scene, which is kept across loads.
        for (engine::SceneObject* object : engine::SceneManager::PersistentScene().Objects()) {
            countdownLives = countdownLives || object->GetComponent<coundown>() != nullptr;
        }
        EXPECT_TRUE(countdownLives);
        RunSeconds(2.5f);
    }
}

} // namespace
