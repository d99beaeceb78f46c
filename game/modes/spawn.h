#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <vector>

namespace engine {
class Prefab;
class SceneObject;
} // namespace engine

/// Keeps the team-deathmatch slots filled: every frame each enemy slot and each ally slot whose copy
/// is gone gets a new copy of its template at the slot's position.
class spawn final : public engine::Component {
public:
    /// The most recently created spawn.
    static engine::Ref<spawn> instance;

    engine::Ref<engine::Prefab> enemyPref;
    /// Enemy slots: a copy of `enemyPref` is kept at each.
    std::vector<engine::Ref<engine::SceneObject>> enemies;
    /// Ally slots: a copy of `borpref` is kept at each.
    std::vector<engine::Ref<engine::SceneObject>> bot;
    /// Not read.
    int minimumEnemies = 8;
    /// The live copy of each enemy slot (grown to the slot count when shorter).
    std::vector<engine::Ref<engine::SceneObject>> instantiatedenemys;
    /// The live copy of each ally slot (grown to the slot count when shorter).
    std::vector<engine::Ref<engine::SceneObject>> instantiatedbot;
    engine::Ref<engine::Prefab> borpref;

    /// Refills every enemy slot whose copy is gone.
    void spawnenemys();
    /// Refills every ally slot whose copy is gone.
    void spawnbot();

    static void Register();

protected:
    void OnCreate() override;
    void OnUpdate() override;

private:
    bool reportedNoEnemy = false;
    bool reportedNoAlly = false;
};
