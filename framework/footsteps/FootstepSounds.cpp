/*
 * Holds three clip lists through shared pointers and reads or writes them by index or at random.
 * The step, jump and land methods go through the same three helpers, which deal with bad indices
 * and empty lists. Setting a single clip writes into the shared list, so other copies of the value
 * see it too. The whole-list setters, which reflection uses, swap in a new list and leave other
 * copies as they were.
 */
#include "framework/footsteps/FootstepSounds.h"

#include "engine/core/Random.h"
#include "engine/data/Reflection.h"

namespace VeltraFPSRuntime {
namespace {

// The sign is tested before the cast, since -1 as an unsigned size would be a huge index. With 3
// clips, 0 to 2 reach an entry, while -1 and 3 give null.
engine::AudioClip* ClipAt(const FootstepSounds::ClipList& clips, int index) {
    return index >= 0 && index < static_cast<int>(clips.size()) ? clips[static_cast<std::size_t>(index)].Get()
                                                                : nullptr;
}

void SetClipAt(FootstepSounds::ClipList& clips, int index, engine::AudioClip* clip) {
    if (index >= 0 && index < static_cast<int>(clips.size())) {
        clips[static_cast<std::size_t>(index)] = clip;
    }
}

// The empty list is handled first because it has no index to draw. The draw relies on Range
// leaving out its upper bound: 4 clips need 0 to 3.
engine::AudioClip* RandomClip(const FootstepSounds::ClipList& clips) {
    if (clips.empty()) {
        return nullptr;
    }
    return clips[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(clips.size())))].Get();
}

} // namespace

// Delegates so that the pointers are set from the start: the accessors dereference them without a
// null check.
FootstepSounds::FootstepSounds() : FootstepSounds(ClipList{}, ClipList{}, ClipList{}) {
}

FootstepSounds::FootstepSounds(ClipList steps, ClipList jumps, ClipList lands)
    : stepSounds(std::make_shared<ClipList>(std::move(steps))),
      jumpSounds(std::make_shared<ClipList>(std::move(jumps))),
      landSounds(std::make_shared<ClipList>(std::move(lands))) {
}

// One shared instance, so copies of it hold the same pointers and compare equal. Indexed writes to
// such a copy change nothing, as its lists have no entries.
const FootstepSounds& FootstepSounds::Empty() {
    static const FootstepSounds empty;
    return empty;
}

engine::AudioClip* FootstepSounds::GetStepSound(int index) const {
    return ClipAt(*stepSounds, index);
}

void FootstepSounds::SetStepSound(int index, engine::AudioClip* clip) {
    SetClipAt(*stepSounds, index, clip);
}

engine::AudioClip* FootstepSounds::GetJumpSound(int index) const {
    return ClipAt(*jumpSounds, index);
}

void FootstepSounds::SetJumpSound(int index, engine::AudioClip* clip) {
    SetClipAt(*jumpSounds, index, clip);
}

engine::AudioClip* FootstepSounds::GetLandSound(int index) const {
    return ClipAt(*landSounds, index);
}

void FootstepSounds::SetLandSound(int index, engine::AudioClip* clip) {
    SetClipAt(*landSounds, index, clip);
}

engine::AudioClip* FootstepSounds::GetRandomStepSound() const {
    return RandomClip(*stepSounds);
}

engine::AudioClip* FootstepSounds::GetRandomJumpSound() const {
    return RandomClip(*jumpSounds);
}

engine::AudioClip* FootstepSounds::GetRandomLandSound() const {
    return RandomClip(*landSounds);
}

// The setters make new lists, so a value filled this way no longer equals Empty(), even if the
// lists given are empty.
void FootstepSounds::Register() {
    // Stored as plain clip lists; reading gives the value lists of its own.
    engine::TypeBuilder<FootstepSounds>("FootstepSounds")
        .Property<ClipList>(
            "stepSounds", [](const FootstepSounds& sounds) { return sounds.GetStepSounds(); },
            [](FootstepSounds& sounds, ClipList clips) { sounds.SetStepSounds(std::move(clips)); })
        .Property<ClipList>(
            "jumpSounds", [](const FootstepSounds& sounds) { return sounds.GetJumpSounds(); },
            [](FootstepSounds& sounds, ClipList clips) { sounds.SetJumpSounds(std::move(clips)); })
        .Property<ClipList>(
            "landSounds", [](const FootstepSounds& sounds) { return sounds.GetLandSounds(); },
            [](FootstepSounds& sounds, ClipList clips) { sounds.SetLandSounds(std::move(clips)); });
}

} // namespace VeltraFPSRuntime
