/*
 * Central meeting point of sources, listeners and the current output. Sources and listeners add
 * and remove themselves, and the mixer keeps plain pointers to them without owning them. Advance
 * moves playback time on by the unscaled clock; Sync does that first and then brings the output up
 * to date with the sources. Attach and Detach switch outputs while the sources, the volume and the
 * pause settings stay.
 */
#include "engine/audio/detail/AudioMixer.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/detail/OpenALOutput.h"
#include "engine/audio/detail/SourcePlayback.h"
#include "engine/core/Hooks.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

#include <algorithm>
#include <fmt/format.h>

namespace engine::detail {

AudioMixer& AudioMixer::Instance() {
    // Never destroyed: clips and sources still unregister from it while the process exits.
    static auto* mixer = new AudioMixer();
    return *mixer;
}

void AudioMixer::AddSource(SourcePlayback& source) {
    sources.push_back(&source);
}

void AudioMixer::RemoveSource(SourcePlayback& source) {
    std::erase(sources, &source);
}

void AudioMixer::AddListener(AudioListener& listener) {
    // Removing first prevents duplicates and moves a listener that is added again to the back, the
    // place Listener() reads from.
    std::erase(listeners, &listener);
    listeners.push_back(&listener);
    if (listeners.size() > 1) {
        Log::Warning(fmt::format("{} audio listeners are enabled; sound is heard at '{}'", listeners.size(),
                                 ObjectPath(listener.GetSceneObject())));
    }
}

void AudioMixer::RemoveListener(AudioListener& listener) {
    std::erase(listeners, &listener);
}

ListenerPose AudioMixer::Listener() const {
    if (listeners.empty()) {
        return {};
    }
    const Transform& transform = listeners.back()->GetTransform();
    return ListenerPose{transform.GetPosition(), transform.GetRotation()};
}

void AudioMixer::Advance() {
    const float now = Time::UnscaledTime();
    // The clock goes back when the engine is reset; playback picks up from there.
    if (!clockStarted || now < lastClock) {
        // The first call, or one after the clock went back, only sets the starting point; no
        // playback time is counted for it.
        lastClock = now;
        clockStarted = true;
        return;
    }
    const float elapsed = now - lastClock;
    // A second call at the same clock value does nothing, so Sync, Attach and the pause setters
    // can each call Advance without counting time twice. With the clock going from 2.0 to 2.5, the
    // first call passes on 0.5 s and the next none.
    if (elapsed <= 0.0f) {
        return;
    }
    lastClock = now;
    const bool holds = ListenerHolds();
    for (SourcePlayback* source : sources) {
        source->Advance(elapsed, holds);
    }
}

void AudioMixer::Sync() {
    // Comes before the output test, so playback time also runs when there is no output.
    Advance();
    if (output == nullptr) {
        return;
    }
    const ListenerPose pose = Listener();
    const bool holds = ListenerHolds();
    output->BeginUpdates();
    for (SourcePlayback* source : sources) {
        source->Sync(*output, pose, holds);
    }
    output->EndUpdates();
}

bool AudioMixer::ListenerHolds() const {
    return pauseFlag || (pauseOnZeroTimeScale && Time::TimeScale() <= 0.0f);
}

void AudioMixer::SetVolume(float value) {
    // Stored even without an output; Attach applies it to the next one.
    volume = value;
    if (output != nullptr) {
        output->SetListenerGain(volume);
    }
}

void AudioMixer::Attach(const void* owner, OpenALOutput* target, AudioOutputMode targetMode) {
    // Time up to the switch is counted first. Then each source leaves the old output before the
    // pointer is replaced, because Detach needs that output to be alive.
    Advance();
    if (output != nullptr) {
        for (SourcePlayback* source : sources) {
            source->Detach(*output);
        }
    }
    output = target;
    outputOwner = owner;
    mode = targetMode;
    if (output == nullptr) {
        return;
    }
    // A new output knows nothing of earlier settings, so it gets the volume first and then each
    // source with the current pose and hold state.
    output->SetListenerGain(volume);
    const ListenerPose pose = Listener();
    const bool holds = ListenerHolds();
    for (SourcePlayback* source : sources) {
        source->Attach(*output, pose, holds);
    }
}

void AudioMixer::Detach(const void* owner) {
    // Another system may have attached since; a late Detach from the former owner must not silence
    // it.
    if (!IsAttached(owner)) {
        return;
    }
    Attach(nullptr, nullptr, AudioOutputMode::Null);
}

// Sources let go of the clip before the output does. Both are given its instance ID rather than
// the object, which is already being destroyed when the call comes from its destructor.
void AudioMixer::ReleaseClip(const AudioClip& clip) {
    for (SourcePlayback* source : sources) {
        source->ReleaseClip(clip.GetInstanceId());
    }
    if (output != nullptr) {
        output->ReleaseClip(clip.GetInstanceId());
    }
}

} // namespace engine::detail
