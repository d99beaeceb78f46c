/*
 * Drives the campaign controller through whole levels in a scene built in code. The fixture fills
 * the controller's public fields before a frame runs, a test stores the level index through
 * Gamemanager, and the first stepped frame makes the controller pick that level and start its
 * cut-scene. After that, tests advance simulated time or call the controller directly, and read
 * back active flags, texts and the time left. The stored progress and the time scale live outside
 * the scene, so the order matters: prepare the level, store the index, then step.
 */
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/data/Instantiate.h"
#include "engine/data/Resources.h"
#include "engine/level/LevelGeometry.h"
#include "engine/nav/NavMesh.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "framework/character/FPCController.h"
#include "game/GameController.h"
#include "game/Gamemanager.h"
#include "tests/support/SceneFixture.h"

#include <algorithm>
#include <gtest/gtest.h>

#include <string>

namespace {

using VeltraFPSRuntime::GameController;
using VeltraFPSRuntime::Level_Attributes;

constexpr int kLevels = 10;

/// A campaign scene laid out as "GamePlay" is: ten levels with their objects, spawn points and
/// cut-scenes, a floor, the interface canvas (off), the touch player (inactive, never created before the
/// cut-scene ends) and the panels (hidden).
class GameControllerTest : public veltra::test::SceneFixture {
protected:
    // Building the scene steps no frame, so a test can still change level data or the stored index
    // before the controller starts.
    void SetUp() override {
        SceneFixture::SetUp();
        BuildScene();
    }

    /// A fresh scene for the next case of a table.
    void Rebuild() {
        for (engine::SceneObject* root : ActiveScene().RootObjects()) {
            engine::Destroy(root);
        }
        // A frame runs between the destruction and the new build, so the new controller does not
        // start beside the old scene's objects.
        Step(1);
        // The time scale belongs to the engine and not to the scene, so a value left by the
        // previous case would outlive the destroyed objects and change the speed of the next one.
        engine::Time::SetTimeScale(1.0f);
        BuildScene();
    }

