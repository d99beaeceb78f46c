#pragma once

#include "engine/core/Component.h"

namespace engine {

/// Draws every collider of the physics world as wire lines each frame while enabled (the renderer's
/// debug lines). Put one in a scene, or start the game with --physics-debug.
class PhysicsDebugView final : public Component {
public:
    static void Register();

protected:
    void OnLateUpdate() override;
};

} // namespace engine
