/*
 * Checks the volume setting as a loop between the stored value, the slider and the audio listener.
 * On its first frame the component loads the stored volume into the slider; the slider's change
 * notification then calls back into the component, which sets the listener and stores the value. A
 * missing key counts as a first run and gives full volume.
 */
#include "engine/audio/Audio.h"
#include "engine/settings/Settings.h"
#include "engine/ui/Slider.h"
#include "game/Soundsetting.h"
#include "tests/support/SceneFixture.h"

#include <gtest/gtest.h>

namespace {

/// The menu's volume slider with its change notification bound to `ChangeVolume`, as in the scene.
class SoundsettingTest : public veltra::test::SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        // The listener volume is global, so it is set to a known value before each test and put
        // back afterwards.
        engine::Audio::SetListenerVolume(1.0f);
        slider = CreateObject("Volume")->AddComponent<engine::Slider>();
        // Half volume differs from both the default of 1 and the stored 0.25, so a slider that was
        // never updated would show.
        slider->SetValueWithoutNotify(0.5f);
        sound = CreateObject("Sound")->AddComponent<Soundsetting>();
        sound->volumeSilder = slider;
        slider->onValueChanged.AddCall({engine::Ref<engine::Object>(sound), "ChangeVolume", {}, false});
    }

    void TearDown() override {
        engine::Audio::SetListenerVolume(1.0f);
        SceneFixture::TearDown();
    }

    engine::Slider* slider = nullptr;
    Soundsetting* sound = nullptr;
};

TEST_F(SoundsettingTest, TheFirstRunStoresFullVolumeAndShowsIt) {
    // The first-run case depends on the key being absent, so the test stops here if it is not.
    ASSERT_FALSE(engine::Settings::Store().HasKey("musicVolume"));
    Step(1);
    EXPECT_FLOAT_EQ(engine::Settings::Store().GetFloat("musicVolume"), 1.0f);
    EXPECT_FLOAT_EQ(slider->GetValue(), 1.0f);
    EXPECT_FLOAT_EQ(engine::Audio::GetListenerVolume(), 1.0f);
}

TEST_F(SoundsettingTest, ALaterRunRestoresTheLastVolume) {
    // Stored before the first frame, because that is when the component reads it.
    engine::Settings::Store().SetFloat("musicVolume", 0.25f);
    Step(1);
    EXPECT_FLOAT_EQ(slider->GetValue(), 0.25f);
    EXPECT_FLOAT_EQ(engine::Audio::GetListenerVolume(), 0.25f) << "through the slider's notification";
    EXPECT_FLOAT_EQ(engine::Settings::Store().GetFloat("musicVolume"), 0.25f);
}

TEST_F(SoundsettingTest, MovingTheSliderSetsAndStoresTheVolume) {
    Step(1);
    slider->SetValue(0.6f);
    EXPECT_FLOAT_EQ(engine::Audio::GetListenerVolume(), 0.6f);
    EXPECT_FLOAT_EQ(engine::Settings::Store().GetFloat("musicVolume"), 0.6f);
}

TEST_F(SoundsettingTest, LoadShowsTheStoredValueWithoutTouchingTheListenerItself) {
    Step(1);
    engine::Settings::Store().SetFloat("musicVolume", 0.4f);
    // With the notification unbound, Load can still move the slider to 0.4, but the listener stays
    // at the 1.0 set by the first run.
    slider->onValueChanged.Calls().clear();
    sound->Load();
    EXPECT_FLOAT_EQ(slider->GetValue(), 0.4f);
    EXPECT_FLOAT_EQ(engine::Audio::GetListenerVolume(), 1.0f) << "only the slider's notification sets it";
}

} // namespace
