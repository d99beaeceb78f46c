/*
 * Bundles the clips and heartbeat settings of one character into a value that can be copied,
 * compared and hashed. Callers pass and receive raw clip pointers, while the object itself holds
 * engine references. Setters store what they are given without a range check, so whoever plays the
 * heartbeat has to cope with a rate of 0 or less. Equality and the hash read the same six fields,
 * and a field added to one belongs in the other as well.
 */
#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/core/Ref.h"
#include "framework/health/detail/HashCombine.h"

#include <cstddef>
#include <functional>

namespace VeltraFPSRuntime {

/// The sounds of a character's health; a clip left empty is not played.
class HealthSoundEffects {
public:
    // Leaves the rate and the threshold at 0, so a default-constructed object is not equal to
    // Empty, which has 1 second and 50 health.
    HealthSoundEffects() = default;

    HealthSoundEffects(engine::AudioClip* takeDamage, engine::AudioClip* velocityDamage,
                       engine::AudioClip* heartbeat, float heartbeatSeconds, int heartbeatFrom,
                       engine::AudioClip* death)
        : takeDamageSound(takeDamage), velocityDamageSound(velocityDamage), heartbeatSound(heartbeat),
          heartbeatRate(heartbeatSeconds), heartbeatStartFrom(heartbeatFrom), deathSound(death) {}

    engine::AudioClip* GetTakeDamageSound() const { return takeDamageSound.Get(); }

    void SetTakeDamageSound(engine::AudioClip* value) { takeDamageSound = value; }

    engine::AudioClip* GetVelocityDamageSound() const { return velocityDamageSound.Get(); }

    void SetVelocityDamageSound(engine::AudioClip* value) { velocityDamageSound = value; }

    engine::AudioClip* GetHeartbeatSound() const { return heartbeatSound.Get(); }

    void SetHeartbeatSound(engine::AudioClip* value) { heartbeatSound = value; }

    /// Seconds of game time between heartbeats.
    float GetHeartbeatRate() const { return heartbeatRate; }

    void SetHeartbeatRate(float seconds) { heartbeatRate = seconds; }

    /// Health at or below which the heartbeat plays.
    int GetHeartbeatStartFrom() const { return heartbeatStartFrom; }

    void SetHeartbeatStartFrom(int value) { heartbeatStartFrom = value; }

    engine::AudioClip* GetDeathSound() const { return deathSound.Get(); }

    void SetDeathSound(engine::AudioClip* value) { deathSound = value; }

    // Compares the rate exactly, without a tolerance: 1.0f and 1.001f make two different values.
    friend bool operator==(const HealthSoundEffects& a, const HealthSoundEffects& b) {
        return a.takeDamageSound == b.takeDamageSound && a.velocityDamageSound == b.velocityDamageSound &&
               a.heartbeatSound == b.heartbeatSound && a.heartbeatRate == b.heartbeatRate &&
               a.heartbeatStartFrom == b.heartbeatStartFrom && a.deathSound == b.deathSound;
    }

    /// No clips, a heartbeat every second from 50 health down.
    static const HealthSoundEffects Empty;

    static void Register();

private:
    // The hash needs the references themselves for their Id(), which the getters do not give out.
    friend struct std::hash<HealthSoundEffects>;

    engine::Ref<engine::AudioClip> takeDamageSound;
    engine::Ref<engine::AudioClip> velocityDamageSound;
    engine::Ref<engine::AudioClip> heartbeatSound;
    float heartbeatRate = 0.0f;
    int heartbeatStartFrom = 0;
    engine::Ref<engine::AudioClip> deathSound;
};

// Defined outside the class because the type must be complete before an object of it can be built;
// inline lets several sources include the header without duplicate definitions.
inline const HealthSoundEffects HealthSoundEffects::Empty{nullptr, nullptr, nullptr, 1.0f, 50, nullptr};

} // namespace VeltraFPSRuntime

template <> struct std::hash<VeltraFPSRuntime::HealthSoundEffects> {
    std::size_t operator()(const VeltraFPSRuntime::HealthSoundEffects& sounds) const noexcept {
        // Each step mixes the seed so far with the next field, so the order of the calls is part
        // of the result.
        std::size_t seed = 0;
        VeltraFPSRuntime::detail::HashCombine(seed, sounds.takeDamageSound.Id());
        VeltraFPSRuntime::detail::HashCombine(seed, sounds.velocityDamageSound.Id());
        VeltraFPSRuntime::detail::HashCombine(seed, sounds.heartbeatSound.Id());
        VeltraFPSRuntime::detail::HashCombine(seed, sounds.heartbeatRate);
        VeltraFPSRuntime::detail::HashCombine(seed, sounds.heartbeatStartFrom);
        VeltraFPSRuntime::detail::HashCombine(seed, sounds.deathSound.Id());
        return seed;
    }
};
