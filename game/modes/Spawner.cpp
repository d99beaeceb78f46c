/*
 * Makes one copy of a template when the component starts, and again whenever `spawnn` is invoked.
 */
#include "game/modes/Spawner.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/data/Instantiate.h"
#include "engine/data/Prefab.h"
#include "engine/data/Reflection.h"

#include <fmt/format.h>

void Spawner::OnStart() {
    spawnn();
}

void Spawner::spawnn() {
    if (!spawn || spawn->Root() == nullptr) {
        engine::Log::Error(
            fmt::format("{}: the Spawner has no template to copy", GetSceneObject().GetName()));
        return;
    }
    // Made in place, so the copy's creation hooks (a navigation agent finding its mesh) see its position.
    const engine::SceneObject& original = *spawn->Root();
    // Position comes from the spawner, rotation from the template. A repeated call points `enemy`
    // at the new copy and leaves the earlier one in the scene.
    enemy =
        engine::Instantiate(original, GetTransform().GetPosition(), original.GetTransform().GetRotation());
}

void Spawner::Register() {
    engine::TypeBuilder<Spawner>("Spawner")
        .Base<engine::Component>()
        .Field("spawn", &Spawner::spawn)
        .Field("enemy", &Spawner::enemy)
        .Operation("spawnn", &Spawner::spawnn);
}