    void BuildScene() {
        engine::LevelShape floor;
        // The slab is 1 m thick around y = -0.5, so its top is at y = 0, the height of the spawn
        // points.
        floor.center = {0.0f, -0.5f, 0.0f};
        floor.size = {60.0f, 1.0f, 60.0f};
        CreateObject("Floor")->AddComponent<engine::LevelGeometry>()->AddShape(floor);
        controller = CreateObject("GameController")->AddComponent<GameController>();
        for (int level = 0; level < kLevels; ++level) {
            Level_Attributes attributes;
            attributes.LevelObject = Hidden("Level" + std::to_string(level + 1));
            attributes.spawnpoints = CreateObject("Spawn" + std::to_string(level + 1));
            // The x coordinate equals the level index, so a player's position tells which spawn
            // point was used: index 2 gives (2, 0, 2).
            attributes.spawnpoints->GetTransform().SetPosition({float(level), 0.0f, 2.0f});
            attributes.levelinstruction = "Level " + std::to_string(level + 1) + " instruction";
            attributes.time = 30.0f;
            // Four kills must leave a level running and the fifth must finish it. Tests that need
            // another target overwrite this before the first frame.
            attributes.TotalEnemy = 5;
            controller->levels.push_back(attributes);
        }
        // The controller has ten separate cut-scene fields and no list, so their addresses are
        // gathered here in level order. A wrong order would pair a level with another level's
        // cut-scene.
        engine::Ref<engine::SceneObject>* cutscenes[] = {
            &controller->cutscene1, &controller->cutscene2, &controller->cutscene3, &controller->cutscene4,
            &controller->cutscene5, &controller->cutscene6, &controller->cutscene7, &controller->cutscene8,
            &controller->cutscene9, &controller->cutscene10};
        for (int level = 0; level < kLevels; ++level) {
            *cutscenes[level] = Hidden("Cutscene" + std::to_string(level + 1));
        }
        engine::SceneObject* ui = CreateObject("UI");
        // Only the canvas component is switched off. The UI object itself stays active, and the
        // tests check the component's enabled flag.
        ui->AddComponent<engine::Canvas>()->SetEnabled(false);
        controller->UI = ui;
        // Under an inactive holder the copy stays uncreated until the cut-scene activates it, as the
        // scene's inactive instance does.
        engine::SceneObject* holder = Hidden("PlayerHolder");
        const engine::SceneObject* touchPlayer = engine::Resources::LoadPrefab("prefabs/PlayerTouch.json");
        // A failed assertion leaves only this helper, but when SetUp called it, GoogleTest then
        // skips the test body, so no test goes on to use the fields that are still unset below.
        ASSERT_NE(touchPlayer, nullptr);
        engine::SceneObject* rig = engine::Instantiate(*touchPlayer, &holder->GetTransform());
        // The order of these steps matters. The copy is made inactive itself before it leaves the
        // inactive holder, otherwise detaching would activate it too early. It is detached before
        // the holder is destroyed, otherwise it would go with its parent.
        rig->SetActive(false);
        rig->GetTransform().SetParent(nullptr);
        engine::Destroy(holder);
        controller->cammm = rig;
        // The rig as a whole is what the cut-scene's end activates, while the player is the child
        // inside it whose position and heading are checked.
        controller->player = &rig->GetTransform().Find("Player")->GetSceneObject();
        controller->levelComplete = Hidden("LevelComplete");
        controller->levelFailed = Hidden("LevelFailed");
        controller->timerTxT = NewText("Timer");
        controller->enemycount = NewText("Kills");
        controller->Totalcount = NewText("Target");
        controller->instruction = NewText("Instruction");
        engine::Ref<engine::SceneObject>* buttons[] = {
            &controller->Pistbtn, &controller->vectorbtn, &controller->AKbtn,   &controller->Arbtn,
            &controller->Mp4btn,  &controller->Machbtn,   &controller->Shotbtn, &controller->SNIPbtn};
        // The buttons can share one name because the tests reach them through the controller's
        // fields and not by lookup.
        for (auto* button : buttons) {
            *button = CreateObject("WeaponButton");
        }
    }

    engine::SceneObject* Hidden(const std::string& name) {
        engine::SceneObject* object = CreateObject(name);
        object->SetActive(false);
        return object;
    }

    engine::Text* NewText(const std::string& name) {
        return CreateObject(name)->AddComponent<engine::Text>();
    }

    /// Plays the selected level until its cut-scene has ended.
    void StartLevel(int level) {
        // The index is stored before the first frame because the controller chooses its level
        // then. The single frame starts the cut-scene and the following 3 s outlast it.
        Gamemanager::Selectedlevel(level);
        Step(1);
        RunSeconds(3.0f);
        ASSERT_FALSE(controller->isStop) << "the countdown runs after the cut-scene";
    }

    void Kill(int times) {
        for (int kill = 0; kill < times; ++kill) {
            controller->kill();
        }
    }

    // Compares the whole line, so a longer message that merely contains the text does not count.
    static bool Logged(const std::string& text) {
        const auto& lines = engine::Log::Captured();
        return std::any_of(lines.begin(), lines.end(),
                           [&](const engine::LogLine& line) { return line.text == text; });
    }

