#pragma once

#include "engine/audio/Audio.h"
#include "engine/audio/detail/Spatial.h"

#include <vector>

namespace engine {
class AudioClip;
class AudioListener;
} // namespace engine

namespace engine::detail {

class OpenALOutput;
class SourcePlayback;

/// The module's process-wide state: the live sources and listeners, the playback clock, the listener
/// settings and the output the voices go to (none: the null output).
class AudioMixer {
public:
    static AudioMixer& Instance();

    AudioMixer(const AudioMixer&) = delete;
    AudioMixer& operator=(const AudioMixer&) = delete;

    void AddSource(SourcePlayback& source);
    void RemoveSource(SourcePlayback& source);
    void AddListener(AudioListener& listener);
    void RemoveListener(AudioListener& listener);
    /// The pose of the listener enabled last, or the origin facing +z.
    ListenerPose Listener() const;

    /// Moves every voice on to the engine's unscaled clock; does nothing more within the same frame.
    void Advance();
    /// Advances, then pushes each voice's gain, pitch, direction and pause state to the output.
    void Sync();
    /// Whether sources that do not ignore the listener pause are held now.
    bool ListenerHolds() const;

    void SetVolume(float volume);

    float Volume() const { return volume; }

    void SetPauseFlag(bool paused) { pauseFlag = paused; }

    bool PauseFlag() const { return pauseFlag; }

    void SetPauseOnZeroTimeScale(bool enabled) { pauseOnZeroTimeScale = enabled; }

    bool PauseOnZeroTimeScale() const { return pauseOnZeroTimeScale; }

    /// Sends every voice to `target` (null: the null output) on behalf of `owner`, taking them off the
    /// previous output.
    void Attach(const void* owner, OpenALOutput* target, AudioOutputMode targetMode);
    /// Falls back to the null output when `owner` is the one attached.
    void Detach(const void* owner);

    bool IsAttached(const void* owner) const { return owner != nullptr && owner == outputOwner; }

    OpenALOutput* Output() const { return output; }

    AudioOutputMode Mode() const { return mode; }

    /// Ends the voices playing `clip` and frees its device buffer; called as the clip is destroyed.
    void ReleaseClip(const AudioClip& clip);

private:
    AudioMixer() = default;

    std::vector<SourcePlayback*> sources;
    std::vector<AudioListener*> listeners;
    float lastClock = 0.0f;
    bool clockStarted = false;
    float volume = 1.0f;
    bool pauseFlag = false;
    bool pauseOnZeroTimeScale = true;
    OpenALOutput* output = nullptr;
    const void* outputOwner = nullptr;
    AudioOutputMode mode = AudioOutputMode::Null;
};

} // namespace engine::detail
