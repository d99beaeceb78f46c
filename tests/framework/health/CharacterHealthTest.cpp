/*
 * Tests a character's health over time: delayed regeneration, damage from speed, the sounds for
 * hits, heartbeat and death, and copying with hit areas. Damage arrives through direct calls,
 * through falls and collisions in a small physics world, or through a child hit area. A counting
 * subclass records which sounds are requested, a recorder lists the raised events, and PlayStarts
 * watches the audio source for sounds that really begin. Tests with exact health totals switch
 * regeneration off or finish before its delay matters.
 */
#include "framework/health/CharacterHealth.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/data/Instantiate.h"
#include "engine/data/Resources.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "framework/health/HealthHitArea.h"
#include "tests/engine/physics/PhysicsTest.h"
#include "tests/framework/health/HealthRecorder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace VeltraFPSRuntime::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

/// Counts the sounds a character health asks for, then plays them as usual.
class CountedCharacterHealth final : public CharacterHealth {
public:
    // The count goes up before the base method runs, so it records the request even when the base
    // has nothing to play through.
    void PlayTakeDamageSound() override {
        ++takeDamageSounds;
        CharacterHealth::PlayTakeDamageSound();
    }

    void PlayVelocityDamageSound() override {
        ++velocitySounds;
        CharacterHealth::PlayVelocityDamageSound();
    }

    void PlayDeathSound() override {
        ++deathSounds;
        CharacterHealth::PlayDeathSound();
    }

    int takeDamageSounds = 0;
    int velocitySounds = 0;
    int deathSounds = 0;
};

engine::AudioClip* PlayerSound(const char* file) {
    engine::AudioClip* clip =
        engine::Resources::Load<engine::AudioClip>(std::string("sounds/player/") + file);
    // A non-fatal check, because fatal gtest assertions cannot be used in a function that returns
    // a value. On a failed load the test goes on with null.
    EXPECT_NE(clip, nullptr) << file;
    return clip;
}

/// Characters in a physics world where each frame is one physics step.
class CharacterHealthTest : public veltra::test::PhysicsTest {
protected:
    /// A character with an audio source (nothing on awake) and its health, created at once.
    CountedCharacterHealth* MakeCharacter(const std::string& name = "Soldier") {
        engine::SceneObject* object = CreateObject(name);
        // A source that played by itself on waking would be mistaken for a sound the health asked
        // for.
        object->AddComponent<engine::AudioSource>()->playOnAwake = false;
        return object->AddComponent<CountedCharacterHealth>();
    }

    // The numbers are the heartbeat's rate of one second and its threshold of 50 health, which the
    // heartbeat test relies on.
    static HealthSoundEffects PlayerSounds() {
        return HealthSoundEffects(PlayerSound("hurt_1.wav"), PlayerSound("land.wav"),
                                  PlayerSound("heartbeat.wav"), 1.0f, 50, PlayerSound("death.wav"));
    }

    /// Frames (within `seconds`) on which the character's source started playing.
    std::vector<float> PlayStarts(CharacterHealth& health, float seconds) {
        engine::AudioSource* source = health.GetComponent<engine::AudioSource>();
        std::vector<float> starts;
        // Taking the state before the first frame means a sound already playing is not counted as
        // a start. Later starts are counted on the change from silent to playing, so two sounds
        // with no silent frame between them would count as one.
        bool playing = source->IsPlaying();
        // Rounds instead of truncating, since a quotient a hair below a whole number would
        // otherwise lose a frame.
        const int frames = static_cast<int>(std::lround(seconds / frameDelta));
        for (int frame = 0; frame < frames; ++frame) {
            Step();
            const bool now = source->IsPlaying();
            if (now && !playing) {
                starts.push_back(engine::Time::TimeSinceStart());
            }
            playing = now;
        }
        return starts;
    }
};

