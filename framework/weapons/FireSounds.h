#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/core/Ref.h"

#include <vector>

namespace VeltraFPSRuntime {

/// The clips a weapon picks from at random for a shot and for an empty-magazine click.
class FireSounds {
public:
    /// Null when the set is empty.
    engine::AudioClip* GetRandomNormalFireSound() const;
    /// Null when the set is empty.
    engine::AudioClip* GetRandomDryFireSound() const;

    /// Null for an index outside the set.
    engine::AudioClip* GetNormalFireSound(int index) const;
    /// Ignored for an index outside the set.
    void SetNormalFireSound(int index, engine::AudioClip* clip);
    /// Null for an index outside the set.
    engine::AudioClip* GetDryFireSound(int index) const;
    /// Ignored for an index outside the set.
    void SetDryFireSound(int index, engine::AudioClip* clip);

    const std::vector<engine::Ref<engine::AudioClip>>& GetNormalFireSounds() const {
        return normalFireSounds;
    }

    void SetNormalFireSounds(std::vector<engine::Ref<engine::AudioClip>> value) {
        normalFireSounds = std::move(value);
    }

    const std::vector<engine::Ref<engine::AudioClip>>& GetDryFireSounds() const { return dryFireSounds; }

    void SetDryFireSounds(std::vector<engine::Ref<engine::AudioClip>> value) {
        dryFireSounds = std::move(value);
    }

    static void Register();

private:
    std::vector<engine::Ref<engine::AudioClip>> normalFireSounds;
    std::vector<engine::Ref<engine::AudioClip>> dryFireSounds;
};

} // namespace VeltraFPSRuntime
