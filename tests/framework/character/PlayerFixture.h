#pragma once

#include "engine/core/Math.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/input/KeyCode.h"
#include "engine/level/LevelGeometry.h"
#include "engine/physics/CharacterMover.h"
#include "engine/render/Camera.h"
#include "framework/character/FPCController.h"
#include "framework/character/HeadBobSettings.h"
#include "framework/input/DefaultInputMapping.h"
#include "tests/support/SceneFixture.h"

#include <functional>
#include <memory>
#include <vector>

namespace VeltraFPSRuntime::test {

/// A headless scene with the keyboard input controller (standard mapping), a floor of level geometry
/// and a first-person player built the way the player prefab is: a capsule mover and the controller
/// on an object of the "Player" layer, a camera pivot 1.6 m up and the camera under it.
class PlayerFixture : public veltra::test::SceneFixture {
protected:
    void SetUp() override;

    /// Level boxes (and ramps) in world space; their colliders exist from the next frame on.
    engine::LevelGeometry* AddLevel(const std::vector<engine::LevelShape>& shapes);
    static engine::LevelShape Box(engine::Vector3 center, engine::Vector3 size);
    /// A wedge rising along +z from `center.z - size.z / 2` (height 0) to the far end (height size.y).
    static engine::LevelShape Ramp(engine::Vector3 center, engine::Vector3 size);

    /// Creates the player at `position`; `configure` runs before its creation hook.
    FPCController* SpawnPlayer(engine::Vector3 position = {0.0f, 0.0f, 0.0f},
                               const std::function<void(FPCController&)>& configure = {});

    /// Holds or releases a key from the next frame on.
    static void Key(engine::KeyCode key, bool down);
    /// Holds a named input axis at a raw value.
    static void Axis(const char* axis, float value);
    /// Presses a key for exactly one frame.
    void Tap(engine::KeyCode key);

    engine::Vector3 Position() const { return player->GetTransform().GetPosition(); }

    std::unique_ptr<DefaultInputMapping> mapping = std::make_unique<DefaultInputMapping>();
    std::unique_ptr<HeadBobSettings> headBob = std::make_unique<HeadBobSettings>();
    FPCController* player = nullptr;
    engine::CharacterMover* mover = nullptr;
    engine::Transform* pivot = nullptr;
    engine::Transform* camera = nullptr;
    engine::Camera* cameraComponent = nullptr;
};

} // namespace VeltraFPSRuntime::test
