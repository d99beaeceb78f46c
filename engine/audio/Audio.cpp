/*
 * Connects the engine to the audio mixer: registers the asset and component types, creates the
 * system that owns an output, and offers the listener settings. An AudioSystem opens its output
 * and attaches it to the single AudioMixer, calls the mixer's Sync on each Render, and detaches
 * when destroyed. The Audio functions hold no state of their own; they read and write the mixer,
 * so settings can be made before any system exists.
 */
#include "engine/audio/Audio.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/detail/AudioMixer.h"
#include "engine/audio/detail/OpenALOutput.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/data/Resources.h"

#include <algorithm>
#include <fmt/format.h>

#include <cmath>

namespace engine {
namespace {

const char* ModeName(AudioOutputMode mode) {
    switch (mode) {
    case AudioOutputMode::Device:
        return "the device";
    case AudioOutputMode::Null:
        return "the null output";
    case AudioOutputMode::Loopback:
        return "the loopback";
    }
    // Reached only by a value outside the enumeration; the switch has no default, which lets the
    // compiler warn when a new mode is not handled.
    return "unknown";
}

/// Owns the output device for as long as it is in the engine's systems, and brings the voices in
/// step with the frame after the late-frame hooks (the listener and sources have moved by then).
class AudioSystem final : public EngineSystem {
public:
    const char* Kind() const override { return "audio"; }

    explicit AudioSystem(AudioOutputMode requested) {
        // The mode stays Null unless an output really opened, so a failed open attaches a null
        // output together with the matching mode.
        AudioOutputMode mode = AudioOutputMode::Null;
        if (requested == AudioOutputMode::Device) {
            output = detail::OpenALOutput::OpenDevice();
            if (output != nullptr) {
                mode = AudioOutputMode::Device;
            } else {
                WarnSilentOnce();
            }
        } else if (requested == AudioOutputMode::Loopback) {
            output = detail::OpenALOutput::OpenLoopback(Audio::kLoopbackFrequency);
            if (output != nullptr) {
                mode = AudioOutputMode::Loopback;
            } else {
                Log::Warning("The loopback audio output is unavailable; running silent");
            }
        }
        // The mixer gets a plain pointer while this object keeps ownership. `this` serves as the
        // key by which IsAttached and Detach recognise the system.
        detail::AudioMixer::Instance().Attach(this, output.get(), mode);
    }

    // The destructor body runs before `output` is destroyed, so the mixer can still detach its
    // sources from a living output. If a newer system has attached meanwhile, Detach does nothing
    // and the newer output stays.
    ~AudioSystem() override { detail::AudioMixer::Instance().Detach(this); }

    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    void Render() override {
        detail::AudioMixer& mixer = detail::AudioMixer::Instance();
        // A system that has been replaced may still get Render calls; it must not drive the output
        // of its successor.
        if (mixer.IsAttached(this)) {
            mixer.Sync();
        }
    }

private:
    static void WarnSilentOnce() {
        // Static, so the warning appears once per process even when several systems fail to open a
        // device.
        static bool warned = false;
        if (!warned) {
            Log::Warning("no audio device, running silent");
            warned = true;
        }
    }

    std::unique_ptr<detail::OpenALOutput> output;
};

// Adapts LoadAudioClip to the loader signature Resources expects: problems are passed on
// unchanged, and ownership of the clip moves into a pointer to its base class.
Result<std::unique_ptr<Asset>> LoadClipAsset(const std::filesystem::path& file) {
    auto clip = LoadAudioClip(file);
    if (!clip.Ok()) {
        return Result<std::unique_ptr<Asset>>::Failure(clip.Problems());
    }
    return std::unique_ptr<Asset>(std::move(clip.Value()));
}

} // namespace

void RegisterAudioTypes() {
    AudioClip::Register();
    AudioSource::Register();
    AudioListener::Register();
    Resources::RegisterLoader(".wav", LoadClipAsset);
    Resources::RegisterLoader(".ogg", LoadClipAsset);
}

std::shared_ptr<EngineSystem> CreateAudioSystem(AudioOutputMode mode) {
    return std::make_shared<AudioSystem>(mode);
}

namespace Audio {

void SetListenerVolume(float volume) {
    // NaN needs its own test because std::clamp compares with < and would hand it through
    // unchanged.
    if (std::isnan(volume)) {
        Log::Warning("Audio::SetListenerVolume was given NaN; the volume stays as it was");
        return;
    }
    detail::AudioMixer::Instance().SetVolume(std::clamp(volume, 0.0f, 1.0f));
}

float GetListenerVolume() {
    return detail::AudioMixer::Instance().Volume();
}

void SetListenerPause(bool paused) {
    detail::AudioMixer& mixer = detail::AudioMixer::Instance();
    // The order matters: Advance first counts the time up to now under the old pause state, then
    // the flag changes, then Sync brings the output in line. If the clock has moved 0.5 s since
    // the last update, sources that were playing still gain that 0.5 s before they are held.
    mixer.Advance();
    mixer.SetPauseFlag(paused);
    mixer.Sync();
}

bool IsListenerPaused() {
    return detail::AudioMixer::Instance().PauseFlag();
}

void SetPauseOnZeroTimeScale(bool enabled) {
    detail::AudioMixer& mixer = detail::AudioMixer::Instance();
    // Same order as in SetListenerPause: time already passed is counted under the old rule before
    // the new one applies.
    mixer.Advance();
    mixer.SetPauseOnZeroTimeScale(enabled);
    mixer.Sync();
}

bool PausesOnZeroTimeScale() {
    return detail::AudioMixer::Instance().PauseOnZeroTimeScale();
}

AudioOutputMode ActiveOutput() {
    return detail::AudioMixer::Instance().Mode();
}

std::vector<float> RenderLoopback(int frames) {
    detail::AudioMixer& mixer = detail::AudioMixer::Instance();
    detail::OpenALOutput* output = mixer.Output();
    // The null test comes first because without an output there is nothing to ask whether it is a
    // loopback.
    if (output == nullptr || !output->IsLoopback()) {
        Log::Warning(fmt::format("Audio::RenderLoopback needs the loopback output; {} is active",
                                 ModeName(mixer.Mode())));
        return {};
    }
    // What is rendered reflects the sources as they stand now, not as of the last frame.
    mixer.Sync();
    return output->Render(frames);
}

} // namespace Audio

} // namespace engine
