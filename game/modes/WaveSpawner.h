#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <vector>

namespace engine {
class Prefab;
class SceneObject;
class Text;
} // namespace engine

/// Sends the free mode's waves: whenever no wave enemy is alive the next wave comes, wave k with k
/// enemies at random spawn points; once the tenth wave is cleared the mode is complete and the game
/// frozen. Wave enemies report their deaths through the agent health's `enemydead`.
class WaveSpawner final : public engine::Component {
public:
    /// The most recently created WaveSpawner.
    static engine::Ref<WaveSpawner> instance;

    /// Wave enemies spawned and not yet reported dead.
    int enemiesAlive = 0;
    /// The current wave number (0 before the first wave).
    int round = 0;
    std::vector<engine::Ref<engine::SceneObject>> spawnPoints;
    engine::Ref<engine::Prefab> enemyTemplate;
    /// Shows "Wave: " and the wave number.
    engine::Ref<engine::Text> roundNum;

    /// Spawns `count` enemies, each at a spawn point picked at random; nothing for 0 or less. Without
    /// spawn points or template it logs an error and spawns nothing.
    void NextWave(int count);

    /// Lowers the live spawner's count of enemies alive by one (no spawner: nothing).
    static void EnemyDown();

    static void Register();

protected:
    void OnCreate() override;
    void OnUpdate() override;
    void OnDestroy() override;

private:
    /// Whether a wave can be spawned; logs the reason once when it cannot.
    bool CanSpawn();

    bool reportedCannotSpawn = false;
};
