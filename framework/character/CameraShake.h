#pragma once

#include "engine/anim/AnimationCurve.h"
#include "engine/core/Math.h"
#include "framework/core/Singleton.h"

#include <cstddef>
#include <functional>
#include <vector>

namespace VeltraFPSRuntime {

/// Noise shakes of the camera it sits on: each active shake adds Perlin noise to the transform's local
/// position and rotation late in every frame, on top of what the camera control wrote earlier, until its
/// time runs out. Fed through the singleton by weapon animation events and explosions.
class CameraShake : public Singleton<CameraShake> {
public:
    /// One channel of a shake: the noise's size, its speed through the noise field, how long it lasts and
    /// how it is weighted over its life (the curve is read at 0 on the first frame, 1 at the end).
    class ShakeProperty {
    public:
        ShakeProperty() = default;
        ShakeProperty(float amplitude, float frequency, float duration, engine::AnimationCurve blend);

        static void Register();

        /// Metres for positions, degrees for rotations, peak to peak.
        float GetAmplitude() const { return amplitude; }

        void SetAmplitude(float value) { amplitude = value; }

        /// Noise-field units per second.
        float GetFrequency() const { return frequency; }

        void SetFrequency(float value) { frequency = value; }

        /// Seconds.
        float GetDuration() const { return duration; }

        void SetDuration(float value) { duration = value; }

        const engine::AnimationCurve& GetBlendOverLifetime() const { return blendOverLifetime; }

        void SetBlendOverLifetime(engine::AnimationCurve value) { blendOverLifetime = std::move(value); }

        /// The three numbers and the curve's keys and wrap modes.
        friend bool operator==(const ShakeProperty& a, const ShakeProperty& b);

    private:
        float amplitude = 0.0f;
        float frequency = 0.0f;
        float duration = 0.0f;
        engine::AnimationCurve blendOverLifetime = engine::AnimationCurve::EaseInOut(0.0f, 1.0f, 1.0f, 0.0f);
    };

    /// A shake record: what it shakes and the settings of both channels, plus the running state that
    /// AddShake initialises.
    class Shake {
    public:
        enum class Target { None = 0, Position = 1, Rotation = 2, Both = -1 };

        Shake() = default;
        Shake(Target target, ShakeProperty positionSettings, ShakeProperty rotationSettings);

        static void Register();

        /// Time left = each channel's duration; every noise offset component a random value in [0, 32).
        void Initialize();

        /// Position: position time left > 0; Rotation: rotation time left > 0; Both: both; None: always.
        bool IsAlive() const;

        /// Advances the position channel by `deltaTime` and returns its noise (also kept as the last one).
        engine::Vector3 UpdatePositionNoise(float deltaTime);
        engine::Vector3 UpdateRotationNoise(float deltaTime);

        Target GetTarget() const { return target; }

        void SetTarget(Target value) { target = value; }

        const ShakeProperty& GetPositionSettings() const { return positionSettings; }

        void SetPositionSettings(ShakeProperty value) { positionSettings = std::move(value); }

        const ShakeProperty& GetRotationSettings() const { return rotationSettings; }

        void SetRotationSettings(ShakeProperty value) { rotationSettings = std::move(value); }

        engine::Vector3 GetPositionNoise() const { return positionNoise; }

        engine::Vector3 GetRotationNoise() const { return rotationNoise; }

        engine::Vector3 GetPositionNoiseOffset() const { return positionNoiseOffset; }

        /// Where the channel samples the noise field next (set by Initialize; settable for repeatable runs).
        void SetPositionNoiseOffset(engine::Vector3 value) { positionNoiseOffset = value; }

        engine::Vector3 GetRotationNoiseOffset() const { return rotationNoiseOffset; }

        void SetRotationNoiseOffset(engine::Vector3 value) { rotationNoiseOffset = value; }

        float GetPositionTimeRemaining() const { return positionTimeRemaining; }

        float GetRotationTimeRemaining() const { return rotationTimeRemaining; }

    private:
        Target target = Target::Both;
        ShakeProperty positionSettings;
        ShakeProperty rotationSettings;
        engine::Vector3 positionNoise{0.0f};
        engine::Vector3 rotationNoise{0.0f};
        engine::Vector3 positionNoiseOffset{0.0f};
        engine::Vector3 rotationNoiseOffset{0.0f};
        float positionTimeRemaining = 0.0f;
        float rotationTimeRemaining = 0.0f;
    };

    static void Register();

    /// Initialises a copy of `shake` and adds it to the active shakes.
    void AddShake(Shake shake);

    const std::vector<Shake>& GetShakes() const { return shakes; }

protected:
    /// Plays every active shake, last first, and drops those whose time has run out.
    void OnLateUpdate() override;

    /// Adds the shake's noise of this frame to the transform's local position and Euler angles.
    virtual void PlayShake(Shake& shake);

private:
    std::vector<Shake> shakes;
};

} // namespace VeltraFPSRuntime

/// Combines the three numbers and the curve's keys, as equality does.
template <> struct std::hash<VeltraFPSRuntime::CameraShake::ShakeProperty> {
    std::size_t operator()(const VeltraFPSRuntime::CameraShake::ShakeProperty& property) const noexcept;
};
