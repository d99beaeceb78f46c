#pragma once

#include "engine/core/Math.h"

namespace VeltraFPSRuntime {

/// A camera pose (local position and Euler angles) with the speeds to move and turn there.
class DeathCameraProperties {
public:
    DeathCameraProperties() = default;
    DeathCameraProperties(engine::Vector3 position, engine::Vector3 rotation, float positionSpeed,
                          float rotationSpeed);

    /// Half a metre down, level, both speeds 5.
    static const DeathCameraProperties Default;

    static void Register();

    engine::Vector3 GetPosition() const { return position; }

    void SetPosition(engine::Vector3 value) { position = value; }

    /// Euler degrees.
    engine::Vector3 GetRotation() const { return rotation; }

    void SetRotation(engine::Vector3 value) { rotation = value; }

    float GetPositionSpeed() const { return positionSpeed; }

    void SetPositionSpeed(float value) { positionSpeed = value; }

    float GetRotationSpeed() const { return rotationSpeed; }

    void SetRotationSpeed(float value) { rotationSpeed = value; }

private:
    engine::Vector3 position{0.0f, -0.5f, 0.0f};
    engine::Vector3 rotation{0.0f};
    float positionSpeed = 5.0f;
    float rotationSpeed = 5.0f;
};

} // namespace VeltraFPSRuntime
