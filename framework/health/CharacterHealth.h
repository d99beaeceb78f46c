#pragma once

#include "engine/audio/AudioSource.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "framework/core/CoroutineObject.h"
#include "framework/health/HealthSoundEffects.h"
#include "framework/health/ObjectHealth.h"
#include "framework/health/RegenerationProperties.h"
#include "framework/health/VelocityDamage.h"

#include <vector>

namespace VeltraFPSRuntime {

/// The health of a character: hurt, death and velocity sounds on the object's audio source, a
/// heartbeat at low health, regeneration restarted by every hit, damage from falls and impacts, and the
/// hit areas of its body parts bound to it.
class CharacterHealth : public ObjectHealth {
public:
    /// 100 of 100 health, regeneration on.
    CharacterHealth();

    /// (Re)starts regeneration from its delay; nothing while dead or while regeneration is off.
    virtual void StartRegeneration();

    virtual void StopRegeneration();

    /// Applies every velocity band containing `velocity` (m/s, ends included), in order, each with its
    /// sound. Nothing unless `velocity` > 0 and this component is enabled.
    virtual void VelocityDamageHandler(float velocity);

    /// Binds every hit area on this object and its active descendants to this health.
    virtual void InitializeHealthHitAreas();

    /// Plays the heartbeat while alive at or below its threshold, at most once per heartbeat rate.
    virtual void HeartbeatProcessing();

    virtual void PlayTakeDamageSound();
    virtual void PlayVelocityDamageSound();
    virtual void PlayDeathSound();

    const std::vector<VelocityDamage>& GetVelocityDamageProperties() const {
        return velocityDamageProperties;
    }

    void SetVelocityDamageProperties(std::vector<VelocityDamage> value) {
        velocityDamageProperties = std::move(value);
    }

    const RegenerationProperties& GetRegenerationProperties() const { return regenerationSettings; }

    void SetRegenerationProperties(const RegenerationProperties& value) { regenerationSettings = value; }

    bool UseRegeneration() const { return useRegeneration; }

    void UseRegeneration(bool value) { useRegeneration = value; }

    const HealthSoundEffects& GetHealthSoundEffects() const { return healthSoundEffects; }

    void SetHealthSoundEffects(const HealthSoundEffects& value) { healthSoundEffects = value; }

    static void Register();

protected:
    /// After the object health's subscriptions: finds the audio source, subscribes the hurt sound and the
    /// regeneration restart to the damage, the death sound to the death, and binds the hit areas.
    void OnCreate() override;

    /// The heartbeat.
    void OnUpdate() override;

    /// Impact damage from the collision's relative speed.
    void OnCollisionEnter(const engine::Collision& collision) override;

    /// After `property.delay`, adds `property.value` every `property.rate` seconds until health is full
    /// or the character dies. Writes health directly: no callbacks, no edges.
    virtual engine::Routine RegenerationProcessing(RegenerationProperties property);

    engine::AudioSource* GetAudioSource() const { return audioSource.Get(); }

private:
    void PlayOneShot(engine::AudioClip* clip);

    std::vector<VelocityDamage> velocityDamageProperties;
    HealthSoundEffects healthSoundEffects;
    RegenerationProperties regenerationSettings;
    bool useRegeneration = true;
    engine::Ref<engine::AudioSource> audioSource;
    CoroutineObject<RegenerationProperties> regenerationCoroutine{this};
    /// Game time of the last heartbeat.
    float storedHeartbeatRate = 0.0f;
};

} // namespace VeltraFPSRuntime
