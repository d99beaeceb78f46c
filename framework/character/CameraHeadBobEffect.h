#pragma once

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "framework/character/ControllerState.h"
#include "framework/character/HeadBobSettings.h"

namespace VeltraFPSRuntime {

/// The walking head bob: while the controller calls it, it scrolls the settings' curves with the way of
/// moving and eases the camera pivot's local position towards the bobbed offset around its default.
class CameraHeadBobEffect {
public:
    static void Register();

    /// Keeps the pivot and takes its local position as the default; the multipliers scale the bob for
    /// backward and purely sideways input.
    void Initialize(engine::Transform* pivot, float moveBackwardsMultiplier, float moveSideMultiplier);
    /// One frame of bob for the movement input and controller state of the frame. Nothing without
    /// settings; no input eases back to the default position.
    void ScrollHeadBob(engine::Vector2 movementInput, ControllerState controllerState);

    void SetDefaultPosition(engine::Vector3 position) { defaultPosition = position; }

    /// The height the bob moves around (standing or crouched camera height).
    void SetCameraHeight(float height) { defaultPosition.y = height; }

    HeadBobSettings* GetSettings() const { return settings.Get(); }

    void SetSettings(HeadBobSettings* value) { settings = value; }

    engine::Transform* GetTransform() const { return transform.Get(); }

    float GetMoveBackwardsMultiplier() const { return moveBackwardsMultiplier; }

    void SetMoveBackwardsMultiplier(float value) { moveBackwardsMultiplier = value; }

    float GetMoveSideMultiplier() const { return moveSideMultiplier; }

    void SetMoveSideMultiplier(float value) { moveSideMultiplier = value; }

    float GetXScroll() const { return xScroll; }

    float GetYScroll() const { return yScroll; }

    /// Where the pivot is heading this frame.
    engine::Vector3 GetFinalOffset() const { return finalOffset; }

    engine::Vector3 GetDefaultPosition() const { return defaultPosition; }

private:
    engine::Ref<HeadBobSettings> settings;
    engine::Ref<engine::Transform> transform;
    float moveBackwardsMultiplier = 1.0f;
    float moveSideMultiplier = 1.0f;
    float xScroll = 0.0f;
    float yScroll = 0.0f;
    engine::Vector3 finalOffset{0.0f};
    engine::Vector3 defaultPosition{0.0f};
};

} // namespace VeltraFPSRuntime
