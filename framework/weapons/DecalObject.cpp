/*
 * Varies a pooled decal each time it is enabled: rotation, then scale, then sound, the first two
 * only if switched on. Both random values are applied to the stored originals and not to the
 * current transform, so repeated use of one instance does not add up. A callback after the return
 * to the pool puts the originals back.
 */
#include "framework/weapons/DecalObject.h"

#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/data/Reflection.h"

namespace VeltraFPSRuntime {

void DecalObject::OnCreate() {
    PoolObject::OnCreate();
    // Looked up once and kept; this replaces a source set before creation, even with null if the
    // object has none.
    audioSource = GetComponent<engine::AudioSource>();
    OnAfterPushCallback().Add([this] { ResetTransform(); });
}

void DecalObject::OnEnable() {
    PoolObject::OnEnable();
    if (randomizeRotation) {
        ApplyRandomRotation();
    }
    if (randomizeScale) {
        ApplyRandomScale();
    }
    PlayRandomSound();
}

void DecalObject::ApplyRandomRotation() {
    engine::Vector3 euler = originalRotation;
    // The enum values double as vector indices. With axis Y (1), original (90, 0, 0) and a random
    // 45, the result is (90, 45, 0).
    euler[static_cast<int>(rotationAxis)] = GetRandomRotation();
    GetTransform().SetEulerAngles(euler);
}

void DecalObject::ApplyRandomScale() {
    // One draw is used for all three axes, so proportions hold for a uniform original: scale (1,
    // 1, 1) with a draw of 0.75 becomes (1.75, 1.75, 1.75).
    GetTransform().SetLocalScale(originalScale + engine::Vector3(GetRandomScale()));
}

void DecalObject::ResetTransform() {
    GetTransform().SetEulerAngles(originalRotation);
    GetTransform().SetLocalScale(originalScale);
}

void DecalObject::PlayRandomSound() {
    engine::AudioSource* source = audioSource.Get();
    if (source == nullptr || sounds.empty()) {
        return;
    }
    const auto index = static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(sounds.size())));
    // A null clip in the list is a silent pick; no other clip is tried.
    if (engine::AudioClip* clip = sounds[index].Get()) {
        source->PlayOneShot(clip);
    }
}

float DecalObject::GetRandomScale() const {
    return engine::Random::Range(minRandomScale, maxRandomScale);
}

float DecalObject::GetRandomRotation() const {
    return engine::Random::Range(minRandomRotation, maxRandomRotation);
}

void DecalObject::Register() {
    engine::EnumBuilder<RotationAxis>("DecalObject.RotationAxis")
        .Value("X", RotationAxis::X)
        .Value("Y", RotationAxis::Y)
        .Value("Z", RotationAxis::Z);
    engine::TypeBuilder<DecalObject>("DecalObject")
        .Base<PoolObject>()
        .Field("originalScale", &DecalObject::originalScale)
        .Field("originalRotation", &DecalObject::originalRotation)
        .Field("minRandomScale", &DecalObject::minRandomScale)
        .Field("maxRandomScale", &DecalObject::maxRandomScale)
        .Field("randomizeScale", &DecalObject::randomizeScale)
        .Field("rotationAxis", &DecalObject::rotationAxis)
        .Field("minRandomRotation", &DecalObject::minRandomRotation)
        .Field("maxRandomRotation", &DecalObject::maxRandomRotation)
        .Field("randomizeRotation", &DecalObject::randomizeRotation)
        .Field("sounds", &DecalObject::sounds)
        .Operation("PlayRandomSound", &DecalObject::PlayRandomSound);
}

} // namespace VeltraFPSRuntime
