#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/core/Ref.h"

#include <memory>
#include <vector>

namespace VeltraFPSRuntime {

/// The step, jump and landing clips of one surface. Copies share their three lists; equality compares
/// the lists' identity, so only a copy of `Empty()` equals `Empty()`.
class FootstepSounds {
public:
    using ClipList = std::vector<engine::Ref<engine::AudioClip>>;

    /// Three new empty lists.
    FootstepSounds();
    FootstepSounds(ClipList stepSounds, ClipList jumpSounds, ClipList landSounds);

    /// What a surface without sounds answers.
    static const FootstepSounds& Empty();

    /// Null for an index outside the list.
    engine::AudioClip* GetStepSound(int index) const;
    /// Out-of-range indices change nothing.
    void SetStepSound(int index, engine::AudioClip* clip);
    engine::AudioClip* GetJumpSound(int index) const;
    void SetJumpSound(int index, engine::AudioClip* clip);
    engine::AudioClip* GetLandSound(int index) const;
    void SetLandSound(int index, engine::AudioClip* clip);

    /// A uniformly chosen clip; null for an empty list.
    engine::AudioClip* GetRandomStepSound() const;
    engine::AudioClip* GetRandomJumpSound() const;
    engine::AudioClip* GetRandomLandSound() const;

    int GetStepSoundsLength() const { return static_cast<int>(stepSounds->size()); }

    int GetJumpSoundsLength() const { return static_cast<int>(jumpSounds->size()); }

    int GetLandSoundsLength() const { return static_cast<int>(landSounds->size()); }

    const ClipList& GetStepSounds() const { return *stepSounds; }

    /// Gives this value (and only it) a new list.
    void SetStepSounds(ClipList value) { stepSounds = std::make_shared<ClipList>(std::move(value)); }

    const ClipList& GetJumpSounds() const { return *jumpSounds; }

    void SetJumpSounds(ClipList value) { jumpSounds = std::make_shared<ClipList>(std::move(value)); }

    const ClipList& GetLandSounds() const { return *landSounds; }

    void SetLandSounds(ClipList value) { landSounds = std::make_shared<ClipList>(std::move(value)); }

    friend bool operator==(const FootstepSounds& a, const FootstepSounds& b) {
        return a.stepSounds == b.stepSounds && a.jumpSounds == b.jumpSounds && a.landSounds == b.landSounds;
    }

    static void Register();

private:
    std::shared_ptr<ClipList> stepSounds;
    std::shared_ptr<ClipList> jumpSounds;
    std::shared_ptr<ClipList> landSounds;
};

} // namespace VeltraFPSRuntime
