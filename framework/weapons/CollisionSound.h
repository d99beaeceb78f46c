#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/physics/Collision.h"

#include <utility>
#include <vector>

namespace VeltraFPSRuntime {

/// Plays a sound when its physical object hits something: of the entries whose speed threshold the impact
/// exceeds, the last one in the list (with thresholds in ascending order, the strongest that matches).
class CollisionSound : public engine::Component {
public:
    /// One impact sound and the impact speed it needs.
    class KickSound {
    public:
        KickSound() = default;

        KickSound(engine::AudioClip* clip, float threshold) : sound(clip), velocity(threshold) {}

        engine::AudioClip* GetSound() const { return sound.Get(); }

        void SetSound(engine::AudioClip* value) { sound = value; }

        /// m/s; the impact must be faster than this.
        float GetVelocity() const { return velocity; }

        void SetVelocity(float value) { velocity = value; }

        static void Register();

    private:
        engine::Ref<engine::AudioClip> sound;
        float velocity = 0.0f;
    };

    /// The sound of the last entry whose threshold is below `speed` (m/s); null when none is.
    engine::AudioClip* GetKickSound(float speed) const;

    const std::vector<KickSound>& GetKickSounds() const { return kickSounds; }

    void SetKickSounds(std::vector<KickSound> value) { kickSounds = std::move(value); }

    engine::AudioSource* GetAudioSource() const { return audioSource.Get(); }

    void SetAudioSource(engine::AudioSource* value) { audioSource = value; }

    static void Register();

protected:
    void OnCreate() override;
    void OnCollisionEnter(const engine::Collision& collision) override;

private:
    std::vector<KickSound> kickSounds;
    engine::Ref<engine::AudioSource> audioSource;
};

} // namespace VeltraFPSRuntime