    GameController* controller = nullptr;
};

TEST_F(GameControllerTest, TheCutSceneRunsThreeSecondsThenTheLevelStartsAtItsSpawnPoint) {
    // The heading is set before the controller starts, and 90 degrees differs from the default, so
    // a player that ignored the spawn point's rotation would be noticed.
    controller->levels[2].spawnpoints->GetTransform().SetRotation(
        engine::EulerToRotation({0.0f, 90.0f, 0.0f}));
    Gamemanager::Selectedlevel(2);
    Step(1);
    EXPECT_TRUE(controller->cutscene3->ActiveSelf());
    EXPECT_TRUE(controller->levels[2].LevelObject->ActiveSelf());
    EXPECT_FALSE(controller->levels[0].LevelObject->ActiveSelf());
    EXPECT_EQ(controller->instruction->text, "Level 3 instruction");
    EXPECT_TRUE(controller->isStop);
    EXPECT_FALSE(controller->UI->GetComponent<engine::Canvas>()->IsEnabled());
    // The two waits enclose the three-second mark: after 2.9 s the cut-scene must still run, and
    // after 3.1 s it must be over.
    RunSeconds(2.9f);
    EXPECT_TRUE(controller->isStop) << "still in the cut-scene";
    EXPECT_FALSE(controller->cammm->ActiveSelf());
    RunSeconds(0.2f);
    EXPECT_FALSE(controller->cutscene3->ActiveSelf());
    EXPECT_FALSE(controller->isStop);
    EXPECT_TRUE(controller->UI->GetComponent<engine::Canvas>()->IsEnabled());
    EXPECT_TRUE(controller->cammm->ActiveSelf());
    EXPECT_EQ(controller->Totalcount->text, "5");
    EXPECT_NEAR(controller->TimeLeft(), 30.0f, 0.1f);

    // The player stands where the spawn point is and keeps its heading once its controller runs.
    engine::SceneObject* player = controller->player.Get();
    ASSERT_NE(player->GetComponent<VeltraFPSRuntime::FPCController>(), nullptr);
    // Half a second lets the player's own controller run, which could otherwise move or turn the
    // player after it was placed.
    RunSeconds(0.5f);
    const engine::Vector3 position = player->GetTransform().GetPosition();
    EXPECT_NEAR(position.x, 2.0f, 0.01f);
    EXPECT_NEAR(position.y, 0.0f, 0.1f) << "standing on the floor";
    EXPECT_NEAR(position.z, 2.0f, 0.01f);
    EXPECT_NEAR(engine::RotationToEuler(player->GetTransform().GetRotation()).y, 90.0f, 0.5f);
}

TEST_F(GameControllerTest, TheSelectedLevelsGeometryJoinsTheNavigationMeshWhenTheLevelStarts) {
    // A platform 2 m up in level index 4, away from the scene's floor.
    engine::LevelShape platform;
    // The box reaches from y = 0 to y = 2 and covers 17 to 23 on x and z, so its walkable top is
    // at 2.
    platform.center = {20.0f, 1.0f, 20.0f};
    platform.size = {6.0f, 2.0f, 6.0f};
    controller->levels[4].LevelObject->AddComponent<engine::LevelGeometry>()->AddShape(platform);
    Gamemanager::Selectedlevel(4);
    Step(1);

    engine::NavMeshHit hit;
    // The sample point is 0.5 m above the platform but 2.5 m above the floor. With a search
    // distance of 1 m, the floor cannot answer in place of the platform.
    ASSERT_TRUE(engine::NavMesh::SamplePosition({20.0f, 2.5f, 20.0f}, hit, 1.0f));
    EXPECT_NEAR(hit.position.y, 2.0f, 0.2f) << "on top of the level's platform";
    ASSERT_TRUE(engine::NavMesh::SamplePosition({-10.0f, 0.5f, -10.0f}, hit, 1.0f));
    EXPECT_NEAR(hit.position.y, 0.0f, 0.2f) << "the scene's own floor stays walkable";
}

TEST_F(GameControllerTest, TheTimerRoundsUpWhileTimeIsLeft) {
    // Seconds are rounded up before they are split: 125.5 becomes 126, shown as 2 minutes and 6
    // seconds. Zero and negative values show zero, and an hour stays 60 minutes since there is no
    // hours field.
    const struct {
        float seconds;
        const char* shown;
    } cases[] = {{59.2f, "01: 00"}, {58.9f, "00: 59"}, {125.5f, "02: 06"}, {0.3f, "00: 01"},
                 {0.0f, "00: 00"},  {-4.0f, "00: 00"}, {3599.5f, "60: 00"}};

    for (const auto& c : cases) {
        SCOPED_TRACE(c.seconds);
        controller->DisplayTime(c.seconds);
        EXPECT_EQ(controller->timerTxT->text, c.shown);
    }
}

TEST_F(GameControllerTest, ALevelFailsWhenItsCountdownDropsBelowHalfASecond) {
    controller->levels[0].time = 2.0f;
    StartLevel(0);
    const float started = engine::Time::TimeSinceStart();
    std::string before;
    // The ten-second limit ends the loop even if the level does not fail, and the assertion after
    // it then reports that.
    while (!controller->levelFailed->ActiveSelf() && engine::Time::TimeSinceStart() - started < 10.0f) {
        // The text is saved before each step, so when the loop ends it holds what was shown in the
        // frame before the failure. Just above half a second still rounds up to one.
        before = controller->timerTxT->text;
        Step(1);
    }
    ASSERT_TRUE(controller->levelFailed->ActiveSelf());
    EXPECT_EQ(before, "00: 01");
    EXPECT_EQ(controller->timerTxT->text, "00: 00");
    EXPECT_TRUE(controller->isStop);
    EXPECT_EQ(controller->TimeLeft(), 0.0f);
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f) << "failing by time leaves the time scale alone";
    // A countdown from 2.0 s that fails below 0.5 s lasts about 1.5 s. Two frames of slack cover
    // the stepping.
    EXPECT_NEAR(engine::Time::TimeSinceStart() - started, 1.5f, 2 * frameDelta);
}

