/*
 * Loads a scene written as JSON on disk and checks that its audio components come out with the
 * saved values and start playing as told. The test writes a real WAV and a scene file under its
 * data directory, loads the scene and steps a frame before looking up the sources. The asset root
 * has to be set before the load, since the clip paths in the scene are relative to it.
 */
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Find.h"
#include "engine/core/SceneManager.h"
#include "engine/data/Resources.h"
#include "tests/engine/audio/AudioTestSupport.h"

#include <gtest/gtest.h>

namespace engine::test::audio {
namespace {

class AudioSceneTest : public AudioFixture {};

// The registered fields are what scene files hold: a clip by its asset path and the designer's values.
TEST_F(AudioSceneTest, SourcesLoadFromSceneFilesAndPlayOnAwake) {
    Resources::SetAssetsRoot(DataDir());
    WriteWav(DataDir() / "sounds/ambient/menu_loop.wav", Tone(440.0f, 0.5f, 22050, 2), 2, 22050);
    WriteBytes(DataDir() / "scenes/MainMenu.json", R"({
        "format": 1,
        "objects": [
            {"id": 1, "name": "Music", "components": [
                {"type": "AudioSource", "fields": {"clip": "sounds/ambient/menu_loop.wav", "volume": 0.4,
                 "loop": true, "ignoreListenerPause": true, "spatialBlend": 0.25, "minDistance": 2,
                 "maxDistance": 30, "pitch": 1.5, "mute": true}}]},
            {"id": 2, "name": "Camera", "components": [{"type": "AudioListener"}]},
            {"id": 3, "name": "Quiet", "components": [
                {"type": "AudioSource", "fields": {"clip": "sounds/ambient/menu_loop.wav", "playOnAwake": false}}]}
        ]
    })");
    UseOutput(AudioOutputMode::Null);
    SceneManager::SetBuildList({"MainMenu"});
    SceneManager::LoadScene("MainMenu");
    Step();

    const auto sources = FindObjectsOfType<AudioSource>();
    // Fatal on failure, because the lines below index both entries; they rely on the sources
    // coming back in the order of the scene file.
    ASSERT_EQ(sources.size(), 2u) << "the scene did not load";
    const AudioSource& music = *sources[0];
    ASSERT_TRUE(music.clip);
    EXPECT_EQ(music.clip->GetPath(), "sounds/ambient/menu_loop.wav");
    EXPECT_EQ(music.clip->Channels(), 2);
    EXPECT_FLOAT_EQ(music.volume, 0.4f);
    EXPECT_TRUE(music.loop);
    EXPECT_TRUE(music.ignoreListenerPause);
    EXPECT_FLOAT_EQ(music.spatialBlend, 0.25f);
    EXPECT_FLOAT_EQ(music.minDistance, 2.0f);
    EXPECT_FLOAT_EQ(music.maxDistance, 30.0f);
    EXPECT_FLOAT_EQ(music.pitch, 1.5f);
    EXPECT_TRUE(music.mute);
    // Muting silences the source without stopping it, so it still counts as playing.
    EXPECT_TRUE(music.IsPlaying()) << "playOnAwake starts it with the scene";
    EXPECT_FALSE(sources[1]->IsPlaying());
    EXPECT_NE(FindObjectOfType<AudioListener>(), nullptr);

    // At pitch 1.5 the 0.5 s clip lasts a third of a second, so 2 s is about six rounds; without
    // looping it would have ended.
    RunSeconds(2.0f);
    EXPECT_TRUE(music.IsPlaying()) << "it loops";
}

} // namespace
} // namespace engine::test::audio
