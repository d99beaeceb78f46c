#pragma once

#include <memory>
#include <vector>

namespace engine {

class EngineSystem;

/// Where the audio module sends its sound.
enum class AudioOutputMode {
    Device,   ///< the default playback device; when none opens, a warning and the null output
    Null,     ///< no device at all (headless runs): playback state and timing only
    Loopback, ///< an in-memory device rendering stereo float samples on request (Audio::RenderLoopback)
};

/// Registers AudioClip, AudioSource and AudioListener and the ".wav" and ".ogg" resource loaders.
void RegisterAudioTypes();

/// The engine system that keeps sources and the listener in step with the frame (add it with
/// Engine::AddSystem). Creating one makes it the module's output; the previous output falls silent.
/// Every output shows the same playback state: a source plays for its clip's length divided by its
/// pitch, counted in unscaled engine time.
std::shared_ptr<EngineSystem> CreateAudioSystem(AudioOutputMode mode);

/// Process-wide listener settings; they survive scene loads and audio system changes.
namespace Audio {
/// Sample rate of the loopback output; it renders interleaved stereo (left, right).
inline constexpr int kLoopbackFrequency = 48000;
inline constexpr int kLoopbackChannels = 2;

/// Master volume applied to every source, 0 to 1 (values outside are clamped, NaN refused).
void SetListenerVolume(float volume);
float GetListenerVolume();

/// While set, every source without `ignoreListenerPause` holds its playback where it is.
void SetListenerPause(bool paused);
bool IsListenerPaused();

/// Whether a time scale of 0 holds sources as the listener pause does (on by default).
void SetPauseOnZeroTimeScale(bool enabled);
bool PausesOnZeroTimeScale();

/// The output in use: Null when no audio system exists or a device failed to open.
AudioOutputMode ActiveOutput();

/// Renders the next `frames` sample frames of the loopback output (2 floats per frame). Returns an
/// empty list, with a warning, when the active output is not the loopback.
std::vector<float> RenderLoopback(int frames);
} // namespace Audio

} // namespace engine