TEST_F(GameControllerTest, TheKillTargetStopsTheTimerAndShowsThePanelOnlyOnSomeLevels) {
    // The level is a zero-based index. The panel is expected for 0, 1, 3 and 5 only, yet the
    // countdown stops on all ten.
    const struct {
        int level;
        bool panel;
    } cases[] = {{0, true}, {1, true},  {2, false}, {3, true},  {4, false},
                 {5, true}, {6, false}, {7, false}, {8, false}, {9, false}};

    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        // A new controller starts with no kills and a hidden panel, which the checks after the
        // fourth kill rely on.
        Rebuild();
        StartLevel(c.level);
        Kill(4);
        EXPECT_FALSE(controller->isStop);
        EXPECT_FALSE(controller->levelComplete->ActiveSelf());
        EXPECT_EQ(controller->enemycount->text, "4");
        // Clearing the log here ties a "Player" line found afterwards to the fifth kill.
        engine::Log::ClearCapture();
        Kill(1);
        EXPECT_TRUE(controller->isStop) << "the fifth kill stops the countdown";
        EXPECT_EQ(controller->levelComplete->ActiveSelf(), c.panel);
        EXPECT_EQ(Logged("Player"), c.panel);
        const float left = controller->TimeLeft();
        RunSeconds(1.0f);
        EXPECT_EQ(controller->TimeLeft(), left) << "stopped for good";
    }
}

TEST_F(GameControllerTest, ATargetOfOneOrLessCompletesOnTheFirstKill) {
    // With a target of 0 the count is already 1 at the first kill, so a test for equality would
    // miss it. Level index 1 is used because it is one of those that show the panel.
    for (int target : {1, 0}) {
        SCOPED_TRACE(target);
        Rebuild();
        controller->levels[1].TotalEnemy = target;
        StartLevel(1);
        Kill(1);
        EXPECT_TRUE(controller->levelComplete->ActiveSelf());
    }
}

