/*
 * Drives a weapon model's event handler by direct calls and through an event list, then checks the
 * shakes added to a camera and the sound started on an audio source. The fixture creates the
 * camera shake before the handler and never passes it on, so the handler has to find it by itself,
 * as it does the audio source on its own model.
 */
#include "framework/weapons/WeaponAnimationEventHandler.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/SceneObject.h"
#include "engine/data/EventList.h"
#include "engine/data/Resources.h"
#include "framework/character/CameraShake.h"
#include "framework/character/ShakeMapping.h"
#include "tests/support/SceneFixture.h"

#include <gtest/gtest.h>

#include <string>

namespace VeltraFPSRuntime::test {
namespace {

using Target = CameraShake::Shake::Target;

/// A camera with its shake, and a weapon model whose handler uses the game's shake mapping ("Fire",
/// "Explosion", "Hit") and a silent audio source.
class WeaponAnimationEventHandlerTest : public veltra::test::SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        shake = CreateObject("Camera")->AddComponent<CameraShake>();
        mapping = engine::Resources::Load<ShakeMapping>("data/character/ShakeMapping.json");
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs with model
        // and handler still null.
        ASSERT_NE(mapping, nullptr);
        model = CreateObject("Model");
        // Activation comes last, so that the audio source, its playOnAwake flag and the mapping
        // are in place when the model goes live.
        model->SetActive(false);
        source = model->AddComponent<engine::AudioSource>();
        source->playOnAwake = false;
        handler = model->AddComponent<WeaponAnimationEventHandler>();
        handler->SetShakePropertiesMapping(mapping);
        model->SetActive(true);
    }

    /// Calls `operation` on the model object as an animation event of its clips does.
    void Event(const std::string& operation, engine::Value argument) {
        // The call is made of target, method name and argument, so a test going through here also
        // covers reaching the handler's method by its name.
        engine::EventList events;
        events.AddCall({engine::Ref<engine::Object>(model), operation, std::move(argument)});
        events.Invoke();
    }

    CameraShake* shake = nullptr;
    ShakeMapping* mapping = nullptr;
    engine::SceneObject* model = nullptr;
    engine::AudioSource* source = nullptr;
    WeaponAnimationEventHandler* handler = nullptr;
};

TEST_F(WeaponAnimationEventHandlerTest, NamedShakesReachTheCameraAndUnknownNamesAreIgnored) {
    ASSERT_EQ(handler->GetShakeCamera(), shake) << "the camera shake is taken on creation";
    ASSERT_EQ(handler->GetAudioSource(), source);

    handler->AddShakeProperty("Fire");
    ASSERT_EQ(shake->GetShakes().size(), 1u);
    EXPECT_EQ(shake->GetShakes()[0].GetTarget(), Target::Both);
    EXPECT_FLOAT_EQ(shake->GetShakes()[0].GetRotationSettings().GetAmplitude(), 1.2f);
    EXPECT_GT(shake->GetShakes()[0].GetRotationTimeRemaining(), 0.0f) << "added as a running shake";

    Event("AddShakeProperty", engine::Value("Hit"));
    // No time passes in this test, so the "Fire" shake is still in the list and "Hit" lands at
    // index 1.
    ASSERT_EQ(shake->GetShakes().size(), 2u);
    EXPECT_EQ(shake->GetShakes()[1].GetTarget(), Target::Rotation);

    handler->AddShakeProperty("Footstep");
    handler->AddShakeProperty("");
    EXPECT_EQ(shake->GetShakes().size(), 2u) << "names the mapping lacks add nothing";

    handler->SetShakePropertiesMapping(nullptr);
    handler->AddShakeProperty("Fire");
    EXPECT_EQ(shake->GetShakes().size(), 2u) << "without a mapping nothing is added";
}

TEST_F(WeaponAnimationEventHandlerTest, SoundEventsPlayOnceOnTheSource) {
    auto* clip = engine::Resources::Load<engine::AudioClip>("sounds/weapons/mag_out.wav");
    ASSERT_NE(clip, nullptr);
    handler->PlaySound(nullptr);
    EXPECT_FALSE(source->IsPlaying()) << "no clip, no sound";

    // The event carries the clip's instance ID and not a pointer, so this also covers turning the
    // ID back into the clip.
    Event("PlaySound", engine::Value(clip->GetInstanceId()));
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_EQ(source->clip.Get(), nullptr) << "a one-shot: the source's own clip is left alone";
    RunSeconds(clip->Length() + 0.1f);
    EXPECT_FALSE(source->IsPlaying()) << "played once";
}

TEST_F(WeaponAnimationEventHandlerTest, AShakeAfterTheCameraWentAwayFindsTheCurrentOne) {
    // The fixture's shake pointer must not be used after this. The handler isn't told about the
    // new camera either: it has to notice on the next AddShakeProperty that the shake it knew is
    // gone and look for another.
    engine::Destroy(&shake->GetSceneObject());
    Step();
    auto* replacement = CreateObject("NewCamera")->AddComponent<CameraShake>();
    handler->AddShakeProperty("Explosion");
    EXPECT_EQ(handler->GetShakeCamera(), replacement);
    EXPECT_EQ(replacement->GetShakes().size(), 1u);
}

} // namespace
} // namespace VeltraFPSRuntime::test
