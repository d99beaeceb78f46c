#pragma once

#include "engine/core/Component.h"

/// A simple first-person camera rig for the campaign levels: W/S move forward and back, A/D sideways,
/// Q/E turn. Movement runs on scaled time, so it stops while the game is paused.
class CameraRig final : public engine::Component {
public:
    /// Metres per second.
    float moveSpeed = 4.0f;
    /// Degrees per second.
    float turnSpeed = 90.0f;

    static void Register();

protected:
    void OnUpdate() override;
};
