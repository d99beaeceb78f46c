#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/audio/detail/Spatial.h"
#include "engine/core/ObjectId.h"
#include "engine/core/Ref.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {
class AudioSource;
}

namespace engine::detail {

class OpenALOutput;

/// The voices of one audio source: its main clip and its one-shots, each with its own position in
/// seconds, moved on by the mixer's clock and mirrored on the output when there is one.
class SourcePlayback {
public:
    explicit SourcePlayback(AudioSource& source);
    ~SourcePlayback();
    SourcePlayback(const SourcePlayback&) = delete;
    SourcePlayback& operator=(const SourcePlayback&) = delete;

    /// Restarts the main voice with `clip`, from the offset set while stopped.
    void Play(AudioClip& clip);
    void Stop();
    void Pause();
    void UnPause();
    void PlayOneShot(AudioClip& clip, float volumeScale);
    bool IsPlaying() const;
    /// Seconds into the main voice, or the offset the next Play starts from.
    double Position() const;
    void Seek(double seconds);

    /// Moves every running voice on by `seconds` of unscaled time (× pitch) and ends finished ones.
    void Advance(float seconds, bool listenerHolds);
    void Sync(OpenALOutput& output, const ListenerPose& listener, bool listenerHolds);
    /// Starts every voice on a new output where it stands.
    void Attach(OpenALOutput& output, const ListenerPose& listener, bool listenerHolds);
    /// Takes every voice off `output`; they go on silently.
    void Detach(OpenALOutput& output);
    /// Ends the voices playing the clip with this id.
    void ReleaseClip(ObjectId clip);

private:
    struct Voice {
        Ref<AudioClip> clip;
        double position = 0.0;
        float volumeScale = 1.0f;
        bool oneShot = false;
        bool paused = false;
        std::uint32_t handle = 0;
    };

    VoiceParams ParamsFor(const Voice& voice, const ListenerPose& listener, bool listenerHolds) const;
    void StartOnOutput(Voice& voice);
    void PushToOutput(const Voice& voice);
    void End(std::size_t index);
    Voice* MainVoice();
    const Voice* MainVoice() const;

    AudioSource& owner;
    std::vector<Voice> voices;
    double startOffset = 0.0;
};

} // namespace engine::detail
