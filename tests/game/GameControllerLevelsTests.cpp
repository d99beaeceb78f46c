/*
 * Plays the real campaign scene and checks its soldiers, routes and kill counting against the data
 * in GameController. Each run selects a level, loads the scene and collects the marked soldiers
 * below a level object; damage then goes through their health, and the controller's counter, text
 * and end-of-level state show the outcome. One test walks through all the levels and checks how
 * each is put together, while the other kills up to the target and watches the level end and the
 * bodies disappear.
 */
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/ui/Text.h"
#include "framework/ai/AICore.h"
#include "framework/ai/AIWalkingBehaviour.h"
#include "framework/ai/DestinationMap.h"
#include "framework/health/AIHealth.h"
#include "game/EnemyKill.h"
#include "game/GameController.h"
#include "game/Gamemanager.h"
#include "tests/support/SceneFixture.h"

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using VeltraFPSRuntime::GameController;
using VeltraFPSRuntime::AI::AICore;
using VeltraFPSRuntime::AI::AIHealth;
using VeltraFPSRuntime::AI::AIWalkingBehaviour;

constexpr int kLevels = 10;

bool IsWithin(const engine::SceneObject& object, const engine::SceneObject& ancestor) {
    // The walk begins at the object itself, so an object counts as lying within itself. It ends
    // without a match once it has passed the root.
    for (const engine::Transform* at = &object.GetTransform(); at != nullptr; at = at->GetParent()) {
        if (&at->GetSceneObject() == &ancestor) {
            return true;
        }
    }
    return false;
}

/// The campaign scene itself, played level by level: its soldiers, their routes and their deaths.
class GameControllerLevelsTest : public veltra::test::SceneFixture {
protected:
    /// Loads "GamePlay" with `level` selected and runs its first `seconds` (its cut-scene lasts 3).
    GameController* Play(int level, float seconds) {
        // The level is chosen before the load, because the scene sets itself up from that choice
        // as it starts.
        Gamemanager::Selectedlevel(level);
        engine::SceneManager::LoadScene("GamePlay");
        Step(1);
        GameController* controller = GameController::instance.Get();
        // GoogleTest's ASSERT macros work only in functions returning void, so a missing
        // controller is reported here and handed on as null, and the callers stop on it.
        EXPECT_NE(controller, nullptr) << "GamePlay has its GameController";
        if (controller != nullptr) {
            RunSeconds(seconds);
        }
        return controller;
    }

    /// The soldiers placed in a level object (marked EnemyKill), in scene order.
    static std::vector<AIHealth*> Soldiers(const engine::SceneObject& levelObject) {
        std::vector<AIHealth*> soldiers;
        // Inactive objects are included, since the soldiers of the levels not being played have to
        // be found as well.
        for (EnemyKill* mark : levelObject.GetComponentsInChildren<EnemyKill>(true)) {
            AIHealth* health = mark->GetSceneObject().GetComponent<AIHealth>();
            EXPECT_NE(health, nullptr) << mark->GetSceneObject().GetName() << " is a soldier";
            if (health != nullptr) {
                soldiers.push_back(health);
            }
        }
        return soldiers;
    }

    /// Kills a soldier through its health: a wounding hit, the killing one and one more on the body.
    /// Checks that only the death counted, once.
    static void Kill(GameController& controller, AIHealth& soldier) {
        // The count is compared with its value before the hit, so the helper works however many
        // soldiers have already fallen.
        const int before = controller.totalEnemy;
        // One hit of 60 has to leave the soldier alive and a second one, 120 in all, has to kill
        // it. The third must not raise the death event again.
        soldier.TakeDamage(60);
        EXPECT_EQ(controller.totalEnemy, before) << "a wounded soldier is no kill";
        soldier.TakeDamage(60);
        soldier.TakeDamage(60);
        EXPECT_EQ(controller.totalEnemy, before + 1) << "hits on a dead soldier count nothing";
        EXPECT_EQ(controller.enemycount->text, std::to_string(before + 1));
    }
};

