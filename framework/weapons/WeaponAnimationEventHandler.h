#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "framework/character/CameraShake.h"
#include "framework/character/ShakeMapping.h"

#include <string>

namespace VeltraFPSRuntime {

/// Serves the animation events of a weapon's clips: named camera shakes and one-shot sounds.
class WeaponAnimationEventHandler : public engine::Component {
public:
    /// Adds the shake `shakeName` of the mapping to the camera shake; an unknown name, or no mapping, is
    /// ignored.
    virtual void AddShakeProperty(std::string shakeName);
    /// Plays `clip` once on the audio source.
    virtual void PlaySound(engine::AudioClip* clip);

    ShakeMapping* GetShakePropertiesMapping() const { return shakePropertiesMapping.Get(); }

    void SetShakePropertiesMapping(ShakeMapping* value) { shakePropertiesMapping = value; }

    CameraShake* GetShakeCamera() const { return shakeCamera.Get(); }

    void SetShakeCamera(CameraShake* value) { shakeCamera = value; }

    engine::AudioSource* GetAudioSource() const { return audioSource.Get(); }

    void SetAudioSource(engine::AudioSource* value) { audioSource = value; }

    static void Register();

protected:
    void OnCreate() override;

private:
    engine::Ref<ShakeMapping> shakePropertiesMapping;
    engine::Ref<CameraShake> shakeCamera;
    engine::Ref<engine::AudioSource> audioSource;
};

} // namespace VeltraFPSRuntime
