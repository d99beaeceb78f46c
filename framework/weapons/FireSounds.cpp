/*
 * Picks and edits clips in two separate lists, one for normal shots and one for dry fire. The
 * public methods only choose the list; the helpers do the range checks, so both lists behave
 * alike. Nothing here plays a clip or changes a list's length.
 */
#include "framework/weapons/FireSounds.h"

#include "engine/core/Random.h"
#include "engine/data/Reflection.h"

namespace VeltraFPSRuntime {

namespace {

engine::AudioClip* RandomOf(const std::vector<engine::Ref<engine::AudioClip>>& clips) {
    // Returns before the draw, since an empty list has no element to index.
    if (clips.empty()) {
        return nullptr;
    }
    return clips[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(clips.size())))].Get();
}

engine::AudioClip* At(const std::vector<engine::Ref<engine::AudioClip>>& clips, int index) {
    // The size is cast to int so that a negative index stays negative; with three clips, 0 to 2
    // pass, while -1 and 3 give null.
    return index >= 0 && index < static_cast<int>(clips.size()) ? clips[static_cast<std::size_t>(index)].Get()
                                                                : nullptr;
}

void Write(std::vector<engine::Ref<engine::AudioClip>>& clips, int index, engine::AudioClip* clip) {
    // Only existing entries are replaced: with three clips, index 3 is dropped, not appended.
    if (index >= 0 && index < static_cast<int>(clips.size())) {
        clips[static_cast<std::size_t>(index)] = clip;
    }
}

} // namespace

engine::AudioClip* FireSounds::GetRandomNormalFireSound() const {
    return RandomOf(normalFireSounds);
}

engine::AudioClip* FireSounds::GetRandomDryFireSound() const {
    return RandomOf(dryFireSounds);
}

engine::AudioClip* FireSounds::GetNormalFireSound(int index) const {
    return At(normalFireSounds, index);
}

void FireSounds::SetNormalFireSound(int index, engine::AudioClip* clip) {
    Write(normalFireSounds, index, clip);
}

engine::AudioClip* FireSounds::GetDryFireSound(int index) const {
    return At(dryFireSounds, index);
}

void FireSounds::SetDryFireSound(int index, engine::AudioClip* clip) {
    Write(dryFireSounds, index, clip);
}

void FireSounds::Register() {
    engine::TypeBuilder<FireSounds>("WeaponShootingSystem.FireSounds")
        .Field("normalFireSounds", &FireSounds::normalFireSounds)
        .Field("dryFireSounds", &FireSounds::dryFireSounds);
}

} // namespace VeltraFPSRuntime
