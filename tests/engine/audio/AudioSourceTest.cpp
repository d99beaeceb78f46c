/*
 * Checks when sources count as playing and where their playback time stands, by stepping frames
 * instead of listening to samples. Tests make tone clips of known length, start them and turn the
 * expected duration into frames at 60 per second, often counted by FramesUntilSilent. A source can
 * play its clip and one-shots together, and IsPlaying stays true until the last of them ends.
 * Pausing, stopping, disabling, swapping or freeing clips and holding through the listener are
 * checked against the same frame count.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/Audio.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/data/Resources.h"
#include "tests/engine/audio/AudioTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace engine::test::audio {
namespace {

// Playback state must not depend on the output: every case runs on each of them.
class AudioSourceTest : public AudioFixture, public ::testing::WithParamInterface<AudioOutputMode> {
protected:
    void SetUp() override {
        AudioFixture::SetUp();
        UseOutput(GetParam());
    }

    AudioSource* MakeSource(AudioClip* clip = nullptr) {
        auto* source = CreateObject("Speaker")->AddComponent<AudioSource>();
        source->clip = clip;
        return source;
    }

    /// Frames run until the source stops playing (the limit when it never does).
    int FramesUntilSilent(const AudioSource& source, int limit = 1000) {
        int frames = 0;
        while (source.IsPlaying() && frames < limit) {
            Step();
            ++frames;
        }
        return frames;
    }
};

// Frames at 60 per second; a stop may fall one frame either side of the exact time.
constexpr int kFrameSlack = 1;

TEST_P(AudioSourceTest, PlaysForTheClipLengthDividedByPitch) {
    struct Case {
        const char* name;
        float seconds;
        float pitch;
        int frames;
    };

    // Frames are seconds / pitch * 60: 0.5 / 2 * 60 = 15, and 1.5 / 3 * 60 = 30.
    const Case cases[] = {
        {"normal speed", 0.5f, 1.0f, 30},
        {"pitch 2 halves it", 0.5f, 2.0f, 15},
        {"pitch 0.5 doubles it", 0.5f, 0.5f, 60},
        {"pitch 3", 1.5f, 3.0f, 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AudioSource* source = MakeSource(AddToneClip(std::string("sounds/") + c.name + ".wav", c.seconds));
        source->pitch = c.pitch;
        source->Play();
        EXPECT_TRUE(source->IsPlaying());
        EXPECT_NEAR(FramesUntilSilent(*source), c.frames, kFrameSlack);
        EXPECT_FLOAT_EQ(source->GetTime(), 0.0f);
    }
}

TEST_P(AudioSourceTest, PlaybackRunsOnUnscaledTime) {
    AudioSource* source = MakeSource(AddToneClip("sounds/half.wav", 0.5f));
    source->ignoreListenerPause = true;
    // Were the clip to follow the time scale, its 0.5 s would take 120 frames instead of 30.
    Time::SetTimeScale(0.25f);
    source->Play();
    EXPECT_NEAR(FramesUntilSilent(*source), 30, kFrameSlack);
}

TEST_P(AudioSourceTest, OneShotsOverlapAndEndOnTime) {
    AudioClip* longShot = AddToneClip("sounds/long.wav", 1.0f);
    AudioClip* shortShot = AddToneClip("sounds/short.wav", 0.3f);
    AudioSource* source = MakeSource();
    source->loop = true;

    source->PlayOneShot(shortShot);
    EXPECT_NEAR(FramesUntilSilent(*source), 18, kFrameSlack) << "a one-shot never loops";

    // The long shot needs 60 frames and 12 pass before the short one starts. The short one ends at
    // frame 12 + 18 = 30, the long one at 60, so 48 remain.
    source->PlayOneShot(longShot);
    Step(12);
    source->PlayOneShot(shortShot, 0.5f);
    // The short shot ends at 0.5 s; the long one it overlaps goes on to 1 s.
    EXPECT_NEAR(FramesUntilSilent(*source), 48, kFrameSlack);
}

TEST_P(AudioSourceTest, OneShotsLastBeyondARestartOfTheClip) {
    AudioSource* source = MakeSource(AddToneClip("sounds/clip.wav", 0.25f));
    source->Play();
    source->PlayOneShot(AddToneClip("sounds/shot.wav", 1.0f));
    Step(6);
    // The restarted clip ends at frame 6 + 15 = 21, but the one-shot started at frame 0 and runs
    // to 60, leaving 54.
    source->Play();
    EXPECT_NEAR(FramesUntilSilent(*source), 54, kFrameSlack) << "restarting the clip keeps the one-shot";

    source->Play();
    // AddToneClip registered this path with the resource cache, so Load finds the clip though no
    // file was written.
    source->PlayOneShot(Resources::Load<AudioClip>("sounds/shot.wav"));
    Step(3);
    source->Stop();
    EXPECT_FALSE(source->IsPlaying()) << "Stop ends the one-shots too";
}

TEST_P(AudioSourceTest, LoopKeepsPlayingUntilLoopIsCleared) {
    AudioSource* source = MakeSource(AddToneClip("sounds/loop.wav", 0.25f));
    source->loop = true;
    source->Play();
    Step(126); // 2.1 s: eight times round and 0.1 s into the ninth
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_NEAR(source->GetTime(), 0.1f, 1.5f / 60.0f);

    // From 0.1 s into the round, 0.15 s remain, which is 9 frames.
    source->loop = false;
    EXPECT_NEAR(FramesUntilSilent(*source), 9, kFrameSlack) << "it ends at the end of the current round";
}

TEST_P(AudioSourceTest, PauseHoldsTheTime) {
    AudioSource* source = MakeSource(AddToneClip("sounds/second.wav", 1.0f));
    // The one-shot and the clip are the same length and start on the same frame, so both have 45
    // of their 60 frames left after the pause.
    source->PlayOneShot(Resources::Load<AudioClip>("sounds/second.wav"));
    source->Play();
    Step(15);
    source->Pause();
    EXPECT_FALSE(source->IsPlaying());
    const float held = source->GetTime();
    EXPECT_NEAR(held, 0.25f, 1e-3f);

    Step(60);
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_FLOAT_EQ(source->GetTime(), held);

    source->UnPause();
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_NEAR(FramesUntilSilent(*source), 45, kFrameSlack) << "the clip and the one-shot resume together";
}

TEST_P(AudioSourceTest, TimeSetsWherePlaybackIs) {
    AudioSource* source = MakeSource(AddToneClip("sounds/second.wav", 1.0f));
    source->SetTime(0.6f);
    EXPECT_FLOAT_EQ(source->GetTime(), 0.6f) << "while stopped it is where Play will start";
    source->Play();
    Step(6);
    EXPECT_NEAR(source->GetTime(), 0.7f, 1e-3f);
    EXPECT_NEAR(FramesUntilSilent(*source), 18, kFrameSlack);

    source->Play();
    EXPECT_FLOAT_EQ(source->GetTime(), 0.0f) << "the offset is used once";
    source->SetTime(0.9f);
    EXPECT_NEAR(FramesUntilSilent(*source), 6, kFrameSlack);

    // The source has ended by now, so this sets a start offset; 5 s is past the 1 s clip and
    // becomes 1. Stop then clears the offset.
    source->SetTime(5.0f);
    EXPECT_FLOAT_EQ(source->GetTime(), 1.0f) << "clamped to the clip";
    source->Stop();
    EXPECT_FLOAT_EQ(source->GetTime(), 0.0f);
}

TEST_P(AudioSourceTest, EnablingPlaysOnAwakeAndDisablingStops) {
    AudioClip* clip = AddToneClip("sounds/second.wav", 1.0f);
    SceneObject* object = CreateObject("Radio");
    // Inactive while the sources are set up, so that clip and playOnAwake are in place before
    // activation acts on them.
    object->SetActive(false);
    auto* onAwake = object->AddComponent<AudioSource>();
    onAwake->clip = clip;
    auto* manual = object->AddComponent<AudioSource>();
    manual->clip = clip;
    manual->playOnAwake = false;

    object->SetActive(true);
    EXPECT_TRUE(onAwake->IsPlaying());
    EXPECT_FALSE(manual->IsPlaying());

    Step(10);
    onAwake->SetEnabled(false);
    EXPECT_FALSE(onAwake->IsPlaying());
    onAwake->SetEnabled(true);
    EXPECT_FLOAT_EQ(onAwake->GetTime(), 0.0f) << "enabling again starts from the beginning";

    manual->Play();
    object->SetActive(false);
    EXPECT_FALSE(manual->IsPlaying()) << "deactivating the object stops its sources";
}

TEST_P(AudioSourceTest, RefusedRequestsWarnAndPlayNothing) {
    AudioSource* empty = MakeSource();
    empty->Play();
    EXPECT_FALSE(empty->IsPlaying());
    EXPECT_TRUE(Logged(LogLevel::Warning, "has no clip to play"));

    empty->PlayOneShot(nullptr);
    EXPECT_FALSE(empty->IsPlaying());
    EXPECT_TRUE(Logged(LogLevel::Warning, "was given no clip"));

    AudioSource* disabled = MakeSource(AddToneClip("sounds/second.wav", 1.0f));
    disabled->SetEnabled(false);
    disabled->Play();
    disabled->PlayOneShot(disabled->clip.Get());
    EXPECT_FALSE(disabled->IsPlaying());
    EXPECT_TRUE(Logged(LogLevel::Warning, "'Speaker' is disabled; Play is ignored"));
    EXPECT_TRUE(Logged(LogLevel::Warning, "'Speaker' is disabled; PlayOneShot is ignored"));
}

TEST_P(AudioSourceTest, GivingAnotherClipEndsThePlayingOne) {
    AudioSource* source = MakeSource(AddToneClip("sounds/second.wav", 1.0f));
    source->Play();
    Step(2);
    source->clip = AddToneClip("sounds/other.wav", 1.0f);
    // The change is checked after a frame; the new clip isn't started in place of the old one.
    Step();
    EXPECT_FALSE(source->IsPlaying());
}

TEST_P(AudioSourceTest, ClipsFreedWhilePlayingEndTheirVoices) {
    AudioSource* source = MakeSource(AddToneClip("sounds/second.wav", 1.0f));
    source->Play();
    source->PlayOneShot(source->clip.Get());
    Step(2);
    Resources::Clear();
    // Checked before another frame is stepped: freeing the clip has to end its voices at once,
    // both the clip's own and the one-shot's. The two frames after this run with the clip gone.
    EXPECT_FALSE(source->IsPlaying());
    Step(2);
    EXPECT_FALSE(source->IsPlaying());
}

TEST_P(AudioSourceTest, ListenerPauseHoldsSourcesThatDoNotIgnoreIt) {
    // The last value sets time scale 0 too, but first turns off the setting that makes it pause
    // the sources.
    enum class Hold { TimeScaleZero, PauseFlag, TimeScaleZeroNotFollowed };

    struct Case {
        const char* name;
        Hold hold;
        bool ignoreListenerPause;
        bool held;
    };

    const Case cases[] = {
        {"time scale 0 holds", Hold::TimeScaleZero, false, true},
        {"time scale 0 spares a source that ignores the pause", Hold::TimeScaleZero, true, false},
        {"the pause flag holds", Hold::PauseFlag, false, true},
        {"the pause flag spares a source that ignores it", Hold::PauseFlag, true, false},
        {"time scale 0 without pausing on it", Hold::TimeScaleZeroNotFollowed, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AudioSource* source = MakeSource(AddToneClip("sounds/second.wav", 1.0f));
        source->ignoreListenerPause = c.ignoreListenerPause;
        source->Play();
        Step(15);

        switch (c.hold) {
        case Hold::TimeScaleZero:
            Time::SetTimeScale(0.0f);
            break;
        case Hold::PauseFlag:
            Audio::SetListenerPause(true);
            break;
        case Hold::TimeScaleZeroNotFollowed:
            Audio::SetPauseOnZeroTimeScale(false);
            Time::SetTimeScale(0.0f);
            break;
        }
        Step(30);
        EXPECT_TRUE(source->IsPlaying()) << "a held source still counts as playing";
        // 15 frames bring the source to 0.25 s. A held one stays there for the next 30 frames and
        // has 45 left; one that runs on reaches 0.75 s and has 15 left.
        EXPECT_NEAR(source->GetTime(), c.held ? 0.25f : 0.75f, 1e-3f);

        // All three settings are put back, whichever the case changed: a held source must resume
        // before its frames are counted, and the next case has to start from the same state.
        Time::SetTimeScale(1.0f);
        Audio::SetListenerPause(false);
        Audio::SetPauseOnZeroTimeScale(true);
        EXPECT_NEAR(FramesUntilSilent(*source), c.held ? 45 : 15, kFrameSlack);
    }
}

INSTANTIATE_TEST_SUITE_P(Outputs, AudioSourceTest,
                         ::testing::Values(AudioOutputMode::Null, AudioOutputMode::Device,
                                           AudioOutputMode::Loopback),
                         [](const ::testing::TestParamInfo<AudioOutputMode>& output) {
                             // The PrintTo overload for AudioOutputMode supplies Null, Device or
                             // Loopback as the suffix; googletest takes letters, digits and
                             // underscores in test names, so a printed form with a space wouldn't
                             // do.
                             return ::testing::PrintToString(output.param);
                         });

} // namespace
} // namespace engine::test::audio