// The properties are the step interval, the amount and the delay. The hit leaves 55, the first 10
// arrive at 3 s and further ones each second after that. At 7 s the sum would be 105 and is held
// at the maximum of 100. Samples sit a tenth of a second around the steps, so a frame of drift
// does not matter.
TEST_F(CharacterHealthTest, RegenerationWaitsItsDelayThenStepsToFullAndEnds) {
    CountedCharacterHealth* health = MakeCharacter();
    health->SetRegenerationProperties(RegenerationProperties(1.0f, 10, 3.0f));
    HealthRecorder recorder(*health);
    health->TakeDamage(45);

    struct Sample {
        float at;
        int health;
    };

    // Seconds after the hit.
    const Sample samples[] = {{2.9f, 55}, {3.1f, 65}, {4.1f, 75}, {5.1f, 85}, {6.1f, 95}, {7.1f, 100}};
    float elapsed = 0.0f;
    for (const Sample& sample : samples) {
        SCOPED_TRACE(sample.at);
        // The sample times count from the hit, so just the remainder since the last sample is run.
        RunSeconds(sample.at - elapsed);
        elapsed = sample.at;
        EXPECT_EQ(health->GetHealth(), sample.health);
    }
    EXPECT_THAT(recorder.events, ElementsAre("damage 45")) << "regeneration raises nothing";

    // The routine has ended: health lowered without a hit stays where it is.
    health->SetHealth(40);
    // Longer than the 3 s delay and several steps, so a routine still running would have raised
    // the value.
    RunSeconds(6.0f);
    EXPECT_EQ(health->GetHealth(), 40);
}

// After 4.5 s two steps have raised 55 to 75. The second hit leaves 70, and the step due half a
// second later must not come: health holds for 2.9 s and reaches 80 after 3.1 s.
TEST_F(CharacterHealthTest, EveryHitRestartsTheDelayAndADeathStopsRegeneration) {
    CountedCharacterHealth* health = MakeCharacter();
    health->SetRegenerationProperties(RegenerationProperties(1.0f, 10, 3.0f));
    health->TakeDamage(45);
    RunSeconds(4.5f);
    ASSERT_EQ(health->GetHealth(), 75);
    health->TakeDamage(5);
    RunSeconds(2.9f);
    EXPECT_EQ(health->GetHealth(), 70);
    RunSeconds(0.2f);
    EXPECT_EQ(health->GetHealth(), 80);

    // Takes exactly the 80 that are left. Ten seconds is well past the delay, so a dead character
    // would show any regeneration.
    health->TakeDamage(80);
    RunSeconds(10.0f);
    EXPECT_EQ(health->GetHealth(), 0);
    EXPECT_FALSE(health->IsAlive());
}

// Each case hits a fresh character for 40 and expects 60 to remain. Four seconds outlast the
// longest delay, so the first case would have gained and the third would have lost health if their
// steps were applied.
TEST_F(CharacterHealthTest, RegenerationSwitchedOffOrWithNothingToAddLeavesHealthAlone) {
    struct Case {
        const char* name;
        bool use;
        RegenerationProperties properties;
    };

    const Case cases[] = {
        {"switched off", false, RegenerationProperties(1.0f, 10, 1.0f)},
        {"the designer default", true, RegenerationProperties::none},
        {"a negative step would drain", true, RegenerationProperties(0.5f, -10, 0.5f)},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        CountedCharacterHealth* health = MakeCharacter();
        health->UseRegeneration(test.use);
        health->SetRegenerationProperties(test.properties);
        health->TakeDamage(40);
        RunSeconds(4.0f);
        EXPECT_EQ(health->GetHealth(), 60);
    }
}

// The bands cover 5 to 10 and 8 to 15 with both ends included. A speed of 9 lies in both and deals
// 10, then 20, as two separate hits with a sound each. The sign is kept, so -9 matches nothing.
TEST_F(CharacterHealthTest, OverlappingVelocityBandsAllApplyInOrderWithTheirSound) {
    struct Case {
        const char* name;
        float velocity;
        std::vector<std::string> damage;
        int sounds;
    };

    const Case cases[] = {
        {"inside both bands", 9.0f, {"damage 10", "damage 20"}, 2},
        {"on the shared end", 10.0f, {"damage 10", "damage 20"}, 2},
        {"only the second", 12.0f, {"damage 20"}, 1},
        {"on the lower end", 5.0f, {"damage 10"}, 1},
        {"above every band", 15.5f, {}, 0},
        {"standing still", 0.0f, {}, 0},
        {"a negative speed", -9.0f, {}, 0},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        CountedCharacterHealth* health = MakeCharacter();
        health->SetVelocityDamageProperties(
            {VelocityDamage(10, 5.0f, 10.0f), VelocityDamage(20, 8.0f, 15.0f)});
        HealthRecorder recorder(*health);
        // Called directly, so the band choice is tested without a collision.
        health->VelocityDamageHandler(test.velocity);
        EXPECT_EQ(recorder.events, test.damage);
        EXPECT_EQ(health->velocitySounds, test.sounds);
    }
}

