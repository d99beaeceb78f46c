#include "engine/audio/Audio.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "tests/engine/audio/AudioTestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

namespace engine::test::audio {
namespace {

// Checks real device output end to end: OpenAL's wave-writer driver stands in for a sound card and
// records what the device plays. It needs the driver chosen before OpenAL starts, so it runs as a test of
// its own (AudioWaveFile in CTest) with ALSOFT_DRIVERS=wave, ALSOFT_CONF naming a file with
// "[wave] file=<path>" and VELTRA_AUDIO_WAVE_FILE giving that path; elsewhere it is skipped.
class AudioWaveFileTest : public AudioFixture {};

TEST_F(AudioWaveFileTest, DeviceOutputReachesTheWaveWriter) {
    const char* recording = std::getenv("VELTRA_AUDIO_WAVE_FILE");
    if (recording == nullptr || *recording == '\0') {
        GTEST_SKIP() << "set VELTRA_AUDIO_WAVE_FILE and the wave-writer driver to run it (ctest does)";
    }
    std::filesystem::remove(recording);
    auto system = CreateAudioSystem(AudioOutputMode::Device);
    Engine::AddSystem(system);
    ASSERT_EQ(Audio::ActiveOutput(), AudioOutputMode::Device);

    auto* source = CreateObject("Speaker")->AddComponent<AudioSource>();
    source->clip = AddToneClip("sounds/tone.wav", 1.0f, 375.0f);
    source->loop = true;
    source->Play();
    // The driver writes at the pace of a sound card, so the frames run in real time.
    for (int frame = 0; frame < 45; ++frame) {
        Step();
        std::this_thread::sleep_for(std::chrono::milliseconds(16));
    }
    source->Stop();
    // Closing the device completes the file.
    Engine::RemoveSystem(system.get());
    system.reset();

    auto written = LoadAudioClip(recording);
    ASSERT_TRUE(written.Ok()) << written.Message();
    const AudioClip& clip = *written.Value();
    ASSERT_GT(clip.Length(), 0.3f);

    // Over the loudest stretch: the level of a centred half-amplitude tone, at the tone's pitch.
    const int channels = clip.Channels();
    const auto& data = clip.Data();
    std::vector<float> left;
    for (std::size_t index = 0; index < data.size(); index += static_cast<std::size_t>(channels)) {
        left.push_back(static_cast<float>(data[index]) / 32768.0f);
    }
    const std::size_t window = static_cast<std::size_t>(clip.Frequency() / 5);
    std::size_t loudest = 0;
    double loudestSum = 0.0;
    for (std::size_t start = 0; start + window <= left.size(); start += window / 4) {
        double sum = 0.0;
        for (std::size_t index = start; index < start + window; ++index) {
            sum += static_cast<double>(left[index]) * left[index];
        }
        if (sum > loudestSum) {
            loudestSum = sum;
            loudest = start;
        }
    }
    const double rms = std::sqrt(loudestSum / static_cast<double>(window));
    EXPECT_GT(rms, 0.1) << "the recording holds the tone, not silence";
    int crossings = 0;
    for (std::size_t index = loudest + 1; index < loudest + window; ++index) {
        if ((left[index - 1] < 0.0f) != (left[index] < 0.0f)) {
            ++crossings;
        }
    }
    const double pitch = crossings / 2.0 / (static_cast<double>(window) / clip.Frequency());
    EXPECT_NEAR(pitch, 375.0, 375.0 * 0.02);
}

} // namespace
} // namespace engine::test::audio
