/*
 * Gives the audio tests their fixture and helpers: synthetic tones, WAV and Ogg files, byte files,
 * log lookup and level measurement. Tone makes interleaved 16-bit samples, which go to disk
 * through WriteWav or WriteOgg, or into the resource cache through AddToneClip without a file.
 * AudioFixture resets the listener settings and the time scale before and after a test, since they
 * are global and would carry into the next one; tests then pick their output with UseOutput.
 */
#include "tests/engine/audio/AudioTestSupport.h"

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/data/Resources.h"

#include <sndfile.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <numbers>

namespace engine {

// Has to sit in the enum's namespace, where googletest finds it by argument-dependent lookup when
// it prints a mode.
void PrintTo(AudioOutputMode mode, std::ostream* out) {
    switch (mode) {
    case AudioOutputMode::Device:
        *out << "Device";
        return;
    case AudioOutputMode::Null:
        *out << "Null";
        return;
    case AudioOutputMode::Loopback:
        *out << "Loopback";
        return;
    }
    *out << "unknown output";
}

} // namespace engine

namespace engine::test::audio {
namespace {

// Writes the low byte first, whatever the host's byte order, as RIFF files need: 0x12345678
// becomes 78 56 34 12.
void PutU32(std::string& out, std::uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8) {
        out.push_back(static_cast<char>((value >> shift) & 0xffu));
    }
}

void PutU16(std::string& out, std::uint16_t value) {
    out.push_back(static_cast<char>(value & 0xffu));
    out.push_back(static_cast<char>(value >> 8));
}

void ResetListener() {
    Audio::SetListenerVolume(1.0f);
    Audio::SetListenerPause(false);
    Audio::SetPauseOnZeroTimeScale(true);
    Time::SetTimeScale(1.0f);
}

} // namespace

std::vector<std::int16_t> Tone(float frequency, float seconds, int sampleRate, int channels,
                               float amplitude) {
    // Rounding instead of truncating keeps a product that lands just under a whole number from
    // losing a frame. Half a second at 22050 Hz is 11025 frames, or 22050 samples in stereo.
    const int frames = static_cast<int>(std::lround(seconds * static_cast<float>(sampleRate)));
    std::vector<std::int16_t> samples;
    samples.reserve(static_cast<std::size_t>(frames * channels));
    for (int frame = 0; frame < frames; ++frame) {
        const double phase = 2.0 * std::numbers::pi * frequency * frame / sampleRate;
        const auto value = static_cast<std::int16_t>(std::lround(amplitude * 32767.0 * std::sin(phase)));
        for (int channel = 0; channel < channels; ++channel) {
            samples.push_back(value);
        }
    }
    return samples;
}

void WriteWav(const std::filesystem::path& file, const std::vector<std::int16_t>& interleaved, int channels,
              int sampleRate) {
    const auto dataBytes = static_cast<std::uint32_t>(interleaved.size() * 2);
    std::string bytes = "RIFF";
    // The RIFF size leaves out the first 8 bytes of the file: 36 bytes of header follow them, then
    // the samples. 22050 samples make 44100 data bytes and a size of 44136.
    PutU32(bytes, 36 + dataBytes);
    bytes += "WAVEfmt ";
    PutU32(bytes, 16);
    PutU16(bytes, 1); // PCM
    PutU16(bytes, static_cast<std::uint16_t>(channels));
    PutU32(bytes, static_cast<std::uint32_t>(sampleRate));
    PutU32(bytes, static_cast<std::uint32_t>(sampleRate * channels * 2));
    PutU16(bytes, static_cast<std::uint16_t>(channels * 2));
    PutU16(bytes, 16);
    bytes += "data";
    PutU32(bytes, dataBytes);
    for (std::int16_t sample : interleaved) {
        PutU16(bytes, static_cast<std::uint16_t>(sample));
    }
    WriteBytes(file, bytes);
}

void WriteOgg(const std::filesystem::path& file, const std::vector<std::int16_t>& interleaved, int channels,
              int sampleRate) {
    std::filesystem::create_directories(file.parent_path());
    SF_INFO info{};
    info.channels = channels;
    info.samplerate = sampleRate;
    info.format = SF_FORMAT_OGG | SF_FORMAT_VORBIS;
    SNDFILE* out = sf_open(file.c_str(), SFM_WRITE, &info);
    ASSERT_NE(out, nullptr) << "cannot write " << file << ": " << sf_strerror(nullptr);
    // libsndfile counts frames here, so the sample count is divided by the channels. Vorbis is
    // lossy, so samples read back may differ from these.
    const sf_count_t frames = static_cast<sf_count_t>(interleaved.size()) / channels;
    EXPECT_EQ(sf_writef_short(out, interleaved.data(), frames), frames);
    sf_close(out);
}

void WriteBytes(const std::filesystem::path& file, const std::string& bytes) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    ASSERT_TRUE(out.good()) << "cannot write " << file;
}

std::string ReadBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool Logged(LogLevel level, const std::string& text) {
    for (const LogLine& line : Log::Captured()) {
        if (line.level == level && line.text.find(text) != std::string::npos) {
            return true;
        }
    }
    return false;
}

// Takes every second sample starting at channel, so the input must be interleaved stereo and
// channel 0 or 1. The samples 0.3, 0, -0.3, 0 give 0.3 for channel 0 and 0 for channel 1; an empty
// buffer gives 0.
float Rms(const std::vector<float>& stereo, int channel) {
    double sum = 0.0;
    std::size_t count = 0;
    for (std::size_t index = static_cast<std::size_t>(channel); index < stereo.size(); index += 2) {
        sum += static_cast<double>(stereo[index]) * stereo[index];
        ++count;
    }
    return count > 0 ? static_cast<float>(std::sqrt(sum / static_cast<double>(count))) : 0.0f;
}

void AudioFixture::SetUp() {
    SceneFixture::SetUp();
    RegisterAudioTypes();
    ResetListener();
}

void AudioFixture::TearDown() {
    ResetListener();
    SceneFixture::TearDown();
}

void AudioFixture::UseOutput(AudioOutputMode mode) {
    Engine::AddSystem(CreateAudioSystem(mode));
}

AudioClip* AudioFixture::AddToneClip(const std::string& assetPath, float seconds, float frequency,
                                     int sampleRate, int channels) {
    auto clip =
        AudioClip::Create(assetPath, Tone(frequency, seconds, sampleRate, channels), channels, sampleRate);
    EXPECT_TRUE(clip.Ok()) << clip.Message();
    // EXPECT_TRUE records the failure but lets the function go on, so it has to return here before
    // Value is used. On success the cache takes the clip under assetPath, where Resources::Load
    // can find it later.
    if (!clip.Ok()) {
        return nullptr;
    }
    return dynamic_cast<AudioClip*>(Resources::Add(assetPath, std::move(clip.Value())));
}

} // namespace engine::test::audio
