#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace VeltraFPSRuntime {

/// Plays a clip on its object's audio source on request, from animation events or designer event lists.
class AudioEvent : public engine::Component {
public:
    /// Makes `clip` the source's clip and plays it from the start, cutting off what it was playing.
    /// Nothing without an audio source or a clip.
    virtual void PlaySound(engine::AudioClip* clip);

    engine::AudioSource* GetAudioSource() const { return audioSource.Get(); }

    void SetAudioSource(engine::AudioSource* value) { audioSource = value; }

    static void Register();

protected:
    void OnStart() override;

private:
    engine::Ref<engine::AudioSource> audioSource;
};

} // namespace VeltraFPSRuntime
