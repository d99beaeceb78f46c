#pragma once

#include "engine/anim/AnimationCurve.h"
#include "engine/data/Asset.h"

namespace VeltraFPSRuntime {

/// Tuning of the walking head bob: the base amplitudes (metres) and frequencies (curve units per
/// second) of the sideways (x) and vertical (y) bob, their curves, the easing rate, and a multiplier
/// pair for each way of moving.
class HeadBobSettings final : public engine::DataAsset {
public:
    /// Scales the base amplitude and frequency for one way of moving.
    struct Multiplier {
        float amplitude = 1.0f;
        float frequency = 1.0f;

        static void Register();
    };

    /// One bob cycle over 0 to 2: (0, 0), (0.5, 1), (1, 0), (1.5, -1), (2, 0), flat tangents; it repeats
    /// past its last key so a continuous walk keeps bobbing.
    static engine::AnimationCurve DefaultCurve();

    static void Register();

    float GetXAmplitude() const { return xAmplitude; }

    void SetXAmplitude(float value) { xAmplitude = value; }

    float GetYAmplitude() const { return yAmplitude; }

    void SetYAmplitude(float value) { yAmplitude = value; }

    float GetXFrequency() const { return xFrequency; }

    void SetXFrequency(float value) { xFrequency = value; }

    float GetYFrequency() const { return yFrequency; }

    void SetYFrequency(float value) { yFrequency = value; }

    const engine::AnimationCurve& GetXCurve() const { return xCurve; }

    void SetXCurve(engine::AnimationCurve value) { xCurve = std::move(value); }

    const engine::AnimationCurve& GetYCurve() const { return yCurve; }

    void SetYCurve(engine::AnimationCurve value) { yCurve = std::move(value); }

    /// Rate at which the pivot eases towards the bob offset.
    float GetSpeed() const { return speed; }

    void SetSpeed(float value) { speed = value; }

    Multiplier GetWalkMultiplier() const { return walkMultiplier; }

    void SetWalkMultiplier(Multiplier value) { walkMultiplier = value; }

    Multiplier GetRunMultiplier() const { return runMultiplier; }

    void SetRunMultiplier(Multiplier value) { runMultiplier = value; }

    Multiplier GetSprintMultiplier() const { return sprintMultiplier; }

    void SetSprintMultiplier(Multiplier value) { sprintMultiplier = value; }

    Multiplier GetCrouchMultiplier() const { return crouchMultiplier; }

    void SetCrouchMultiplier(Multiplier value) { crouchMultiplier = value; }

    Multiplier GetZoomMultiplier() const { return zoomMultiplier; }

    void SetZoomMultiplier(Multiplier value) { zoomMultiplier = value; }

private:
    float xAmplitude = 0.05f;
    float yAmplitude = 0.1f;
    float xFrequency = 2.0f;
    float yFrequency = 4.0f;
    engine::AnimationCurve xCurve = DefaultCurve();
    engine::AnimationCurve yCurve = DefaultCurve();
    float speed = 10.0f;
    Multiplier walkMultiplier{0.5f, 0.75f};
    Multiplier runMultiplier{0.5f, 0.75f};
    Multiplier sprintMultiplier{1.0f, 1.25f};
    Multiplier crouchMultiplier{0.2f, 1.0f};
    Multiplier zoomMultiplier{0.1f, 0.5f};
};

} // namespace VeltraFPSRuntime
