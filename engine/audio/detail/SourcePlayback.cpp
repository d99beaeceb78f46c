/*
 * Keeps the position of each voice of one source in engine time and mirrors it on the output, so
 * playback runs the same way when there is none. Methods that depend on the position or change the
 * pause state first have the mixer advance, so they work on up-to-date voices. Play ends the
 * previous main voice before adding another, which keeps at most one voice that is not a one-shot.
 * Voices leave through End, which also stops their source on the output; handle 0 means that a
 * voice has none and only its position runs.
 */
#include "engine/audio/detail/SourcePlayback.h"

#include "engine/audio/AudioSource.h"
#include "engine/audio/detail/AudioMixer.h"
#include "engine/audio/detail/OpenALOutput.h"
#include "engine/core/Transform.h"

#include <algorithm>

#include <cmath>

namespace engine::detail {
namespace {

// Replaces NaN and infinities only; callers limit the range themselves. It has to come before
// std::max or std::clamp, which give no useful answer for NaN.
float Finite(float value, float fallback) {
    return std::isfinite(value) ? value : fallback;
}

// A clip of 22050 samples at 44100 Hz lasts 0.5 seconds. One without a frequency counts as empty,
// which Play and PlayOneShot turn away.
double LengthOf(const AudioClip& clip) {
    return clip.Frequency() > 0 ? static_cast<double>(clip.Samples()) / clip.Frequency() : 0.0;
}

} // namespace

SourcePlayback::SourcePlayback(AudioSource& source) : owner(source) {
    AudioMixer::Instance().AddSource(*this);
}

SourcePlayback::~SourcePlayback() {
    Stop();
    AudioMixer::Instance().RemoveSource(*this);
}

void SourcePlayback::Play(AudioClip& clip) {
    AudioMixer::Instance().Advance();
    // Runs backwards because End erases from the vector: the elements that shift down have already
    // been visited.
    for (std::size_t index = voices.size(); index-- > 0;) {
        if (!voices[index].oneShot) {
            End(index);
        }
    }
    const double length = LengthOf(clip);
    const double offset = startOffset;
    // The offset is used up by this call, even when the clip is empty and nothing starts.
    startOffset = 0.0;
    if (length <= 0.0) {
        return;
    }
    Voice voice;
    voice.clip = &clip;
    voice.position = std::clamp(offset, 0.0, length);
    voices.push_back(voice);
    // Started from the stored element, not the local copy, because the handle is written into the
    // voice passed in.
    StartOnOutput(voices.back());
}

void SourcePlayback::Stop() {
    while (!voices.empty()) {
        End(voices.size() - 1);
    }
    startOffset = 0.0;
}

// Advancing first credits the voices with the time that ran before the pause.
void SourcePlayback::Pause() {
    AudioMixer::Instance().Advance();
    for (Voice& voice : voices) {
        voice.paused = true;
        PushToOutput(voice);
    }
}

// Advancing while the voices are still marked paused keeps the time spent in the pause out of
// their positions.
void SourcePlayback::UnPause() {
    AudioMixer::Instance().Advance();
    for (Voice& voice : voices) {
        voice.paused = false;
        PushToOutput(voice);
    }
}

void SourcePlayback::PlayOneShot(AudioClip& clip, float volumeScale) {
    AudioMixer::Instance().Advance();
    if (LengthOf(clip) <= 0.0) {
        return;
    }
    Voice voice;
    voice.clip = &clip;
    voice.oneShot = true;
    // A negative or non-finite scale becomes 0: the voice is silent but still runs its full
    // length.
    voice.volumeScale = std::max(Finite(volumeScale, 0.0f), 0.0f);
    voices.push_back(voice);
    StartOnOutput(voices.back());
}

bool SourcePlayback::IsPlaying() const {
    AudioMixer::Instance().Advance();
    // Voices held by the listener pause still count as playing; only their own flag is looked at.
    return std::any_of(voices.begin(), voices.end(), [](const Voice& voice) { return !voice.paused; });
}

double SourcePlayback::Position() const {
    AudioMixer::Instance().Advance();
    const Voice* main = MainVoice();
    return main != nullptr ? main->position : startOffset;
}

void SourcePlayback::Seek(double seconds) {
    AudioMixer::Instance().Advance();
    const double wanted = std::isfinite(seconds) ? std::max(seconds, 0.0) : 0.0;
    Voice* main = MainVoice();
    if (main == nullptr) {
        const AudioClip* next = owner.clip.Get();
        // With no main voice the time is kept for the next Play, limited here by the clip now
        // assigned and again in Play by the clip it is given.
        startOffset = next != nullptr ? std::min(wanted, LengthOf(*next)) : wanted;
        return;
    }
    const AudioClip* playing = main->clip.Get();
    main->position = playing != nullptr ? std::min(wanted, LengthOf(*playing)) : wanted;
    OpenALOutput* output = AudioMixer::Instance().Output();
    if (output != nullptr && main->handle != 0) {
        // The same pause rule as in ParamsFor; without it, seeking would make a held voice
        // audible.
        const bool held = AudioMixer::Instance().ListenerHolds() && !owner.ignoreListenerPause;
        output->Seek(main->handle, main->position, main->paused || held);
    }
}

void SourcePlayback::Advance(float seconds, bool listenerHolds) {
    // Giving the source another clip ends the one playing.
    for (std::size_t index = voices.size(); index-- > 0;) {
        if (!voices[index].oneShot && voices[index].clip.Id() != owner.clip.Id()) {
            End(index);
        }
    }
    // Comes after the clip check, so a changed clip ends its voice even while the listener is
    // held.
    if (voices.empty() || (listenerHolds && !owner.ignoreListenerPause)) {
        return;
    }
    // A negative or non-finite pitch gives rate 0, so the voices stand still and do not end.
    const double rate = std::max(Finite(owner.pitch, 0.0f), 0.0f);
    std::size_t index = 0;
    // The index moves on only when a voice is kept, since End shifts the next one into the same
    // slot.
    while (index < voices.size()) {
        Voice& voice = voices[index];
        const AudioClip* clip = voice.clip.Get();
        if (clip == nullptr) {
            End(index);
            continue;
        }
        if (!voice.paused) {
            voice.position += seconds * rate;
            const double length = LengthOf(*clip);
            if (voice.position >= length) {
                if (voice.oneShot || !owner.loop) {
                    End(index);
                    continue;
                }
                // Keeps the overshoot: a 2-second loop at 1.9 moved by 0.3 reaches 2.2 and goes on
                // at 0.2. A step longer than the whole clip wraps correctly too.
                voice.position = std::fmod(voice.position, length);
            }
        }
        ++index;
    }
}

void SourcePlayback::Sync(OpenALOutput& output, const ListenerPose& listener, bool listenerHolds) {
    for (const Voice& voice : voices) {
        if (voice.handle != 0) {
            output.Update(voice.handle, ParamsFor(voice, listener, listenerHolds));
        }
    }
}

// Overwrites the handles, so voices must have been taken off the previous output by Detach first.
void SourcePlayback::Attach(OpenALOutput& output, const ListenerPose& listener, bool listenerHolds) {
    for (Voice& voice : voices) {
        if (const AudioClip* clip = voice.clip.Get()) {
            voice.handle = output.Start(*clip, ParamsFor(voice, listener, listenerHolds), voice.position);
        }
    }
}

void SourcePlayback::Detach(OpenALOutput& output) {
    for (Voice& voice : voices) {
        if (voice.handle != 0) {
            output.Stop(voice.handle);
            voice.handle = 0;
        }
    }
}

void SourcePlayback::ReleaseClip(ObjectId clip) {
    for (std::size_t index = voices.size(); index-- > 0;) {
        if (voices[index].clip.Id() == clip) {
            End(index);
        }
    }
}

VoiceParams SourcePlayback::ParamsFor(const Voice& voice, const ListenerPose& listener,
                                      bool listenerHolds) const {
    const Vector3 position = owner.GetTransform().GetPosition();
    const float blend = Finite(owner.spatialBlend, 0.0f);
    const float volume = owner.mute ? 0.0f : Finite(owner.volume, 0.0f);
    VoiceParams params;
    // SpatialGain stays within 1, but the one-shot scale may exceed it: 0.4 times a scale of 3 is
    // 1.2, sent as 1.
    params.gain = std::clamp(SpatialGain(volume, position, listener, blend, Finite(owner.minDistance, 1.0f),
                                         Finite(owner.maxDistance, 500.0f)) *
                                 voice.volumeScale,
                             0.0f, 1.0f);
    params.pitch = std::max(Finite(owner.pitch, 0.0f), 0.0f);
    params.direction = PanDirection(position, listener, blend);
    // Follows the same rule as Advance, so the source loops on the output exactly when its
    // position wraps here.
    params.loop = !voice.oneShot && owner.loop;
    params.paused = voice.paused || (listenerHolds && !owner.ignoreListenerPause);
    return params;
}

void SourcePlayback::StartOnOutput(Voice& voice) {
    AudioMixer& mixer = AudioMixer::Instance();
    OpenALOutput* output = mixer.Output();
    if (output == nullptr) {
        return;
    }
    voice.handle =
        output->Start(*voice.clip, ParamsFor(voice, mixer.Listener(), mixer.ListenerHolds()), voice.position);
}

void SourcePlayback::PushToOutput(const Voice& voice) {
    AudioMixer& mixer = AudioMixer::Instance();
    if (OpenALOutput* output = mixer.Output(); output != nullptr && voice.handle != 0) {
        output->Update(voice.handle, ParamsFor(voice, mixer.Listener(), mixer.ListenerHolds()));
    }
}

// The source is stopped before the erase because the handle is lost with the voice. Afterwards,
// references to this voice and later ones are invalid.
void SourcePlayback::End(std::size_t index) {
    if (OpenALOutput* output = AudioMixer::Instance().Output();
        output != nullptr && voices[index].handle != 0) {
        output->Stop(voices[index].handle);
    }
    voices.erase(voices.begin() + static_cast<std::ptrdiff_t>(index));
}

// The pointer leads into the vector and holds only until a voice is added or ended.
SourcePlayback::Voice* SourcePlayback::MainVoice() {
    const auto found =
        std::find_if(voices.begin(), voices.end(), [](const Voice& voice) { return !voice.oneShot; });
    return found != voices.end() ? &*found : nullptr;
}

const SourcePlayback::Voice* SourcePlayback::MainVoice() const {
    const auto found =
        std::find_if(voices.begin(), voices.end(), [](const Voice& voice) { return !voice.oneShot; });
    return found != voices.end() ? &*found : nullptr;
}

} // namespace engine::detail
