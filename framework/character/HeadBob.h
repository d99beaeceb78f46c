#pragma once

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "framework/character/ControllerState.h"
#include "framework/character/HeadBobSettings.h"

namespace VeltraFPSRuntime {

/// Computes the head-bob offset the way the camera head bob does, without moving anything: the caller
/// reads GetFinalOffset and applies it. A state that picks no multiplier bobs at the base settings.
class HeadBob {
public:
    static void Register();

    /// The position the bob is around, and the factors for backward and purely sideways input.
    void Initialize(engine::Vector3 position, float moveBackwardsMultiplier, float moveSideMultiplier);
    /// Advances the bob by one frame; nothing without settings.
    void ScrollHeadBob(engine::Vector2 movementInput, ControllerState controllerState);
    /// Back to the start of the cycle, at the default position.
    void ResetHeadBob();

    engine::Vector3 GetFinalOffset() const { return finalOffset; }

    HeadBobSettings* GetSettings() const { return settings.Get(); }

    void SetSettings(HeadBobSettings* value) { settings = value; }

    /// ResetHeadBob ran and no bob has been computed since.
    bool IsResetted() const { return isResetted; }

    /// The height the vertical bob is added to (set to the default position's by Initialize).
    float GetCurrentStateHeight() const { return currentStateHeight; }

    void SetCurrentStateHeight(float value) { currentStateHeight = value; }

    engine::Vector3 GetDefaultPosition() const { return defaultPosition; }

private:
    engine::Ref<HeadBobSettings> settings;
    float moveBackwardsMultiplier = 1.0f;
    float moveSideMultiplier = 1.0f;
    float xScroll = 0.0f;
    float yScroll = 0.0f;
    bool isResetted = false;
    engine::Vector3 finalOffset{0.0f};
    engine::Vector3 defaultPosition{0.0f};
    float currentStateHeight = 0.0f;
};

} // namespace VeltraFPSRuntime
