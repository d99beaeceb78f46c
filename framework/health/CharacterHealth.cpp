/*
 * Turns damage, death and collisions into sounds, healing and further damage. OnCreate subscribes
 * the reactions: a hit plays the hurt sound and restarts the regeneration routine, and death plays
 * its own sound. Each update checks the heartbeat, and a collision's speed runs through the
 * velocity bands into TakeDamage. Regeneration writes health directly, so healing does not come
 * back through these callbacks.
 */
#include "framework/health/CharacterHealth.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/data/Reflection.h"
#include "engine/physics/Collision.h"
#include "framework/health/HealthHitArea.h"

#include <fmt/format.h>

#include <cstdint>

namespace VeltraFPSRuntime {

namespace {
constexpr int kFullHealth = 100;
}

CharacterHealth::CharacterHealth() {
    WriteHealth(kFullHealth);
    SetMaxHealth(kFullHealth);
    useRegeneration = true;
}

void CharacterHealth::StartRegeneration() {
    if (!IsAlive() || !useRegeneration) {
        return;
    }
    // The routine works on its own copy of the settings, so a change made while it runs counts
    // only from the next start.
    regenerationCoroutine.Start(
        [this](RegenerationProperties property) { return RegenerationProcessing(property); },
        regenerationSettings, true);
}

void CharacterHealth::StopRegeneration() {
    regenerationCoroutine.Stop();
}

engine::Routine CharacterHealth::RegenerationProcessing(RegenerationProperties property) {
    co_await engine::WaitForSeconds{property.GetDelay()};
    // Nothing to add: a step of 0 would never fill the health, a negative one would drain it.
    if (property.GetValue() <= 0) {
        co_return;
    }
    // Tested again after each wait, because the character may have died in the meantime.
    while (IsAlive()) {
        // Added in 64 bits so that a large value cannot overflow. With a maximum of 100 and a
        // value of 10, health 80 becomes 90 and the loop waits again; health 95 would give 105, so
        // 100 is written and the routine ends.
        const std::int64_t next = static_cast<std::int64_t>(GetHealth()) + property.GetValue();
        if (next >= GetMaxHealth()) {
            WriteHealth(GetMaxHealth());
            co_return;
        }
        WriteHealth(static_cast<int>(next));
        co_await engine::WaitForSeconds{property.GetRate()};
    }
}

void CharacterHealth::VelocityDamageHandler(float velocity) {
    // Written as a negated comparison so that NaN is turned away along with zero and negative
    // speeds.
    if (!(velocity > 0.0f) || !IsEnabled()) {
        return;
    }
    // By index: a damage subscriber may change the bands.
    for (std::size_t index = 0; index < velocityDamageProperties.size(); ++index) {
        // Copied, because TakeDamage may lead a subscriber to replace the vector, which would
        // leave a reference dangling. Bands that meet at an end both apply: at speed 10, bands 5
        // to 10 and 10 to 20 each deal their damage.
        const VelocityDamage band = velocityDamageProperties[index];
        if (band.Contains(velocity)) {
            TakeDamage(band.GetDamage());
            PlayVelocityDamageSound();
        }
    }
}

// OnCreate calls this once, so hit areas added to the object later need another call.
void CharacterHealth::InitializeHealthHitAreas() {
    for (HealthHitArea* area : GetSceneObject().GetComponentsInChildren<HealthHitArea>()) {
        area->Initialize(this);
    }
}

void CharacterHealth::HeartbeatProcessing() {
    engine::AudioClip* heartbeat = healthSoundEffects.GetHeartbeatSound();
    if (!IsAlive() || heartbeat == nullptr || GetHealth() > healthSoundEffects.GetHeartbeatStartFrom()) {
        return;
    }
    const float now = engine::Time::TimeSinceStart();
    // Despite its name, storedHeartbeatRate holds a time. With a rate of 2 and the last beat at 10
    // s, the next one comes at 12 s or later.
    if (now - storedHeartbeatRate < healthSoundEffects.GetHeartbeatRate()) {
        return;
    }
    PlayOneShot(heartbeat);
    storedHeartbeatRate = now;
}

void CharacterHealth::PlayTakeDamageSound() {
    PlayOneShot(healthSoundEffects.GetTakeDamageSound());
}

void CharacterHealth::PlayVelocityDamageSound() {
    PlayOneShot(healthSoundEffects.GetVelocityDamageSound());
}

void CharacterHealth::PlayDeathSound() {
    PlayOneShot(healthSoundEffects.GetDeathSound());
}

void CharacterHealth::OnCreate() {
    ObjectHealth::OnCreate();
    audioSource = GetComponent<engine::AudioSource>();
    const bool hasSounds = healthSoundEffects.GetTakeDamageSound() != nullptr ||
                           healthSoundEffects.GetVelocityDamageSound() != nullptr ||
                           healthSoundEffects.GetHeartbeatSound() != nullptr ||
                           healthSoundEffects.GetDeathSound() != nullptr;
    // Warns only when a sound is set, since a character without sounds has no need of a source.
    if (!audioSource && hasSounds) {
        engine::Log::Warning(fmt::format("CharacterHealth on '{}': there is no AudioSource on the object, so "
                                         "its health sounds are not played",
                                         GetSceneObject().GetName()));
    }
    // The living check keeps the hurt sound off a hit that leaves the character dead; the death
    // sound covers that case.
    OnTakeDamageCallback().Add([this](int) {
        if (IsAlive()) {
            PlayTakeDamageSound();
        }
    });
    // Needs no check of its own: StartRegeneration returns when the character is dead or
    // regeneration is off.
    OnTakeDamageCallback().Add([this](int) { StartRegeneration(); });
    OnDeadCallback().Add([this] { PlayDeathSound(); });
    InitializeHealthHitAreas();
}

void CharacterHealth::OnUpdate() {
    HeartbeatProcessing();
}

void CharacterHealth::OnCollisionEnter(const engine::Collision& collision) {
    // The length drops the direction, so a sideways impact counts the same as a fall of equal
    // speed.
    VelocityDamageHandler(glm::length(collision.relativeVelocity));
}

// Takes a null clip or a missing source quietly, so callers can pass sounds that were never set.
void CharacterHealth::PlayOneShot(engine::AudioClip* clip) {
    engine::AudioSource* source = audioSource.Get();
    if (clip != nullptr && source != nullptr) {
        source->PlayOneShot(clip);
    }
}

void CharacterHealth::Register() {
    engine::TypeBuilder<CharacterHealth>("CharacterHealth")
        .Base<ObjectHealth>()
        .Field("velocityDamageProperties", &CharacterHealth::velocityDamageProperties)
        .Field("healthSoundEffects", &CharacterHealth::healthSoundEffects)
        .Field("regenerationSettings", &CharacterHealth::regenerationSettings)
        .Field("useRegeneration", &CharacterHealth::useRegeneration)
        .Operation("StartRegeneration", &CharacterHealth::StartRegeneration)
        .Operation("StopRegeneration", &CharacterHealth::StopRegeneration)
        .Operation("VelocityDamageHandler", &CharacterHealth::VelocityDamageHandler)
        .Operation("PlayTakeDamageSound", &CharacterHealth::PlayTakeDamageSound)
        .Operation("PlayVelocityDamageSound", &CharacterHealth::PlayVelocityDamageSound)
        .Operation("PlayDeathSound", &CharacterHealth::PlayDeathSound);
}

} // namespace VeltraFPSRuntime
