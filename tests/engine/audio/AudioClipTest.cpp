/*
 * Checks loading and creating audio clips. The tests write their own WAV and OGG files into the
 * data directory, load them through LoadAudioClip or Resources, and compare the clip with the
 * samples written. LoadAudioClip and AudioClip::Create return a result that holds either a clip or
 * a message, whereas Resources returns null and logs the reason. The last test reads the project's
 * real sounds and is skipped when there are none.
 */
#include "engine/audio/AudioClip.h"

#include "engine/core/Log.h"
#include "engine/data/Resources.h"
#include "tests/engine/audio/AudioTestSupport.h"
#include "tests/support/TestEngine.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace engine::test::audio {
namespace {

using ::testing::HasSubstr;

class AudioClipTest : public AudioFixture {
protected:
    std::filesystem::path Dir() const { return DataDir() / "clips"; }
};

// Root mean square, a measure of loudness that ignores small differences between single samples.
// The sum is kept in double because squares of loud 16-bit samples would soon overflow an int. The
// list must not be empty, as 0 / 0 gives NaN.
double ToneRms(const std::vector<std::int16_t>& samples) {
    double sum = 0.0;
    for (std::int16_t sample : samples) {
        sum += static_cast<double>(sample) * sample;
    }
    return std::sqrt(sum / static_cast<double>(samples.size()));
}

TEST_F(AudioClipTest, ReadsWavAndOggWrittenByCode) {
    struct Case {
        const char* name;
        const char* file;
        int channels;
        int rate;
        float seconds;
    };

    const Case cases[] = {
        {"mono WAV", "mono.wav", 1, 22050, 0.5f},
        {"stereo WAV", "stereo.wav", 2, 44100, 0.25f},
        {"mono OGG", "mono.ogg", 1, 48000, 0.75f},
        {"stereo OGG", "stereo.ogg", 2, 44100, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto written = Tone(440.0f, c.seconds, c.rate, c.channels);
        const std::filesystem::path file = Dir() / c.file;
        // The extension picks the writer, and further down also how strictly the samples are
        // compared.
        const bool ogg = file.extension() == ".ogg";
        if (ogg) {
            WriteOgg(file, written, c.channels, c.rate);
        } else {
            WriteWav(file, written, c.channels, c.rate);
        }

        auto clip = LoadAudioClip(file);
        ASSERT_TRUE(clip.Ok()) << clip.Message();
        const AudioClip& loaded = *clip.Value();
        EXPECT_EQ(loaded.GetName(), file.stem().string());
        EXPECT_EQ(loaded.Channels(), c.channels);
        EXPECT_EQ(loaded.Frequency(), c.rate);
        // Samples() counts per channel, while the written vector holds the values of all channels.
        // The stereo WAV has 44100 x 0.25 = 11025 samples per channel and 22050 values.
        EXPECT_EQ(loaded.Samples(), static_cast<int>(written.size()) / c.channels);
        EXPECT_NEAR(loaded.Length(), c.seconds, 1e-4f);
        if (ogg) {
            // Vorbis is lossy: the decoded tone keeps its level, not its exact samples.
            EXPECT_NEAR(ToneRms(loaded.Data()), ToneRms(written), ToneRms(written) * 0.05);
        } else {
            EXPECT_EQ(loaded.Data(), written);
        }
    }
}

// A two-second OGG tone cut to `fraction` of its bytes.
void CutOgg(const std::filesystem::path& file, double fraction) {
    // The fractions used below depend on this tone: its headers take up more than half of the
    // file, so a cut at 0.5 falls inside them and one at 0.7 falls in the audio. Another length or
    // rate can move that boundary.
    WriteOgg(file, Tone(440.0f, 2.0f, 44100, 1), 1, 44100);
    const std::string bytes = ReadBytes(file);
    WriteBytes(file, bytes.substr(0, static_cast<std::size_t>(static_cast<double>(bytes.size()) * fraction)));
}

TEST_F(AudioClipTest, BrokenFilesFailWithTheFileAndTheProblem) {
    struct Case {
        const char* name;
        const char* file;
        // Writes the broken file. The missing-file case leaves it empty, so nothing exists at the
        // path.
        std::function<void(const std::filesystem::path&)> make;
        const char* problem;
    };

    // The RIFF header is built with an explicit length of 12 because it contains zero bytes;
    // without the length, the string would end after the fifth character. The two cut OGG files
    // differ on purpose: one cannot be opened at all, the other opens but runs out of audio, and
    // that must be an error rather than a shorter clip.
    const Case cases[] = {
        {"missing file", "missing.wav", [](const std::filesystem::path&) {}, "no such audio file"},
        {"text named .wav", "notes.wav",
         [](const std::filesystem::path& file) {
             WriteBytes(file, "these are not the sounds you are after");
         },
         "not a readable WAV or OGG file"},
        {"empty file", "empty.ogg", [](const std::filesystem::path& file) { WriteBytes(file, ""); },
         "not a readable WAV or OGG file"},
        {"RIFF header without chunks", "header.wav",
         [](const std::filesystem::path& file) { WriteBytes(file, std::string("RIFF\x04\0\0\0WAVE", 12)); },
         "not a readable WAV or OGG file"},
        {"OGG page of garbage", "garbage.ogg",
         [](const std::filesystem::path& file) { WriteBytes(file, "OggS" + std::string(200, '\x5a')); },
         "not a readable WAV or OGG file"},
        {"six channels", "surround.wav",
         [](const std::filesystem::path& file) { WriteWav(file, Tone(440.0f, 0.1f, 22050, 6), 6, 22050); },
         "has 6 channels"},
        {"no samples", "silent.wav", [](const std::filesystem::path& file) { WriteWav(file, {}, 1, 22050); },
         "contains no audio"},
        {"OGG cut in its headers", "half.ogg", [](const std::filesystem::path& file) { CutOgg(file, 0.5); },
         "not a readable WAV or OGG file"},
        {"OGG cut in its audio", "most.ogg", [](const std::filesystem::path& file) { CutOgg(file, 0.7); },
         "damaged or cut short"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::filesystem::path file = Dir() / c.file;
        c.make(file);
        auto clip = LoadAudioClip(file);
        ASSERT_FALSE(clip.Ok());
        // The message must name the full path as well as the problem, so that a bad asset can be
        // found from the log.
        EXPECT_THAT(clip.Message(), HasSubstr(file.string()));
        EXPECT_THAT(clip.Message(), HasSubstr(c.problem));
    }
}

TEST_F(AudioClipTest, CreateRefusesWhatCannotPlay) {
    struct Case {
        const char* name;
        std::vector<std::int16_t> samples;
        int channels;
        int frequency;
        const char* problem;
    };

    // Each case breaks one rule and keeps the others. Three samples in three channels divide
    // evenly, so only the channel count is at fault; three samples in two channels leave half a
    // stereo pair over.
    const Case cases[] = {
        {"no channels", {1, 2}, 0, 44100, "only mono and stereo"},
        {"three channels", {1, 2, 3}, 3, 44100, "only mono and stereo"},
        {"zero rate", {1, 2}, 1, 0, "not positive"},
        {"no samples", {}, 1, 44100, "contains no audio"},
        {"odd stereo", {1, 2, 3}, 2, 44100, "do not divide"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto clip = AudioClip::Create("made", c.samples, c.channels, c.frequency);
        ASSERT_FALSE(clip.Ok());
        EXPECT_THAT(clip.Message(), HasSubstr("made"));
        EXPECT_THAT(clip.Message(), HasSubstr(c.problem));
    }
}

TEST_F(AudioClipTest, ResourcesLoadClipsByAssetPath) {
    // Asset paths are resolved against this root, so it has to be set before the first Load.
    Resources::SetAssetsRoot(DataDir());
    const auto tone = Tone(440.0f, 0.2f, 22050, 1);
    WriteWav(DataDir() / "sounds/ui/click.wav", tone, 1, 22050);
    WriteOgg(DataDir() / "sounds/ambient/menu_loop.ogg", Tone(440.0f, 1.0f, 44100, 2), 2, 44100);
    WriteBytes(DataDir() / "sounds/ui/broken.wav", "RIFF and nothing else");

    AudioClip* click = Resources::Load<AudioClip>("sounds/ui/click.wav");
    ASSERT_NE(click, nullptr);
    // The clip keeps the asset path it was asked for, not the absolute path of the file.
    EXPECT_EQ(click->GetPath(), "sounds/ui/click.wav");
    EXPECT_EQ(click->Data(), tone);
    // Compares pointers: the second Load must return the same clip, not an equal copy.
    EXPECT_EQ(Resources::Load<AudioClip>("sounds/ui/click.wav"), click) << "loaded once, then cached";

    AudioClip* loop = Resources::Load<AudioClip>("sounds/ambient/menu_loop");
    ASSERT_NE(loop, nullptr) << "a path without extension finds the .ogg";
    EXPECT_EQ(loop->Channels(), 2);

    // A broken file gives null, and the reason appears only in the log, which the next two checks
    // read.
    EXPECT_EQ(Resources::Load<AudioClip>("sounds/ui/broken.wav"), nullptr);
    EXPECT_TRUE(Logged(LogLevel::Error, "broken.wav")) << "the error names the file";
    EXPECT_TRUE(Logged(LogLevel::Error, "not a readable WAV or OGG file"));
}

// The game's own sounds, once generated into assets/sounds/, must all load.
TEST_F(AudioClipTest, ProjectSoundsAllLoad) {
    const std::filesystem::path sounds = veltra::test::AssetsDir() / "sounds";
    std::vector<std::filesystem::path> files;
    // Passing an error code keeps a missing directory from throwing; is_directory then returns
    // false and the list stays empty.
    std::error_code error;
    if (std::filesystem::is_directory(sounds, error)) {
        for (const auto& entry : std::filesystem::recursive_directory_iterator(sounds, error)) {
            const auto extension = entry.path().extension();
            if (entry.is_regular_file() && (extension == ".wav" || extension == ".ogg")) {
                files.push_back(entry.path());
            }
        }
    }
    // Skips instead of passing, so that a run without sounds does not look like a run in which
    // they all loaded.
    if (files.empty()) {
        GTEST_SKIP() << "no sounds under " << sounds;
    }
    for (const auto& file : files) {
        SCOPED_TRACE(file.string());
        auto clip = LoadAudioClip(file);
        ASSERT_TRUE(clip.Ok()) << clip.Message();
        EXPECT_GT(clip.Value()->Length(), 0.0f);
    }
}

} // namespace
} // namespace engine::test::audio
