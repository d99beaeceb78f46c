#pragma once

#include "engine/audio/detail/Spatial.h"
#include "engine/core/ObjectId.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {
class AudioClip;
}

namespace engine::detail {

/// An OpenAL device and context: one OpenAL source per playing voice, one buffer per clip, uploaded on
/// first use. Every call makes its own context current first, so two outputs may coexist.
class OpenALOutput {
public:
    /// The default playback device, or null when none opens.
    static std::unique_ptr<OpenALOutput> OpenDevice();
    /// A loopback device rendering stereo float samples at `frequency`, or null when unsupported.
    static std::unique_ptr<OpenALOutput> OpenLoopback(int frequency);

    ~OpenALOutput();
    OpenALOutput(const OpenALOutput&) = delete;
    OpenALOutput& operator=(const OpenALOutput&) = delete;

    /// Starts `clip` at `offsetSeconds` (held there when `params.paused`). Returns the voice handle, or 0
    /// when the device has no voice left (the voice then runs silent).
    std::uint32_t Start(const AudioClip& clip, const VoiceParams& params, double offsetSeconds);
    void Update(std::uint32_t voice, const VoiceParams& params);
    /// Holds the changes made until EndUpdates, so that they are heard together.
    void BeginUpdates();
    void EndUpdates();
    void Seek(std::uint32_t voice, double offsetSeconds, bool paused);
    void Stop(std::uint32_t voice);
    /// Frees the buffer of a clip that is going away; no voice may still play it.
    void ReleaseClip(ObjectId clip);
    void SetListenerGain(float gain);

    bool IsLoopback() const;
    /// Loopback only: the next `frames` frames, interleaved stereo.
    std::vector<float> Render(int frames);

private:
    struct Impl;
    explicit OpenALOutput(std::unique_ptr<Impl> state);
    std::unique_ptr<Impl> impl;
};

} // namespace engine::detail
