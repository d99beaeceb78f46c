/*
 * Builds the scene that the player tests run in: input first, then a floor, then on request a
 * player assembled in code. The level is stepped once before any player is spawned, so there is
 * ground to stand on from the start. Keys and axes are written straight into the engine's input
 * state and take effect when the test steps the scene.
 */
#include "tests/framework/character/PlayerFixture.h"

#include "engine/core/Layers.h"
#include "engine/input/Input.h"
#include "framework/input/DefaultInputController.h"

namespace VeltraFPSRuntime::test {

void PlayerFixture::SetUp() {
    SceneFixture::SetUp();
    CreateObject("Input")->AddComponent<DefaultInputController>()->SetDefaultInputMapping(mapping.get());
    // The box is 1 m thick and centred at -0.5, so its top lies at y = 0, the default spawn
    // height.
    AddLevel({Box({0.0f, -0.5f, 0.0f}, {80.0f, 1.0f, 80.0f})});
}

engine::LevelGeometry* PlayerFixture::AddLevel(const std::vector<engine::LevelShape>& shapes) {
    auto* level = CreateObject("Level")->AddComponent<engine::LevelGeometry>();
    for (const engine::LevelShape& shape : shapes) {
        level->AddShape(shape);
    }
    // The static colliders are made on the level's first frame.
    Step();
    return level;
}

engine::LevelShape PlayerFixture::Box(engine::Vector3 center, engine::Vector3 size) {
    engine::LevelShape shape;
    shape.center = center;
    shape.size = size;
    return shape;
}

engine::LevelShape PlayerFixture::Ramp(engine::Vector3 center, engine::Vector3 size) {
    engine::LevelShape shape = Box(center, size);
    shape.kind = engine::LevelShapeKind::Ramp;
    return shape;
}

// The object stays inactive while it is assembled, so the camera, pivot, head-bob settings and the
// changes made by `configure` are all in place when SetActive(true) brings it to life. Activating
// it earlier would start the controller half wired. Another call points `player`, `mover` and the
// camera members at the new player.
FPCController* PlayerFixture::SpawnPlayer(engine::Vector3 position,
                                          const std::function<void(FPCController&)>& configure) {
    engine::SceneObject* object = CreateObject("Player");
    object->SetActive(false);
    object->SetTag("Player");
    object->SetLayer(engine::Layers::NameToLayer("Player"));
    object->GetTransform().SetPosition(position);
    mover = object->AddComponent<engine::CharacterMover>();

    engine::SceneObject* pivotObject = CreateObject("FPCamera");
    pivotObject->SetTag("FPCamera");
    pivot = &pivotObject->GetTransform();
    pivot->SetParent(&object->GetTransform(), false);
    pivot->SetLocalPosition({0.0f, 1.6f, 0.0f});
    engine::SceneObject* cameraObject = CreateObject("Camera");
    cameraObject->SetTag("MainCamera");
    camera = &cameraObject->GetTransform();
    camera->SetParent(pivot, false);
    cameraComponent = cameraObject->AddComponent<engine::Camera>();
    cameraComponent->fieldOfView = 75.0f;

    player = object->AddComponent<FPCController>();
    player->GetCameraControl()->SetInstanceTransform(camera);
    player->GetCameraControl()->SetPivotTransform(pivot);
    player->GetCameraHeadBobEffect().SetSettings(headBob.get());
    if (configure) {
        configure(*player);
    }
    object->SetActive(true);
    return player;
}

void PlayerFixture::Key(engine::KeyCode key, bool down) {
    engine::Input::SetKeyState(key, down);
}

void PlayerFixture::Axis(const char* axis, float value) {
    engine::Input::SetAxisState(axis, value);
}

// The key is released without a further step, so the player sees the release only when the test
// steps again.
void PlayerFixture::Tap(engine::KeyCode key) {
    Key(key, true);
    Step();
    Key(key, false);
}

} // namespace VeltraFPSRuntime::test
