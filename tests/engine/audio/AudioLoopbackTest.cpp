/*
 * Renders the audio mix into memory and checks how loud the two stereo sides come out, so volume,
 * panning, distance and pausing are tested on real samples. Tests arrange sources and listeners in
 * a scene, start playback and call Measure, which renders through Audio::RenderLoopback and
 * reduces the samples to a Level. Volume and distance checks compare two levels as a ratio, so the
 * tone's absolute loudness doesn't matter. Changes to transforms or the time scale are followed by
 * Step before the next measurement.
 */
#include "engine/audio/Audio.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Find.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/data/Resources.h"
#include "tests/engine/audio/AudioTestSupport.h"

#include <algorithm>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

namespace engine::test::audio {
namespace {

// Enough frames for the mixer's gain ramps to settle after a change, and a window to measure.
constexpr int kSettleFrames = 4800;
constexpr int kMeasureFrames = 9600;

struct Level {
    float left = 0.0f;
    float right = 0.0f;

    // Root mean square over the two sides, so equal sides give their own level: 0.3 and 0.3 give
    // 0.3, while 0.4 and 0 give about 0.28.
    float Both() const { return std::sqrt((left * left + right * right) / 2.0f); }
};

class AudioLoopbackTest : public AudioFixture {
protected:
    void SetUp() override {
        AudioFixture::SetUp();
        UseOutput(AudioOutputMode::Loopback);
        ASSERT_EQ(Audio::ActiveOutput(), AudioOutputMode::Loopback);
        tone = AddToneClip("sounds/tone.wav", 1.0f);
    }

    AudioSource* MakeSource(const Vector3& position = Vectors::Zero, float spatialBlend = 0.0f) {
        SceneObject* object = CreateObject("Speaker");
        object->GetTransform().SetPosition(position);
        auto* source = object->AddComponent<AudioSource>();
        source->clip = tone;
        // Looping keeps the tone sounding through repeated Measure calls, which together may
        // render more than the clip holds.
        source->loop = true;
        source->spatialBlend = spatialBlend;
        return source;
    }

    /// The level after letting the mixer settle on what the scene holds now.
    Level Measure() {
        // These frames are dropped, so a gain still ramping from the last change doesn't leak into
        // the measured window.
        Audio::RenderLoopback(kSettleFrames);
        const std::vector<float> samples = Audio::RenderLoopback(kMeasureFrames);
        EXPECT_EQ(samples.size(), static_cast<std::size_t>(kMeasureFrames * Audio::kLoopbackChannels));
        return Level{Rms(samples, 0), Rms(samples, 1)};
    }

