#pragma once

#include "engine/core/Math.h"

namespace VeltraFPSRuntime {

/// What one shot does to the weapon model: a local offset and rotation it is kicked by, how fast the
/// model follows the kick and how fast the kick returns to rest. The weapon animation system applies it.
class KickbackProperty {
public:
    static void Register();

    /// With randomisation, each component is a uniform random value in [-c, c] of the stored one.
    engine::Vector3 GetKickbackPosition() const;

    void SetKickbackPosition(engine::Vector3 value) { kickbackPosition = value; }

    float GetPositionSpeedUp() const { return positionSpeedUp; }

    void SetPositionSpeedUp(float value) { positionSpeedUp = value; }

    float GetPositionSpeedOut() const { return positionSpeedOut; }

    void SetPositionSpeedOut(float value) { positionSpeedOut = value; }

    bool GetRandomizePosition() const { return randomizePosition; }

    void SetRandomizePosition(bool value) { randomizePosition = value; }

    /// Euler degrees; randomised like the position.
    engine::Vector3 GetKickbackRotation() const;

    void SetKickbackRotation(engine::Vector3 value) { kickbackRotation = value; }

    float GetRotationSpeedUp() const { return rotationSpeedUp; }

    void SetRotationSpeedUp(float value) { rotationSpeedUp = value; }

    float GetRotationSpeedOut() const { return rotationSpeedOut; }

    void SetRotationSpeedOut(float value) { rotationSpeedOut = value; }

    bool GetRandomizeRotation() const { return randomizeRotation; }

    void SetRandomizeRotation(bool value) { randomizeRotation = value; }

private:
    engine::Vector3 kickbackPosition{0.01f, 0.01f, -0.01f};
    float positionSpeedUp = 10.0f;
    float positionSpeedOut = 15.0f;
    bool randomizePosition = true;
    engine::Vector3 kickbackRotation{0.0f};
    float rotationSpeedUp = 0.0f;
    float rotationSpeedOut = 0.0f;
    bool randomizeRotation = false;
};

} // namespace VeltraFPSRuntime
