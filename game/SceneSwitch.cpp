/*
 * Offers scene loading as a bindable operation.
 */
#include "game/SceneSwitch.h"

#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/data/Reflection.h"

void SceneSwitch::Load(std::string scene) {
    // A paused screen may have left the scale at 0, which would freeze waits in the next scene.
    engine::Time::SetTimeScale(1.0f);
    engine::SceneManager::LoadScene(scene);
}

void SceneSwitch::Register() {
    engine::TypeBuilder<SceneSwitch>("SceneSwitch")
        .Base<engine::Component>()
        .Operation("Load", &SceneSwitch::Load);
}
