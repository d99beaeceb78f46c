#pragma once

#include "engine/anim/AnimationCurve.h"

namespace VeltraFPSRuntime {

/// One field-of-view animation: the field of view to reach, in how many seconds, and the curve that
/// shapes the way there (read from 0 to 1).
class FOVAnimationSettings {
public:
    FOVAnimationSettings() = default;
    /// Lasts 0.25 s.
    FOVAnimationSettings(float fieldOfView, engine::AnimationCurve curve);
    /// A duration of at most 0 is stored as 0.01 s.
    FOVAnimationSettings(float fieldOfView, float duration, engine::AnimationCurve curve);

    static void Register();

    float EvaluateCurve(float time) const { return curve.Evaluate(time); }

    /// Degrees, vertical.
    float GetFieldOfView() const { return fieldOfView; }

    void SetFieldOfView(float value) { fieldOfView = value; }

    /// Seconds.
    float GetDuration() const { return duration; }

    void SetDuration(float value) { duration = value; }

    const engine::AnimationCurve& GetCurve() const { return curve; }

    void SetCurve(engine::AnimationCurve value) { curve = std::move(value); }

private:
    float fieldOfView = 60.0f;
    float duration = 0.25f;
    engine::AnimationCurve curve = engine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
};

} // namespace VeltraFPSRuntime
