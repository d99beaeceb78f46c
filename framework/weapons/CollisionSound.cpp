/*
 * Plays an impact sound chosen by how hard the object is hit. OnCollisionEnter takes the length of
 * the relative velocity as the speed, and GetKickSound maps it to a clip from the configured list.
 */
#include "framework/weapons/CollisionSound.h"

#include "engine/data/Reflection.h"

#include <cmath>

namespace VeltraFPSRuntime {

void CollisionSound::OnCreate() {
    audioSource = GetComponent<engine::AudioSource>();
}

engine::AudioClip* CollisionSound::GetKickSound(float speed) const {
    engine::AudioClip* chosen = nullptr;
    for (const KickSound& kick : kickSounds) {
        // The last entry below the speed wins, so the list should rise by velocity. With
        // thresholds 1, 3 and 6, speed 4 picks the second entry, and exactly 3 still picks the
        // first. Below them all the result is null and nothing plays.
        if (kick.GetVelocity() < speed) {
            chosen = kick.GetSound();
        }
    }
    return chosen;
}

void CollisionSound::OnCollisionEnter(const engine::Collision& collision) {
    // Collision callbacks reach disabled components too.
    engine::AudioSource* source = audioSource.Get();
    if (!IsEnabled() || source == nullptr || kickSounds.empty()) {
        return;
    }
    const engine::Vector3& velocity = collision.relativeVelocity;
    const float speed =
        std::sqrt(velocity.x * velocity.x + velocity.y * velocity.y + velocity.z * velocity.z);
    if (engine::AudioClip* clip = GetKickSound(speed)) {
        source->PlayOneShot(clip);
    }
}

void CollisionSound::KickSound::Register() {
    engine::TypeBuilder<KickSound>("CollisionSound.KickSound")
        .Field("sound", &KickSound::sound)
        .Field("velocity", &KickSound::velocity);
}

void CollisionSound::Register() {
    KickSound::Register();
    engine::TypeBuilder<CollisionSound>("CollisionSound")
        .Base<engine::Component>()
        .Field("kickSounds", &CollisionSound::kickSounds);
}

} // namespace VeltraFPSRuntime
