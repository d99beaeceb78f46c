#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <memory>

namespace engine {

namespace detail {
class SourcePlayback;
}

/// Plays clips from its scene object: one main clip (Play) and any number of overlapping one-shots.
/// Playback time runs on the engine's unscaled clock. Disabling the component stops it.
class AudioSource final : public Component {
public:
    AudioSource();
    ~AudioSource() override;

    static void Register();

    Ref<AudioClip> clip;
    /// 0 to 1.
    float volume = 1.0f;
    /// Playback speed: 2 plays twice as fast (an octave up) and ends in half the time; 0 or less holds.
    float pitch = 1.0f;
    /// The main clip starts again at its end (one-shots never loop).
    bool loop = false;
    /// Silences the source; playback time still runs.
    bool mute = false;
    /// 0 plays the sound flat (no position, no distance); 1 places it fully in 3D at the transform.
    float spatialBlend = 0.0f;
    /// Metres within which the 3D sound is at full volume; beyond, it falls as minDistance / distance.
    float minDistance = 1.0f;
    /// Metres beyond which the 3D sound stops getting quieter.
    float maxDistance = 500.0f;
    /// Plays the clip when the component is enabled.
    bool playOnAwake = true;
    /// Keeps playing while the listener is paused (Audio::SetListenerPause, time scale 0): menu sounds.
    bool ignoreListenerPause = false;

    /// Starts the clip from the beginning (or from a time set while stopped); ignored with a warning
    /// when the source is disabled or has no clip.
    void Play();
    /// Stops the clip and every one-shot; the time goes back to 0.
    void Stop();
    /// Holds the clip and the one-shots where they are until UnPause.
    void Pause();
    void UnPause();
    /// Plays `oneShotClip` once over whatever is playing, at volume × `volumeScale`.
    void PlayOneShot(AudioClip* oneShotClip);
    void PlayOneShot(AudioClip* oneShotClip, float volumeScale);
    /// Whether the clip or a one-shot is playing; false once paused with Pause, still true while the
    /// listener pause holds it.
    bool IsPlaying() const;
    /// Seconds into the main clip; while stopped, the time the next Play starts from.
    float GetTime() const;
    /// Moves the main clip to `seconds` (clamped to the clip); while stopped, where the next Play starts.
    void SetTime(float seconds);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    std::unique_ptr<detail::SourcePlayback> playback;
};

} // namespace engine
