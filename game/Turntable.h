#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

/// Turns its object about a local axis at a steady rate: shop models on display, cut-scene cameras
/// circling a level.
class Turntable final : public engine::Component {
public:
    /// Degrees per second.
    float degreesPerSecond = 30.0f;
    engine::Vector3 axis{0.0f, 1.0f, 0.0f};
    /// Turns also while the game is paused (time scale 0).
    bool unscaledTime = false;

    static void Register();

protected:
    void OnUpdate() override;
};