TEST_F(GameControllerLevelsTest, EachLevelsSoldiersPatrolItsRoutesAndCountOnceWhenTheyDie) {
    for (int level = 0; level < kLevels; ++level) {
        SCOPED_TRACE("level index " + std::to_string(level));
        // Long enough for the soldiers to be on their way; the cut-scene is still running.
        GameController* controller = Play(level, 0.5f);
        ASSERT_NE(controller, nullptr);
        ASSERT_EQ(controller->levels.size(), static_cast<std::size_t>(kLevels));
        ASSERT_TRUE(engine::NavMesh::IsBuilt()) << "the level's navigation mesh is built when it starts";
        // Every load looks at all the levels, not just the one being played: the wiring is checked
        // everywhere, and only the selected level may have active soldiers.
        for (int other = 0; other < kLevels; ++other) {
            const engine::SceneObject& levelObject = *controller->levels[other].LevelObject;
            const std::vector<AIHealth*> soldiers = Soldiers(levelObject);
            EXPECT_GE(static_cast<int>(soldiers.size()), controller->levels[other].TotalEnemy)
                << "level index " << other << " has a soldier for every kill it needs";
            for (AIHealth* soldier : soldiers) {
                engine::SceneObject& body = soldier->GetSceneObject();
                SCOPED_TRACE(levelObject.GetName() + "/" + body.GetName());
                EXPECT_EQ(body.ActiveInHierarchy(), other == level);
                // The patrol has to be the first behaviour. The cast gives null when some other
                // kind stands there, which the next check catches.
                auto* patrol =
                    dynamic_cast<AIWalkingBehaviour*>(body.GetComponent<AICore>()->GetBehaviour(0));
                ASSERT_NE(patrol, nullptr);
                ASSERT_NE(patrol->GetDestinationMap(), nullptr);
                // A route borrowed from another level would belong to an object that is switched
                // off while this level runs.
                EXPECT_TRUE(IsWithin(patrol->GetDestinationMap()->GetSceneObject(), levelObject));
                EXPECT_GE(patrol->GetDestinationMap()->GetCount(), 2);
                // After the count, the body removes itself.
                const auto& calls = soldier->GetOnDeathEvent().Calls();
                // The death event carries two calls in a fixed order, the kill count and then the
                // soldier's own removal.
                ASSERT_EQ(calls.size(), 2u);
                EXPECT_EQ(calls[1].operation, "Des");
                EXPECT_EQ(calls[1].target.Get(), soldier);
                // Soldiers of the other levels are inactive, so walking, paths and deaths can be
                // tried only on those of the level being played.
                if (other != level) {
                    continue;
                }
                const engine::NavMeshAgent* agent = body.GetComponent<engine::NavMeshAgent>();
                ASSERT_NE(agent, nullptr);
                EXPECT_TRUE(agent->IsOnNavMesh());
                EXPECT_GT(glm::length(agent->GetVelocity()), 0.1f) << "walking its route";
                // Every point of the route can be walked to from where the soldier is.
                for (int point = 0; point < patrol->GetDestinationMap()->GetCount(); ++point) {
                    engine::NavPath path;
                    // A path can be found and still stop short of its goal, so the status is
                    // checked besides the result of the call.
                    ASSERT_TRUE(engine::NavMesh::CalculatePath(
                        body.GetTransform().GetPosition(),
                        patrol->GetDestinationMap()->GetDestination(point)->GetPosition(), path));
                    EXPECT_EQ(path.status, engine::NavPathStatus::Complete) << "point " << point;
                }
                // No frame runs after Play returns, so the soldiers still to be visited in the
                // list are untouched by earlier deaths.
                Kill(*controller, *soldier);
            }
        }
    }
}

TEST_F(GameControllerLevelsTest, TheTargetKillEndsTheRunningLevelAndTheFallenAreRemoved) {
    const struct {
        int level;
        // Tells whether reaching the target opens the level-complete panel: it does for index 0,
        // but not for index 2, where only the countdown stops.
        bool panel;
    } cases[] = {{0, true}, {2, false}};

    for (const auto& c : cases) {
        SCOPED_TRACE("level index " + std::to_string(c.level));
        // 3.1 s takes the level past its 3 s cut-scene, so the kills fall into normal play.
        GameController* controller = Play(c.level, 3.1f);
        ASSERT_NE(controller, nullptr);
        const int target = controller->levels[c.level].TotalEnemy;
        const std::vector<AIHealth*> soldiers = Soldiers(*controller->levels[c.level].LevelObject);
        // The loop below indexes the list up to the target, so there must be at least that many
        // soldiers.
        ASSERT_GE(static_cast<int>(soldiers.size()), target);
        // Refs, because the bodies are destroyed later and a plain pointer could not show that.
        std::vector<engine::Ref<engine::SceneObject>> bodies;
        for (int kill = 0; kill < target; ++kill) {
            // Checked before each kill, so the level must not end early: with a target of 5, it
            // still has to be running after 4 deaths.
            EXPECT_FALSE(controller->isStop) << "kill " << kill;
            EXPECT_FALSE(controller->levelComplete->ActiveSelf());
            AIHealth* soldier = soldiers[static_cast<std::size_t>(kill)];
            bodies.emplace_back(&soldier->GetSceneObject());
            Kill(*controller, *soldier);
            // Gives the controller a frame to notice the new count before its state is read.
            Step(1);
        }
        EXPECT_TRUE(controller->isStop) << "the target stops the countdown";
        EXPECT_EQ(controller->levelComplete->ActiveSelf(), c.panel);
        // Long enough for even the last soldier killed, whose 3 s have only just begun.
        RunSeconds(3.1f);
        for (const auto& body : bodies) {
            EXPECT_FALSE(body) << "a dead soldier is removed 3 s after it fell";
        }
    }
}

} // namespace
