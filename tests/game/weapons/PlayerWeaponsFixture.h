#pragma once

#include "engine/core/SceneObject.h"
#include "engine/data/Instantiate.h"
#include "engine/data/Resources.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsMaterial.h"
#include "framework/input/DefaultInputController.h"
#include "framework/input/DefaultInputMapping.h"
#include "framework/weapons/FPInventory.h"
#include "game/weapons/WeaponLoadout.h"
#include "tests/support/SceneFixture.h"

#include <gtest/gtest.h>

#include <string>

namespace veltra::test {

/// The player prefab in an empty scene with keyboard and mouse input, optionally with a concrete wall
/// ahead of it, and the helpers to find its weapons. The player is the root of its hierarchy, where the
/// weapon systems look for its controller.
class PlayerWeaponsFixture : public SceneFixture {
protected:
    /// Spawns the player at the origin looking along +z; its first frame has not run yet.
    void SpawnPlayer() {
        if (input == nullptr) {
            input = CreateObject("Input")->AddComponent<VeltraFPSRuntime::DefaultInputController>();
            input->SetDefaultInputMapping(engine::Resources::Load<VeltraFPSRuntime::DefaultInputMapping>(
                "data/input/DefaultInputMapping.json"));
            ASSERT_NE(input->GetDefaultInputMapping(), nullptr);
        }
        engine::SceneObject* prefab = engine::Resources::LoadPrefab("prefabs/Player.json");
        ASSERT_NE(prefab, nullptr);
        player = engine::Instantiate(*prefab);
        ASSERT_NE(player, nullptr);
        loadout = WeaponLoadout::Find();
        inventory = VeltraFPSRuntime::FPInventory::instance.Get();
        ASSERT_NE(loadout, nullptr);
        ASSERT_NE(inventory, nullptr);
    }

    /// A 20 m x 10 m concrete wall across the line of fire, `distance` metres ahead.
    engine::SceneObject* AddWall(float distance) {
        engine::SceneObject* wall = CreateObject("Wall");
        wall->GetTransform().SetPosition({0.0f, 1.6f, distance});
        auto* box = wall->AddComponent<engine::BoxCollider>();
        box->SetSize({20.0f, 10.0f, 0.5f});
        box->SetMaterial(engine::Resources::Load<engine::PhysicsMaterial>("data/materials/Concrete.json"));
        return wall;
    }

    /// The weapon object of the player's weapon container with this name.
    engine::SceneObject* Weapon(const std::string& name) const {
        engine::Transform* container = inventory->GetWeaponsContainer();
        if (container == nullptr) {
            return nullptr;
        }
        for (engine::Transform* child : container->Children()) {
            if (child->GetSceneObject().GetName() == name) {
                return &child->GetSceneObject();
            }
        }
        return nullptr;
    }

    /// Runs frames until the inventory has finished switching (at most `seconds`).
    void WaitForSwitch(float seconds = 2.0f) {
        const int frames = static_cast<int>(seconds / frameDelta);
        for (int frame = 0; frame < frames && inventory->GetInventoryCoroutine().IsProcessing(); ++frame) {
            Step();
        }
    }

    VeltraFPSRuntime::DefaultInputController* input = nullptr;
    engine::SceneObject* player = nullptr;
    WeaponLoadout* loadout = nullptr;
    VeltraFPSRuntime::FPInventory* inventory = nullptr;
};

} // namespace veltra::test
