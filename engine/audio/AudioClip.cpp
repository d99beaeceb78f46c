/*
 * Builds 16-bit clips from WAV and OGG files or from samples made in code. LoadAudioClip decodes
 * the file in chunks of floats, converts each value with ToSample, checks that decoding reached
 * the expected end and passes the samples to AudioClip::Create. Create holds the rules for a valid
 * clip, so both ways of making one meet the same checks. Failures come back as results with a
 * message that starts with the name.
 */
#include "engine/audio/AudioClip.h"

#include "engine/audio/detail/AudioMixer.h"
#include "engine/data/Reflection.h"

#include <algorithm>
#include <fmt/format.h>
#include <sndfile.h>

#include <cmath>
#include <limits>
#include <system_error>

namespace engine {
namespace {

using ClipResult = Result<std::unique_ptr<AudioClip>>;

// Frames read per call; the header's frame count is not trusted for the allocation.
constexpr sf_count_t kReadChunkFrames = 16384;

// As the deleter of the file handle, it closes the file on each way out of LoadAudioClip, early
// failures included.
struct FileCloser {
    void operator()(SNDFILE* file) const { sf_close(file); }
};

// Scaling by 32767 keeps both ends in range: 1.0 gives 32767, -1.0 gives -32767, and 0.5 gives
// 16383.5, which rounds to 16384. NaN and infinities become silence, since lround has no defined
// result for them.
std::int16_t ToSample(float value) {
    const float clipped = std::isfinite(value) ? std::clamp(value, -1.0f, 1.0f) : 0.0f;
    return static_cast<std::int16_t>(std::lround(clipped * 32767.0f));
}

std::string ChannelText(int count) {
    return count == 1 ? "1 channel" : fmt::format("{} channels", count);
}

} // namespace

// Runs before the sample data is freed, so the sources and the output are told to let go of the
// clip while it still exists.
AudioClip::~AudioClip() {
    detail::AudioMixer::Instance().ReleaseClip(*this);
}

void AudioClip::Register() {
    TypeBuilder<AudioClip>("AudioClip");
}

Result<std::unique_ptr<AudioClip>> AudioClip::Create(std::string name, std::vector<std::int16_t> interleaved,
                                                     int channels, int frequency) {
    // Must come before the division check below, which would otherwise take a remainder by zero
    // for a clip with 0 channels.
    if (channels < 1 || channels > 2) {
        return ClipResult::Failure(
            fmt::format("{}: has {}; only mono and stereo clips are supported", name, ChannelText(channels)));
    }
    if (frequency <= 0) {
        return ClipResult::Failure(fmt::format("{}: sample rate {} is not positive", name, frequency));
    }
    if (interleaved.empty()) {
        return ClipResult::Failure(fmt::format("{}: contains no audio", name));
    }
    // Interleaved data must consist of whole frames: 7 samples in stereo would leave the last
    // frame without its right channel.
    if (interleaved.size() % static_cast<std::size_t>(channels) != 0) {
        return ClipResult::Failure(fmt::format("{}: {} samples do not divide into {}", name,
                                               interleaved.size(), ChannelText(channels)));
    }
    // Samples() converts the size to int, so a longer vector would give a wrong frame count.
    if (interleaved.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
        return ClipResult::Failure(fmt::format("{}: is too long to hold in memory", name));
    }
    auto clip = std::make_unique<AudioClip>();
    clip->SetName(std::move(name));
    clip->data = std::move(interleaved);
    clip->channels = channels;
    clip->frequency = frequency;
    return clip;
}

float AudioClip::Length() const {
    // 72000 frames at 48000 per second give 1.5 s. The division is done in double and only the
    // result is narrowed. A default-constructed clip has frequency 0 and reports length 0.
    return frequency > 0 ? static_cast<float>(static_cast<double>(Samples()) / frequency) : 0.0f;
}

Result<std::unique_ptr<AudioClip>> LoadAudioClip(const std::filesystem::path& file) {
    const std::string name = file.string();
    std::error_code error;
    // The overload with an error code does not throw; a path that cannot be examined is reported
    // as missing.
    if (!std::filesystem::is_regular_file(file, error)) {
        return ClipResult::Failure(fmt::format("{}: no such audio file", name));
    }
    SF_INFO info{};
    std::unique_ptr<SNDFILE, FileCloser> handle(sf_open(name.c_str(), SFM_READ, &info));
    if (handle == nullptr) {
        return ClipResult::Failure(
            fmt::format("{}: not a readable WAV or OGG file ({})", name, sf_strerror(nullptr)));
    }
    // Create checks this as well, but here it has to come before the chunk is sized from the
    // channel count and before anything is decoded.
    if (info.channels < 1 || info.channels > 2) {
        return ClipResult::Failure(fmt::format("{}: has {}; only mono and stereo clips are supported", name,
                                               ChannelText(info.channels)));
    }
    // Reading as float gives -1..1 whatever the file holds (integer PCM, float, Vorbis); floats beyond
    // that are clipped here rather than wrapped.
    std::vector<std::int16_t> samples;
    const auto limit = static_cast<std::size_t>(std::numeric_limits<int>::max());
    std::vector<float> chunk(static_cast<std::size_t>(kReadChunkFrames * info.channels));
    while (true) {
        // Counts are in frames, not values: 16384 stereo frames fill 32768 floats. The call
        // returns 0 at the end of the data and also when decoding stops early, so the checks after
        // the loop tell the two apart.
        const sf_count_t read = sf_readf_float(handle.get(), chunk.data(), kReadChunkFrames);
        if (read <= 0) {
            break;
        }
        const auto count = static_cast<std::size_t>(read * info.channels);
        // Tested before the chunk is added, so the vector never grows past what an int can count.
        if (samples.size() + count > limit) {
            return ClipResult::Failure(fmt::format("{}: is too long to hold in memory", name));
        }
        for (std::size_t index = 0; index < count; ++index) {
            samples.push_back(ToSample(chunk[index]));
        }
    }
    const auto framesRead = static_cast<sf_count_t>(samples.size() / static_cast<std::size_t>(info.channels));
    if (sf_error(handle.get()) != SF_ERR_NO_ERROR) {
        return ClipResult::Failure(
            fmt::format("{}: audio data is damaged ({})", name, sf_strerror(handle.get())));
    }
    // An OGG file cut short may not know its length; then whatever decodes is the clip.
    const bool lengthKnown = info.frames != SF_COUNT_MAX;
    // A header that promises 48000 frames when only 40000 decode is a failure, not a shorter clip.
    // A header of 0 frames with nothing read passes here and is refused by Create as empty.
    if (lengthKnown && framesRead != info.frames) {
        return ClipResult::Failure(
            fmt::format("{}: audio data is damaged or cut short (read {} of {} sample frames)", name,
                        framesRead, info.frames));
    }
    if (!lengthKnown && framesRead == 0) {
        return ClipResult::Failure(
            fmt::format("{}: audio data is damaged or cut short (nothing could be decoded)", name));
    }
    // Create names problems after the full path; the clip itself is named after the file.
    auto clip = AudioClip::Create(name, std::move(samples), info.channels, info.samplerate);
    if (clip.Ok()) {
        clip.Value()->SetName(file.stem().string());
    }
    return clip;
}

} // namespace engine
