/*
 * Keeps the listener in the mixer's list while it is enabled; removal is repeated on destruction,
 * so the mixer keeps no pointer to a destroyed listener.
 */
#include "engine/audio/AudioListener.h"

#include "engine/audio/detail/AudioMixer.h"
#include "engine/data/Reflection.h"

namespace engine {

AudioListener::~AudioListener() {
    detail::AudioMixer::Instance().RemoveListener(*this);
}

void AudioListener::Register() {
    TypeBuilder<AudioListener>("AudioListener");
}

void AudioListener::OnEnable() {
    detail::AudioMixer::Instance().AddListener(*this);
}

void AudioListener::OnDisable() {
    detail::AudioMixer::Instance().RemoveListener(*this);
}

} // namespace engine
