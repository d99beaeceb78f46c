#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Prefab;
class SceneObject;
} // namespace engine

/// Places one copy of a template at its own position on its first frame.
class Spawner final : public engine::Component {
public:
    engine::Ref<engine::Prefab> spawn;
    /// The copy it made.
    engine::Ref<engine::SceneObject> enemy;

    /// Makes the copy, keeps it in `enemy` and moves it to this component's position.
    void spawnn();

    static void Register();

protected:
    void OnStart() override;
};