TEST_F(GameControllerTest, NextUnlocksOnlyPastTheHighestLevelAndNeverPastTheLast) {
    // The selected level is a zero-based index while the unlocked level is a count. Index 3 with 4
    // unlocked is therefore the newest level, and moving on gives index 4 and 5 unlocked. Index 1
    // with 4 unlocked only moves to index 2.
    const struct {
        const char* name;
        int selected;
        int unlocked;
        int expectedSelected;
        int expectedUnlocked;
    } cases[] = {
        {"the highest unlocked level", 3, 4, 4, 5}, {"a replayed level", 1, 4, 2, 4},
        {"the last but one", 8, 9, 9, 10},          {"the last level", 9, 10, 9, 10},
        {"the last level replayed", 9, 10, 9, 10},
    };

    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Gamemanager::Selectedlevel(c.selected);
        Gamemanager::UnlockedLevel(c.unlocked);
        // Time is frozen first, so the later check for 1 shows that next() itself restores it.
        engine::Time::SetTimeScale(0.0f);
        controller->next();
        EXPECT_EQ(Gamemanager::Selectedlevel(), c.expectedSelected);
        EXPECT_EQ(Gamemanager::UnlockedLevel(), c.expectedUnlocked);
        EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
    }
}

TEST_F(GameControllerTest, PauseAndResumeStopAndRestartTheCountdown) {
    StartLevel(0);
    controller->timestop();
    EXPECT_TRUE(controller->isStop);
    EXPECT_EQ(engine::Time::TimeScale(), 0.0f);
    const float left = controller->TimeLeft();
    RunSeconds(2.0f);
    EXPECT_EQ(controller->TimeLeft(), left);
    controller->timeresume();
    EXPECT_FALSE(controller->isStop);
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
    RunSeconds(1.0f);
    // The two paused seconds must not be deducted, only the one second after resuming.
    EXPECT_NEAR(controller->TimeLeft(), left - 1.0f, 2 * frameDelta);
}

TEST_F(GameControllerTest, LevelfaileddShowsTheFailurePanelAndFreezesTime) {
    StartLevel(0);
    controller->levelfailedd();
    EXPECT_TRUE(controller->levelFailed->ActiveSelf());
    EXPECT_TRUE(controller->isStop);
    EXPECT_EQ(engine::Time::TimeScale(), 0.0f);
}

TEST_F(GameControllerTest, AStoredLevelOutsideTheListPlaysTheNearestLevel) {
    // Valid indices run from 0 to 9, so 42 is brought down to 9, and the warning must name the
    // rejected number.
    Gamemanager::Selectedlevel(42);
    Step(1);
    EXPECT_EQ(controller->CurrentLevel(), 9);
    EXPECT_TRUE(controller->cutscene10->ActiveSelf());
    EXPECT_TRUE(controller->levels[9].LevelObject->ActiveSelf());
    const auto& lines = engine::Log::Captured();
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const engine::LogLine& line) {
        return line.level == engine::LogLevel::Warning && line.text.find("42") != std::string::npos;
    }));
}

TEST_F(GameControllerTest, WeaponButtonsShowOnlyForWeaponsNotOwned) {
    Gamemanager::AK47(1);
    Gamemanager::Snaper(1);
    // The pistol counts as owned when nothing is stored, so only an explicit 0 makes its button
    // appear. The weapons left unwritten here fall back to not owned.
    Gamemanager::Pistoli(0);
    Step(1);
    EXPECT_TRUE(controller->Pistbtn->ActiveSelf()) << "the pistol written as not owned";
    EXPECT_TRUE(controller->vectorbtn->ActiveSelf());
    EXPECT_FALSE(controller->AKbtn->ActiveSelf());
    EXPECT_TRUE(controller->Arbtn->ActiveSelf());
    EXPECT_TRUE(controller->Mp4btn->ActiveSelf());
    EXPECT_TRUE(controller->Machbtn->ActiveSelf());
    EXPECT_TRUE(controller->Shotbtn->ActiveSelf());
    EXPECT_FALSE(controller->SNIPbtn->ActiveSelf());
}

} // namespace