// The speed of 9 lies inside the band, so an enabled health would have dropped to 90.
TEST_F(CharacterHealthTest, ADisabledHealthTakesNoVelocityDamage) {
    CountedCharacterHealth* health = MakeCharacter();
    health->SetVelocityDamageProperties({VelocityDamage(10, 5.0f, 10.0f)});
    health->SetEnabled(false);
    health->VelocityDamageHandler(9.0f);
    EXPECT_EQ(health->GetHealth(), 100);
}

TEST_F(CharacterHealthTest, FallDamageFromTheLandingSpeedOfAKnownDrop) {
    CreateFloor();

    struct Case {
        const char* name;
        float drop;
        int health;
    };

    // Landing speeds sqrt(2 g h): 1 m gives 4.4 m/s, 5 m gives 9.9 m/s, 12 m gives 15.3 m/s.
    const Case cases[] = {
        {"a step down hurts nothing", 1.0f, 100},
        {"five metres take the first band", 5.0f, 90},
        {"twelve metres take the second", 12.0f, 40},
    };
    std::vector<CountedCharacterHealth*> characters;
    float x = 0.0f;
    for (const Case& test : cases) {
        const float radius = 0.5f;
        // The centre starts one radius above the drop height, so the lowest point of the ball
        // falls exactly that far.
        engine::Rigidbody* body = CreateBall(test.name, {x, test.drop + radius, 0.0f}, radius, 80.0f);
        auto* health = body->GetSceneObject().AddComponent<CountedCharacterHealth>();
        health->UseRegeneration(false);
        // The gap between the bands and the space below 8 give each landing one clear outcome: 4.4
        // m/s misses both, 9.9 takes 10 and 15.3 takes 60.
        health->SetVelocityDamageProperties(
            {VelocityDamage(10, 8.0f, 11.0f), VelocityDamage(60, 13.0f, 30.0f)});
        characters.push_back(health);
        // Four metres apart, balls of half a metre cannot touch and damage each other.
        x += 4.0f;
    }
    // The longest fall, 12 m, takes about 1.6 s, so all three have landed by then.
    RunSeconds(3.0f);
    for (std::size_t index = 0; index < characters.size(); ++index) {
        SCOPED_TRACE(cases[index].name);
        EXPECT_EQ(characters[index]->GetHealth(), cases[index].health);
    }
}

// The character has a collider but no body of its own, so the speed that counts must come from the
// crate.
TEST_F(CharacterHealthTest, ImpactDamageFromTheSpeedOfWhatHitsTheCharacter) {
    engine::SceneObject* soldier = CreateObject("Soldier");
    soldier->AddComponent<engine::BoxCollider>()->SetSize({1.0f, 2.0f, 1.0f});
    auto* health = soldier->AddComponent<CountedCharacterHealth>();
    health->UseRegeneration(false);
    health->SetVelocityDamageProperties({VelocityDamage(25, 10.0f, 14.0f)});
    // Without gravity the crate flies level and keeps its 12 m/s, inside the band of 10 to 14. It
    // has 5.2 m to go between the surfaces and arrives after about 0.43 s.
    engine::Physics::SetGravity(engine::Vectors::Zero);
    engine::Rigidbody* crate = CreateBall("Crate", {-6.0f, 0.0f, 0.0f}, 0.3f, 20.0f);
    crate->SetVelocity({12.0f, 0.0f, 0.0f});
    RunSeconds(1.0f);
    EXPECT_EQ(health->GetHealth(), 75);
    EXPECT_EQ(health->velocitySounds, 1);
}

