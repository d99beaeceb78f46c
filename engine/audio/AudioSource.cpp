/*
 * Checks requests to a source and forwards them to its SourcePlayback, which does the actual
 * playing and keeps the time. Play and the one-shots need an active, enabled component and a clip;
 * otherwise they log a warning that names the object and change nothing. The other calls go
 * straight through. Enabling may start the clip, and disabling stops playback.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/detail/SourcePlayback.h"
#include "engine/core/Hooks.h"
#include "engine/core/Log.h"
#include "engine/data/Reflection.h"

#include <fmt/format.h>

namespace engine {

// The playback is created with a reference to this source and lives exactly as long as it.
AudioSource::AudioSource() : playback(std::make_unique<detail::SourcePlayback>(*this)) {
}

// Defaulted here rather than in the header because destroying the unique_ptr needs the full
// SourcePlayback type, which the header only declares.
AudioSource::~AudioSource() = default;

// The strings are the names under which fields and operations are registered, so they have to stay
// in step with whatever refers to them. PlayOneShot has two overloads; the cast picks the one that
// takes only a clip.
void AudioSource::Register() {
    TypeBuilder<AudioSource>("AudioSource")
        .Field("clip", &AudioSource::clip)
        .Field("volume", &AudioSource::volume)
        .Field("pitch", &AudioSource::pitch)
        .Field("loop", &AudioSource::loop)
        .Field("mute", &AudioSource::mute)
        .Field("spatialBlend", &AudioSource::spatialBlend)
        .Field("minDistance", &AudioSource::minDistance)
        .Field("maxDistance", &AudioSource::maxDistance)
        .Field("playOnAwake", &AudioSource::playOnAwake)
        .Field("ignoreListenerPause", &AudioSource::ignoreListenerPause)
        .Operation("Play", &AudioSource::Play)
        .Operation("Stop", &AudioSource::Stop)
        .Operation("Pause", &AudioSource::Pause)
        .Operation("UnPause", &AudioSource::UnPause)
        .Operation("PlayOneShot", static_cast<void (AudioSource::*)(AudioClip*)>(&AudioSource::PlayOneShot));
}

void AudioSource::Play() {
    if (!IsActiveAndEnabled()) {
        Log::Warning(
            fmt::format("AudioSource on '{}' is disabled; Play is ignored", ObjectPath(GetSceneObject())));
        return;
    }
    // The reference is resolved once, and the pointer that was tested is the one that gets played.
    AudioClip* playing = clip.Get();
    if (playing == nullptr) {
        Log::Warning(fmt::format("AudioSource on '{}' has no clip to play", ObjectPath(GetSceneObject())));
        return;
    }
    playback->Play(*playing);
}

void AudioSource::Stop() {
    playback->Stop();
}

void AudioSource::Pause() {
    playback->Pause();
}

void AudioSource::UnPause() {
    playback->UnPause();
}

// Plays at scale 1, so only the source's own volume applies; the checks are made in the other
// overload.
void AudioSource::PlayOneShot(AudioClip* oneShotClip) {
    PlayOneShot(oneShotClip, 1.0f);
}

void AudioSource::PlayOneShot(AudioClip* oneShotClip, float volumeScale) {
    if (!IsActiveAndEnabled()) {
        Log::Warning(fmt::format("AudioSource on '{}' is disabled; PlayOneShot is ignored",
                                 ObjectPath(GetSceneObject())));
        return;
    }
    if (oneShotClip == nullptr) {
        Log::Warning(fmt::format("PlayOneShot on the AudioSource of '{}' was given no clip",
                                 ObjectPath(GetSceneObject())));
        return;
    }
    playback->PlayOneShot(*oneShotClip, volumeScale);
}

bool AudioSource::IsPlaying() const {
    return playback->IsPlaying();
}

float AudioSource::GetTime() const {
    return static_cast<float>(playback->Position());
}

void AudioSource::SetTime(float seconds) {
    playback->Seek(seconds);
}

void AudioSource::OnEnable() {
    // Testing the clip here keeps a source without one from logging Play's warning each time it is
    // enabled.
    if (playOnAwake && clip) {
        Play();
    }
}

// Uses Stop rather than Pause, so enabling the component again does not resume the old sound.
void AudioSource::OnDisable() {
    playback->Stop();
}

} // namespace engine