    AudioClip* tone = nullptr;
};

TEST_F(AudioLoopbackTest, SilentUntilSomethingPlays) {
    // The source has a clip but is stopped, so the test covers a silent source and not just an
    // empty scene.
    MakeSource()->Stop();
    const std::vector<float> samples = Audio::RenderLoopback(kMeasureFrames);
    // all_of is true for an empty range, so an empty buffer would pass the next check without this
    // one.
    ASSERT_FALSE(samples.empty());
    EXPECT_TRUE(std::all_of(samples.begin(), samples.end(), [](float sample) { return sample == 0.0f; }));
}

TEST_F(AudioLoopbackTest, ListenerVolumeScalesEverySource) {
    struct Case {
        const char* name;
        std::function<void()> arrange;
    };

    const Case cases[] = {
        {"one flat source",
         [this] {
             MakeSource()->Play();
         }},
        {"a flat and a 3D source",
         [this] {
             MakeSource()->Play();
             MakeSource(Vector3(3.0f, 0.0f, 2.0f), 1.0f)->Play();
         }},
        {"a clip and a one-shot",
         [this] {
             AudioSource* source = MakeSource();
             source->Play();
             source->PlayOneShot(tone, 0.5f);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The previous case ends at volume 0, so the volume goes back to 1 before this case's
        // reference level is taken.
        Audio::SetListenerVolume(1.0f);
        c.arrange();
        const Level full = Measure();
        ASSERT_GT(full.Both(), 0.05f);

        Audio::SetListenerVolume(0.5f);
        const Level half = Measure();
        EXPECT_NEAR(half.Both() / full.Both(), 0.5f, 0.01f);

        Audio::SetListenerVolume(0.0f);
        EXPECT_EQ(Measure().Both(), 0.0f);

        // Objects from this case stay in the scene; stopping their sources keeps them out of the
        // next case's level. The search is needed because the arrange functions do not hand back
        // the sources they make.
        for (AudioSource* source : FindObjectsOfType<AudioSource>()) {
            source->Stop();
        }
    }
}

// The menu sets the volume once; it holds for the process, whichever output comes after.
TEST_F(AudioLoopbackTest, ListenerVolumeAndPlayingSoundsMoveToANewOutput) {
    AudioSource* source = MakeSource();
    source->Play();
    const Level full = Measure();
    ASSERT_GT(full.Both(), 0.05f);

    Audio::SetListenerVolume(0.5f);
    // A second output takes over while the source is playing; nothing sets the volume or calls
    // Play again, so both have to carry over by themselves.
    UseOutput(AudioOutputMode::Loopback);
    EXPECT_FLOAT_EQ(Audio::GetListenerVolume(), 0.5f);
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_NEAR(Measure().Both() / full.Both(), 0.5f, 0.01f) << "the source plays on at half volume";
}

TEST_F(AudioLoopbackTest, ListenerVolumeIsClampedAndRefusesNaN) {
    struct Case {
        const char* name;
        float set;
        float expected;
    };

    // Order matters: the NaN row expects 0 because the row before it was clamped from -0.5 to 0,
    // and NaN leaves that value in place.
    const Case cases[] = {
        {"in range", 0.3f, 0.3f},
        {"above 1", 1.7f, 1.0f},
        {"below 0", -0.5f, 0.0f},
        {"NaN keeps the last value", std::nanf(""), 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Audio::SetListenerVolume(c.set);
        EXPECT_FLOAT_EQ(Audio::GetListenerVolume(), c.expected);
    }
    EXPECT_TRUE(Logged(LogLevel::Warning, "was given NaN"));
}

TEST_F(AudioLoopbackTest, SourceSettingsShapeTheLevel) {
    struct Case {
        const char* name;
        std::function<void(AudioSource&)> change;
        float ratio;
    };

    const Case cases[] = {
        {"volume 0.5", [](AudioSource& source) { source.volume = 0.5f; }, 0.5f},
        {"volume 0.25", [](AudioSource& source) { source.volume = 0.25f; }, 0.25f},
        {"muted", [](AudioSource& source) { source.mute = true; }, 0.0f},
        {"paused", [](AudioSource& source) { source.Pause(); }, 0.0f},
        {"stopped", [](AudioSource& source) { source.Stop(); }, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh source per case keeps one change from carrying into the next, and stopping it at
        // the end of the loop lets the next one be measured alone.
        AudioSource* source = MakeSource();
        source->Play();
        const Level before = Measure();
        ASSERT_GT(before.Both(), 0.05f);
        c.change(*source);
        EXPECT_NEAR(Measure().Both() / before.Both(), c.ratio, 0.01f);
        source->Stop();
    }
}

TEST_F(AudioLoopbackTest, TimeScaleZeroSilencesHeldSourcesOnly) {
    AudioSource* held = MakeSource();
    AudioSource* menu = MakeSource();
    // An octave apart, the two tones add as powers over the measuring window whatever their phases.
    menu->clip = AddToneClip("sounds/octave.wav", 1.0f, 750.0f);
    menu->ignoreListenerPause = true;
    menu->volume = 0.5f;
    held->Play();
    menu->Play();
    const Level both = Measure();
    ASSERT_GT(both.Both(), 0.05f);

    Time::SetTimeScale(0.0f);
    Step();
    // With both sounding the powers add: 1 * 1 + 0.5 * 0.5 = 1.25, a level of sqrt(1.25), about
    // 1.118. Only the menu tone is left at time scale 0, so the ratio is 0.5 / 1.118, about 0.447.
    EXPECT_NEAR(Measure().Both() / both.Both(), 0.5f / std::sqrt(1.25f), 0.01f);

    Time::SetTimeScale(1.0f);
    Step();
    EXPECT_NEAR(Measure().Both() / both.Both(), 1.0f, 0.01f);
}

TEST_F(AudioLoopbackTest, ThreeDimensionalSoundFollowsTheTransforms) {
    SceneObject* ears = CreateObject("Ears");
    ears->AddComponent<AudioListener>();
    AudioSource* source = MakeSource(Vector3(5.0f, 0.0f, 0.0f), 1.0f);
    // At 5 m the source lies inside its minimum distance, where distance takes nothing off, so the
    // sides differ through direction alone.
    source->minDistance = 10.0f;
    source->Play();

    Step();
    const Level right = Measure();
    EXPECT_GT(right.right, right.left * 2.0f) << "a source to the right is heard on the right";

    source->GetTransform().SetPosition(Vector3(-5.0f, 0.0f, 0.0f));
    Step();
    const Level left = Measure();
    EXPECT_GT(left.left, left.right * 2.0f) << "moving it to the left moves the sound";

    ears->GetTransform().SetRotation(AngleAxis(180.0f, Vectors::Up));
    Step();
    const Level turned = Measure();
    EXPECT_GT(turned.right, turned.left * 2.0f) << "turning the listener round swaps the sides";

    source->spatialBlend = 0.0f;
    Step();
    const Level flat = Measure();
    EXPECT_NEAR(flat.left, flat.right, flat.Both() * 0.01f) << "a flat sound is centred wherever it is";
}

TEST_F(AudioLoopbackTest, TheListenerEnabledLastIsTheOneHeard) {
    CreateObject("Ears")->AddComponent<AudioListener>();
    SceneObject* turned = CreateObject("Turned Ears");
    // The two listeners face opposite ways, so a source at x = 5 is on the right of the first and
    // the left of the second; the louder side tells which one is heard.
    turned->GetTransform().SetRotation(AngleAxis(180.0f, Vectors::Up));
    auto* second = turned->AddComponent<AudioListener>();
    EXPECT_TRUE(Logged(LogLevel::Warning, "2 audio listeners are enabled; sound is heard at 'Turned Ears'"));
    AudioSource* source = MakeSource(Vector3(5.0f, 0.0f, 0.0f), 1.0f);
    source->minDistance = 10.0f;
    source->Play();

    Step();
    const Level fromSecond = Measure();
    EXPECT_GT(fromSecond.left, fromSecond.right * 2.0f);

    second->SetEnabled(false);
    Step();
    const Level fromFirst = Measure();
    EXPECT_GT(fromFirst.right, fromFirst.left * 2.0f) << "disabling it hands back to the first";
}

TEST_F(AudioLoopbackTest, DistanceAttenuatesBeyondMinDistance) {
    struct Case {
        const char* name;
        float distance;
        float blend;
        float ratio;
    };

    // Levels against the same source at its minimum distance (2 m), straight ahead.
    const Case cases[] = {
        {"inside the minimum distance", 1.0f, 1.0f, 1.0f},
        {"twice the minimum distance", 4.0f, 1.0f, 0.5f},
        {"four times", 8.0f, 1.0f, 0.25f},
        {"beyond the maximum distance it stops falling", 40.0f, 1.0f, 0.1f},
        {"half blend mixes in half the attenuation", 8.0f, 0.5f, 0.625f},
        {"a flat sound ignores distance", 8.0f, 0.0f, 1.0f},
    };
    // Past the minimum distance the level falls as minimum over distance, held at the maximum: 2/4
    // = 0.5, 2/8 = 0.25, and 40 m counts as 20, giving 2/20 = 0.1. The blend mixes that with the
    // flat level: at 8 m and 0.5 it is 0.5 * 1 + 0.5 * 0.25 = 0.625.
    CreateObject("Ears")->AddComponent<AudioListener>();
    AudioSource* source = MakeSource(Vector3(0.0f, 0.0f, 2.0f), 1.0f);
    source->minDistance = 2.0f;
    source->maxDistance = 20.0f;
    source->Play();
    const Level reference = Measure();
    ASSERT_GT(reference.Both(), 0.05f);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        source->spatialBlend = c.blend;
        source->GetTransform().SetPosition(Vector3(0.0f, 0.0f, c.distance));
        Step();
        EXPECT_NEAR(Measure().Both() / reference.Both(), c.ratio, 0.01f);
    }
}

// The game's own menu sounds, from assets/sounds/, through the resource cache.
TEST_F(AudioLoopbackTest, GameMenuSoundsPlay) {
    AudioClip* click = Resources::Load<AudioClip>("sounds/ui/click.wav");
    AudioClip* music = Resources::Load<AudioClip>("sounds/ambient/menu_loop.wav");
    if (click == nullptr || music == nullptr) {
        GTEST_SKIP() << "the game's sounds are not generated yet";
    }
    AudioSource* menu = MakeSource();
    menu->clip = music;
    menu->Play();
    const float musicLevel = Measure().left;
    EXPECT_GT(musicLevel, 0.0f) << "the menu loop is heard";

    // Rendering follows straight away, without Measure, because its settling frames would swallow
    // the start of the click.
    menu->PlayOneShot(click);
    // The tick is some 12 dB above the drone: its first 12 ms stand out.
    EXPECT_GT(Rms(Audio::RenderLoopback(600), 0), musicLevel * 1.5f) << "the click is heard over it";

    menu->loop = false;
    // No frame has been stepped since Play, so the loop's whole length is still ahead in frames at
    // 60 per second; rendering samples doesn't use it up. A 2 s loop would give 120: still playing
    // after 118 frames, ended after 122.
    const int frames = static_cast<int>(std::lround(music->Length() * 60.0f));
    Step(frames - 2);
    EXPECT_TRUE(menu->IsPlaying());
    Step(4);
    EXPECT_FALSE(menu->IsPlaying()) << "the click and the loop have both ended";
}

TEST_F(AudioLoopbackTest, RenderingNeedsTheLoopbackOutput) {
    UseOutput(AudioOutputMode::Null);
    EXPECT_EQ(Audio::ActiveOutput(), AudioOutputMode::Null);
    EXPECT_TRUE(Audio::RenderLoopback(256).empty());
}

} // namespace
} // namespace engine::test::audio