TEST_F(CharacterHealthTest, HurtSoundsWhileAliveAndTheDeathSoundOnceOnTheKill) {
    CountedCharacterHealth* health = MakeCharacter();
    health->SetHealthSoundEffects(PlayerSounds());
    health->TakeDamage(30);
    EXPECT_EQ(health->takeDamageSounds, 1);
    EXPECT_TRUE(health->GetComponent<engine::AudioSource>()->IsPlaying());
    // 70 health is left, so this hit kills and asks for the death sound in place of the hurt
    // sound. The next one meets a dead character and asks for neither.
    health->TakeDamage(90);
    health->TakeDamage(10);
    EXPECT_EQ(health->takeDamageSounds, 1) << "the killing hit and hits on the dead are silent";
    EXPECT_EQ(health->deathSounds, 1);
}

TEST_F(CharacterHealthTest, TheHeartbeatSoundsAtMostOnceASecondAtOrBelowItsThreshold) {
    CountedCharacterHealth* health = MakeCharacter();
    health->SetHealthSoundEffects(PlayerSounds());
    health->UseRegeneration(false);
    // Exactly the threshold, which still counts as low. Setting the value directly avoids a hurt
    // sound on the same source.
    health->SetHealth(50);
    // The beat is checked once per frame, so a gap is never shorter than a second but may run a
    // frame or so over. Five seconds therefore hold four or five beats.
    const std::vector<float> starts = PlayStarts(*health, 5.0f);
    EXPECT_GE(starts.size(), 4u);
    EXPECT_LE(starts.size(), 5u);
    for (std::size_t index = 1; index < starts.size(); ++index) {
        EXPECT_GE(starts[index] - starts[index - 1], 1.0f - 1e-3f);
        EXPECT_LT(starts[index] - starts[index - 1], 1.0f + 2.0f * frameDelta);
    }

    health->SetHealth(51);
    // Gives the last heartbeat time to finish before the source is watched for new starts.
    RunSeconds(1.0f);
    EXPECT_THAT(PlayStarts(*health, 3.0f), IsEmpty()) << "above the threshold";

    health->TakeDamage(100);
    // Likewise lets the death sound run before the silence is checked.
    RunSeconds(2.0f);
    EXPECT_THAT(PlayStarts(*health, 3.0f), IsEmpty()) << "dead";
}

TEST_F(CharacterHealthTest, WithoutASourceItPlaysNothingAndSaysSoOnce) {
    engine::SceneObject* object = CreateObject("Mute");
    // Kept inactive until the sounds are set and the log is cleared, so the one warning captured
    // is the one raised on activation.
    object->SetActive(false);
    auto* health = object->AddComponent<CountedCharacterHealth>();
    health->SetHealthSoundEffects(PlayerSounds());
    engine::Log::ClearCapture();
    object->SetActive(true);
    ASSERT_EQ(engine::Log::Captured().size(), 1u);
    EXPECT_EQ(engine::Log::Captured().front().level, engine::LogLevel::Warning);
    health->TakeDamage(100);
    // The death sound is still requested without a source. It just plays nothing, and adds no
    // second warning.
    EXPECT_EQ(health->deathSounds, 1);
    EXPECT_EQ(engine::Log::Captured().size(), 1u);
}

