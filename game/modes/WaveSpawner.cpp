/*
 * Drives the waves from OnUpdate: when `enemiesAlive` reaches 0, `round` goes up by one and that
 * many enemies are spawned. Deaths come back through the hook set by ModeHooks, which calls
 * EnemyDown on the live spawner. Once `round` passes the last wave, the spawner shows
 * FreeController's win panel, stops its countdown and freezes the game.
 */
#include "game/modes/WaveSpawner.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/data/Instantiate.h"
#include "engine/data/Prefab.h"
#include "engine/data/Reflection.h"
#include "engine/ui/Text.h"
#include "game/modes/FreeController.h"
#include "game/modes/ModeHooks.h"

#include <fmt/format.h>

#include <string>

engine::Ref<WaveSpawner> WaveSpawner::instance;

namespace {

constexpr int kLastWave = 10;

} // namespace

void WaveSpawner::OnCreate() {
    instance = this;
    ModeHooks::Install();
}

void WaveSpawner::OnDestroy() {
    ModeHooks::ReleaseUnlessUsed(*this);
}

void WaveSpawner::OnUpdate() {
    // Clearing wave 10 raises `round` to 11 further down and spawns that wave as well; the next
    // update finds 11 > 10 and ends the mode.
    if (round > kLastWave) {
        if (auto* controller = VeltraFPSRuntime::AI::FreeController::instance.Get()) {
            if (controller->levelcomplete) {
                controller->levelcomplete->SetActive(true);
            }
            controller->isStop = true;
        }
        engine::Time::SetTimeScale(0.0f);
    }
    // CanSpawn is asked before `round` is raised, so a spawner that lacks points or a template
    // does not run through the wave numbers with nothing spawned.
    if (enemiesAlive == 0 && CanSpawn()) {
        ++round;
        NextWave(round);
        if (roundNum) {
            roundNum->text = "Wave: " + std::to_string(round);
        }
    }
}

bool WaveSpawner::CanSpawn() {
    if (!spawnPoints.empty() && enemyTemplate && enemyTemplate->Root() != nullptr) {
        return true;
    }
    // OnUpdate asks again on each update while no enemy is alive, so the flag keeps the log to a
    // single error.
    if (!reportedCannotSpawn) {
        reportedCannotSpawn = true;
        engine::Log::Error(fmt::format("{}: the WaveSpawner has {}; no wave can start",
                                       GetSceneObject().GetName(),
                                       spawnPoints.empty() ? "no spawn points" : "no enemy template"));
    }
    return false;
}

void WaveSpawner::NextWave(int count) {
    // Checked here as well because NextWave is also a registered operation and can be invoked
    // without going through OnUpdate.
    if (count <= 0 || !CanSpawn()) {
        return;
    }
    const engine::SceneObject& original = *enemyTemplate->Root();
    for (int spawned = 0; spawned < count; ++spawned) {
        // The pick is used directly as an index, and CanSpawn has already ruled out an empty list.
        // Picks are independent, so several enemies may share a point.
        const int pick = engine::Random::Range(0, static_cast<int>(spawnPoints.size()));
        const engine::SceneObject* point = spawnPoints[static_cast<std::size_t>(pick)].Get();
        // A spawn point that is gone leaves its enemy at the spawner itself, so the wave stays whole.
        const engine::Vector3 position =
            point != nullptr ? point->GetTransform().GetPosition() : GetTransform().GetPosition();
        engine::Instantiate(original, position, engine::IdentityRotation());
        // Counted per enemy, so a direct NextWave call adds to those still alive instead of
        // replacing their number.
        ++enemiesAlive;
    }
}

void WaveSpawner::EnemyDown() {
    if (WaveSpawner* spawner = instance.Get()) {
        --spawner->enemiesAlive;
    }
}

void WaveSpawner::Register() {
    engine::TypeBuilder<WaveSpawner>("WaveSpawner")
        .Base<engine::Component>()
        .Field("enemiesAlive", &WaveSpawner::enemiesAlive)
        .Field("round", &WaveSpawner::round)
        .Field("spawnPoints", &WaveSpawner::spawnPoints)
        .Field("enemyTemplate", &WaveSpawner::enemyTemplate)
        .Field("roundNum", &WaveSpawner::roundNum)
        .Operation("NextWave", &WaveSpawner::NextWave);
}
