#include "framework/weapons/AudioEvent.h"

#include "engine/data/Reflection.h"

namespace VeltraFPSRuntime {

void AudioEvent::OnStart() {
    audioSource = GetComponent<engine::AudioSource>();
}

void AudioEvent::PlaySound(engine::AudioClip* clip) {
    // An event may arrive before the first frame has looked the source up.
    if (!audioSource) {
        audioSource = GetComponent<engine::AudioSource>();
    }
    engine::AudioSource* source = audioSource.Get();
    if (source == nullptr || clip == nullptr) {
        return;
    }
    source->clip = clip;
    source->Play();
}

void AudioEvent::Register() {
    engine::TypeBuilder<AudioEvent>("AudioEvent")
        .Base<engine::Component>()
        .Operation("PlaySound", &AudioEvent::PlaySound);
}

} // namespace VeltraFPSRuntime