TEST_F(CharacterHealthTest, ACopyCarriesTheDesignerSettingsAndBindsItsOwnHitAreas) {
    engine::SceneObject* soldier = CreateObject("Soldier");
    soldier->SetActive(false);
    engine::SceneObject* head = CreateObject("Head");
    head->GetTransform().SetParent(&soldier->GetTransform());
    // No protection means the full damage reaches the health, so the 40 dealt below takes off
    // exactly 40.
    head->AddComponent<HealthHitArea>()->SetProtection(0);
    auto* health = soldier->AddComponent<CharacterHealth>();
    // Raising the maximum leaves the current health at 100, which is why the copy ends at 60 and
    // not at 110.
    health->SetMaxHealth(150);
    health->SetMinHealth(5);
    health->SetWakeUpDelay(1.5f);
    health->SetVelocityDamageProperties({VelocityDamage(10, 5.0f, 10.0f), VelocityDamage(20, 8.0f, 15.0f)});
    health->SetRegenerationProperties(RegenerationProperties(1.0f, 10, 3.0f));
    health->SetHealthSoundEffects(PlayerSounds());
    health->UseRegeneration(false);

    engine::SceneObject* copy = engine::Instantiate(*soldier);
    // The original was inactive, and its copy is switched on here before the checks.
    copy->SetActive(true);
    auto* copied = copy->GetComponent<CharacterHealth>();
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->GetMaxHealth(), 150);
    EXPECT_EQ(copied->GetMinHealth(), 5);
    EXPECT_FLOAT_EQ(copied->GetWakeUpDelay(), 1.5f);
    EXPECT_EQ(copied->GetVelocityDamageProperties(), health->GetVelocityDamageProperties());
    EXPECT_EQ(copied->GetRegenerationProperties(), health->GetRegenerationProperties());
    EXPECT_EQ(copied->GetHealthSoundEffects(), health->GetHealthSoundEffects());
    EXPECT_FALSE(copied->UseRegeneration());

    auto* copiedHead = copy->GetTransform().Find("Head")->GetSceneObject().GetComponent<HealthHitArea>();
    ASSERT_NE(copiedHead, nullptr);
    // The copied head must point at the copy's health. Were it still bound to the original, the
    // hit below would hurt the wrong soldier.
    EXPECT_EQ(copiedHead->GetRootHealthComponent(), copied);
    copiedHead->TakeDamage(40);
    EXPECT_EQ(copied->GetHealth(), 60);
    EXPECT_EQ(health->GetHealth(), 100);
}

TEST_F(CharacterHealthTest, ValueRecordsCompareAndHashByEveryField) {
    const RegenerationProperties regeneration(1.0f, 10, 3.0f);
    EXPECT_EQ(regeneration, RegenerationProperties(1.0f, 10, 3.0f));
    EXPECT_NE(regeneration, RegenerationProperties(1.0f, 10, 2.0f));
    EXPECT_EQ(std::hash<RegenerationProperties>{}(regeneration),
              std::hash<RegenerationProperties>{}(RegenerationProperties(1.0f, 10, 3.0f)));
    // The same numbers in swapped places must hash differently, so the hash has to take each
    // field's position into account. The velocity band below is checked the same way.
    EXPECT_NE(std::hash<RegenerationProperties>{}(regeneration),
              std::hash<RegenerationProperties>{}(RegenerationProperties(10.0f, 1, 3.0f)));
    EXPECT_EQ(RegenerationProperties::none, RegenerationProperties());

    const VelocityDamage band(10, 5.0f, 10.0f);
    EXPECT_EQ(band, VelocityDamage(10, 5.0f, 10.0f));
    EXPECT_NE(band, VelocityDamage(10, 5.0f, 11.0f));
    EXPECT_NE(std::hash<VelocityDamage>{}(band),
              std::hash<VelocityDamage>{}(VelocityDamage(5, 10.0f, 10.0f)));

    HealthSoundEffects sounds = HealthSoundEffects::Empty;
    EXPECT_EQ(sounds.GetHeartbeatRate(), 1.0f);
    EXPECT_EQ(sounds.GetHeartbeatStartFrom(), 50);
    // The shared empty value carries a rate of 1 and a threshold of 50, and it is not equal to a
    // default-constructed one. For regeneration the two are equal.
    EXPECT_NE(sounds, HealthSoundEffects());
    // Changes a copy, so the shared empty value stays as it was and the two now differ in one
    // field.
    sounds.SetDeathSound(PlayerSound("death.wav"));
    EXPECT_NE(sounds, HealthSoundEffects::Empty);
    EXPECT_NE(std::hash<HealthSoundEffects>{}(sounds),
              std::hash<HealthSoundEffects>{}(HealthSoundEffects::Empty));
}

} // namespace
} // namespace VeltraFPSRuntime::test
