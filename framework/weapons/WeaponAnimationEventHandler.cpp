/*
 * Carries out what a weapon's animation clips ask for by turning a shake name into a camera shake
 * and a clip into a one-shot sound. Both are registered as named operations. Missing data or
 * components make a request do nothing.
 */
#include "framework/weapons/WeaponAnimationEventHandler.h"

#include "engine/data/Reflection.h"

namespace VeltraFPSRuntime {

void WeaponAnimationEventHandler::OnCreate() {
    shakeCamera = CameraShake::Instance();
    audioSource = GetComponent<engine::AudioSource>();
}

void WeaponAnimationEventHandler::AddShakeProperty(std::string shakeName) {
    const ShakeMapping* mapping = shakePropertiesMapping.Get();
    // Tested before the lookup, so GetValue is asked just for names the mapping contains.
    if (mapping == nullptr || !mapping->ContainsKey(shakeName)) {
        return;
    }
    // The camera taken on creation went with its scene: ask for the current one.
    if (!shakeCamera) {
        shakeCamera = CameraShake::Instance();
    }
    // If the new lookup found no camera shake either, this request is dropped, and the next one
    // looks again.
    if (CameraShake* camera = shakeCamera.Get()) {
        camera->AddShake(mapping->GetValue(shakeName));
    }
}

void WeaponAnimationEventHandler::PlaySound(engine::AudioClip* clip) {
    engine::AudioSource* source = audioSource.Get();
    // One-shots overlap, so a quick series of shots does not cut off the sound before it.
    if (source != nullptr && clip != nullptr) {
        source->PlayOneShot(clip);
    }
}

void WeaponAnimationEventHandler::Register() {
    engine::TypeBuilder<WeaponAnimationEventHandler>("WeaponAnimationEventHandler")
        .Base<engine::Component>()
        .Field("shakePropertiesMapping", &WeaponAnimationEventHandler::shakePropertiesMapping)
        .Operation("AddShakeProperty", &WeaponAnimationEventHandler::AddShakeProperty)
        .Operation("PlaySound", &WeaponAnimationEventHandler::PlaySound);
}

} // namespace VeltraFPSRuntime
