#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "framework/core/pool/PoolObject.h"

#include <utility>
#include <vector>

namespace VeltraFPSRuntime {

/// A pooled impact mark: each time it is taken from its pool it turns about one axis and grows by random
/// amounts and plays one of its sounds; after its automatic return it gets its original rotation and
/// scale back.
class DecalObject : public PoolObject {
public:
    enum class RotationAxis { X = 0, Y = 1, Z = 2 };

    /// World euler angles = originalRotation with the rotationAxis component random in the rotation range.
    virtual void ApplyRandomRotation();
    /// Local scale = originalScale plus one random value of the scale range on every axis.
    virtual void ApplyRandomScale();
    /// World euler angles originalRotation and local scale originalScale.
    void ResetTransform();
    /// One random clip of `sounds` once; nothing without an audio source or sounds.
    void PlayRandomSound();
    /// Uniform in [minRandomScale, maxRandomScale].
    float GetRandomScale() const;
    /// Degrees, uniform in [minRandomRotation, maxRandomRotation].
    float GetRandomRotation() const;

    const engine::Vector3& GetOriginalScale() const { return originalScale; }

    void SetOriginalScale(const engine::Vector3& value) { originalScale = value; }

    /// Euler degrees.
    const engine::Vector3& GetOriginalRotation() const { return originalRotation; }

    void SetOriginalRotation(const engine::Vector3& value) { originalRotation = value; }

    float GetMinRandomScale() const { return minRandomScale; }

    void SetMinRandomScale(float value) { minRandomScale = value; }

    float GetMaxRandomScale() const { return maxRandomScale; }

    void SetMaxRandomScale(float value) { maxRandomScale = value; }

    bool RandomizeScale() const { return randomizeScale; }

    void RandomizeScale(bool value) { randomizeScale = value; }

    RotationAxis GetRotationAxis() const { return rotationAxis; }

    void SetRotationAxis(RotationAxis value) { rotationAxis = value; }

    float GetMinRandomRotation() const { return minRandomRotation; }

    void SetMinRandomRotation(float value) { minRandomRotation = value; }

    float GetMaxRandomRotation() const { return maxRandomRotation; }

    void SetMaxRandomRotation(float value) { maxRandomRotation = value; }

    bool RandomizeRotation() const { return randomizeRotation; }

    void RandomizeRotation(bool value) { randomizeRotation = value; }

    const std::vector<engine::Ref<engine::AudioClip>>& GetSounds() const { return sounds; }

    void SetSounds(std::vector<engine::Ref<engine::AudioClip>> value) { sounds = std::move(value); }

    engine::AudioSource* GetAudioSource() const { return audioSource.Get(); }

    void SetAudioSource(engine::AudioSource* value) { audioSource = value; }

    static void Register();

protected:
    void OnCreate() override;
    void OnEnable() override;

private:
    engine::Vector3 originalScale{1.0f, 1.0f, 1.0f};
    /// Euler degrees.
    engine::Vector3 originalRotation{0.0f, 0.0f, 0.0f};
    float minRandomScale = 0.5f;
    float maxRandomScale = 1.0f;
    bool randomizeScale = true;
    RotationAxis rotationAxis = RotationAxis::X;
    /// Degrees.
    float minRandomRotation = -180.0f;
    /// Degrees.
    float maxRandomRotation = 180.0f;
    bool randomizeRotation = true;
    std::vector<engine::Ref<engine::AudioClip>> sounds;
    engine::Ref<engine::AudioSource> audioSource;
};

} // namespace VeltraFPSRuntime
