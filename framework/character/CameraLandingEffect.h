#pragma once

#include "engine/anim/AnimationCurve.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "framework/core/RangedFloat.h"

namespace VeltraFPSRuntime {

/// The landing dip: the camera pivot sinks and comes back along `curve` over `duration`, deeper the
/// longer the character was in the air.
class CameraLandingEffect {
public:
    virtual ~CameraLandingEffect() = default;

    static void Register();

    /// Keeps the transform the dip moves.
    virtual void Initialize(engine::Transform* cameraTransform);
    /// The dip for `inAirTime` seconds in the air: depth = inAirTime x amountPersent within amountLimit.
    /// To be started on a component; this object must outlive it.
    virtual engine::Routine PlayEffect(float inAirTime);

    /// Metres of the deepest dip, at least and at most.
    const RangedFloat& GetAmountLimit() const { return amountLimit; }

    void SetAmountLimit(RangedFloat value) { amountLimit = value; }

    /// Metres of dip per second in the air.
    float GetAmountPersent() const { return amountPersent; }

    void SetAmountPersent(float value) { amountPersent = value; }

    /// Seconds.
    float GetDuration() const { return duration; }

    void SetDuration(float value) { duration = value; }

    /// Height offset per metre of depth over the normalised time of the dip.
    const engine::AnimationCurve& GetCurve() const { return curve; }

    void SetCurve(engine::AnimationCurve value) { curve = std::move(value); }

    engine::Transform* GetCamera() const { return camera.Get(); }

private:
    RangedFloat amountLimit{0.1f, 0.4f, 0.0f, 3.0f};
    float amountPersent = 0.5f;
    float duration = 0.35f;
    engine::AnimationCurve curve{{{0.0f, 0.0f}, {0.2f, -1.0f}, {1.0f, 0.0f}}};
    engine::Ref<engine::Transform> camera;
};

} // namespace VeltraFPSRuntime
