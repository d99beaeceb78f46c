#pragma once

#include "engine/core/Result.h"
#include "engine/data/Asset.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace engine {

/// Decoded audio: 16-bit samples, mono or stereo, interleaved. Loaded from WAV or OGG files through
/// Resources ("sounds/ui/click.wav") or made in code.
class AudioClip final : public Asset {
public:
    AudioClip() = default;
    ~AudioClip() override;

    static void Register();

    /// A clip of `interleaved` samples (frames × channels values); channels must be 1 or 2 and the
    /// frequency positive.
    static Result<std::unique_ptr<AudioClip>> Create(std::string name, std::vector<std::int16_t> interleaved,
                                                     int channels, int frequency);

    /// Seconds.
    float Length() const;

    int Channels() const { return channels; }

    /// Sample frames per second.
    int Frequency() const { return frequency; }

    /// Sample frames (one sample per channel each).
    int Samples() const { return channels > 0 ? static_cast<int>(data.size()) / channels : 0; }

    const std::vector<std::int16_t>& Data() const { return data; }

private:
    std::vector<std::int16_t> data;
    int channels = 0;
    int frequency = 0;
};

/// Reads a WAV or OGG file. The problems name the file: it is missing, not audio, damaged, empty, or has
/// more than two channels.
Result<std::unique_ptr<AudioClip>> LoadAudioClip(const std::filesystem::path& file);

} // namespace engine
