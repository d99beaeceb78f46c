#pragma once

#include "engine/audio/Audio.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"
#include "tests/support/SceneFixture.h"

#include <cstdint>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

namespace engine {

/// Names outputs in test names and failure messages.
void PrintTo(AudioOutputMode mode, std::ostream* out);

} // namespace engine

namespace engine::test::audio {

/// A sine tone of `frequency` Hz, the same in every channel, interleaved, at `amplitude` (0-1).
std::vector<std::int16_t> Tone(float frequency, float seconds, int sampleRate, int channels,
                               float amplitude = 0.5f);

/// Writes 16-bit PCM as a RIFF WAVE file byte by byte, so the reader is checked against the format itself
/// rather than against the library that reads it.
void WriteWav(const std::filesystem::path& file, const std::vector<std::int16_t>& interleaved, int channels,
              int sampleRate);
/// Writes an OGG Vorbis file.
void WriteOgg(const std::filesystem::path& file, const std::vector<std::int16_t>& interleaved, int channels,
              int sampleRate);
void WriteBytes(const std::filesystem::path& file, const std::string& bytes);
std::string ReadBytes(const std::filesystem::path& file);

/// Whether a line of `level` containing `text` was logged since the test began.
bool Logged(LogLevel level, const std::string& text);

/// Root-mean-square of one channel of interleaved stereo float samples.
float Rms(const std::vector<float>& stereo, int channel);

/// A headless engine with the audio module registered, the listener settings at their defaults and an
/// audio system of the test's choice as the output.
class AudioFixture : public veltra::test::SceneFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    /// Adds an audio system of `mode` to the engine; being the newest, it becomes the output.
    void UseOutput(AudioOutputMode mode);

    /// A tone clip made in code, kept by the resource cache under `assetPath` until the test ends.
    AudioClip* AddToneClip(const std::string& assetPath, float seconds, float frequency = 375.0f,
                           int sampleRate = 48000, int channels = 1);
};

} // namespace engine::test::audio
