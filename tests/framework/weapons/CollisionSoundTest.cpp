/*
 * Tests three sound components: a collision sound that picks a clip by impact speed, a bullet
 * shell that clinks from a squared speed upward, and an audio event that plays a clip on request.
 * Where the exact speed matters, a hand-made collision goes straight to a probe subclass; one test
 * drops real bodies and lets physics report the landing. Objects with an audio source are built
 * inactive, given their components and settings, and then activated, so that nothing starts half
 * configured. The outcome is read from the source's playing state, clip and play time.
 */
#include "framework/weapons/CollisionSound.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/data/EventList.h"
#include "engine/data/Reflection.h"
#include "engine/data/Resources.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "framework/weapons/AudioEvent.h"
#include "framework/weapons/BulletShell.h"
#include "tests/support/SceneFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace VeltraFPSRuntime::test {
namespace {

using engine::Vector3;

/// Lets a test deliver a collision by hand, at an exact impact speed.
class ProbeCollisionSound final : public CollisionSound {
public:
    using CollisionSound::OnCollisionEnter;
};

// The using declaration makes the inherited handler public, so a shell can be struck without a
// physics step.
class ProbeShell final : public BulletShell {
public:
    using BulletShell::OnCollisionEnter;
};

// Fills in the relative velocity alone and leaves the rest of the collision at its defaults. The
// impact speed is the length of this vector, so a handler tested this way must not depend on
// contacts or colliders.
engine::Collision Impact(const Vector3& relativeVelocity) {
    engine::Collision collision;
    collision.relativeVelocity = relativeVelocity;
    return collision;
}

class CollisionSoundTest : public veltra::test::SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        // The probes are types of their own, so they are registered with their real bases before a
        // test adds them as components.
        engine::TypeBuilder<ProbeCollisionSound>("ProbeCollisionSound").Base<CollisionSound>();
        engine::TypeBuilder<ProbeShell>("ProbeShell").Base<BulletShell>();
        soft = engine::Resources::Load<engine::AudioClip>("sounds/impacts/wood.wav");
        medium = engine::Resources::Load<engine::AudioClip>("sounds/impacts/metal.wav");
        hard = engine::Resources::Load<engine::AudioClip>("sounds/impacts/concrete.wav");
        // A missing clip would be null, which the tests below also use to mean "no sound". A fatal
        // failure in SetUp keeps the test body from running with such a clip.
        ASSERT_NE(soft, nullptr);
        ASSERT_NE(medium, nullptr);
        ASSERT_NE(hard, nullptr);
    }

    /// A silent audio source (nothing plays on enable) on a new object.
    engine::SceneObject* WithSource(const std::string& name) {
        engine::SceneObject* object = CreateObject(name);
        // Inactive before the source is added, so enabling waits until the test has added and
        // configured the remaining components and calls SetActive(true).
        object->SetActive(false);
        object->AddComponent<engine::AudioSource>()->playOnAwake = false;
        return object;
    }

    engine::AudioClip* soft = nullptr;
    engine::AudioClip* medium = nullptr;
    engine::AudioClip* hard = nullptr;
};

TEST_F(CollisionSoundTest, TheLastEntryBelowTheImpactSpeedIsChosen) {
    auto* sound = CreateObject("Crate")->AddComponent<CollisionSound>();

    struct Case {
        const char* name;
        std::vector<CollisionSound::KickSound> kicks;
        float speed;
        engine::AudioClip* expected;
    };

    // Entries are compared in list order and a later match replaces an earlier one. At speed 4,
    // the thresholds 1 and 3 are passed and 6 is not, so medium is chosen. The same three entries
    // reversed give soft at speed 7, because soft is then the last match.
    const std::vector<CollisionSound::KickSound> ascending{{soft, 1.0f}, {medium, 3.0f}, {hard, 6.0f}};
    const Case cases[] = {
        {"between the second and third thresholds", ascending, 4.0f, medium},
        {"below every threshold", ascending, 0.5f, nullptr},
        {"exactly on a threshold does not count", ascending, 1.0f, nullptr},
        {"just above the first", ascending, 1.01f, soft},
        {"above every threshold", ascending, 7.0f, hard},
        {"out of order: the last match in the list wins",
         {{hard, 6.0f}, {medium, 3.0f}, {soft, 1.0f}},
         7.0f,
         soft},
        {"no entries", {}, 10.0f, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Replaces the whole list, so one component can serve all cases without entries left over
        // from the case before.
        sound->SetKickSounds(c.kicks);
        EXPECT_EQ(sound->GetKickSound(c.speed), c.expected);
    }
}

TEST_F(CollisionSoundTest, ACollisionPlaysOnlyAboveTheLowestThresholdAndOnlyWhileEnabled) {
    engine::SceneObject* crate = WithSource("Crate");
    auto* sound = crate->AddComponent<ProbeCollisionSound>();
    sound->SetKickSounds({{soft, 1.0f}, {medium, 3.0f}});
    crate->SetActive(true);
    auto* source = crate->GetComponent<engine::AudioSource>();
    ASSERT_EQ(sound->GetAudioSource(), source);

    // The length is sqrt(0.36 + 0.64) = 1, exactly the lowest threshold, and the comparison is
    // strict.
    sound->OnCollisionEnter(Impact({0.0f, -0.6f, 0.8f}));
    EXPECT_FALSE(source->IsPlaying()) << "1 m/s is not above the lowest threshold";

    // The next impact, at 4 m/s, would pass both thresholds, so the disabled state is the one
    // thing that can keep the source silent. The same impact is repeated after enabling to show
    // that.
    sound->SetEnabled(false);
    sound->OnCollisionEnter(Impact({0.0f, -4.0f, 0.0f}));
    EXPECT_FALSE(source->IsPlaying()) << "a disabled component stays silent";

    sound->SetEnabled(true);
    sound->OnCollisionEnter(Impact({0.0f, -4.0f, 0.0f}));
    EXPECT_TRUE(source->IsPlaying());
}

TEST_F(CollisionSoundTest, ABodyDroppedOnTheFloorKnocks) {
    engine::SceneObject* floor = CreateObject("Floor");
    // The box is 1 m high and centred at -0.5, which puts the top of the floor at y = 0.
    floor->GetTransform().SetPosition({0.0f, -0.5f, 0.0f});
    floor->AddComponent<engine::BoxCollider>()->SetSize({10.0f, 1.0f, 10.0f});

    const auto drop = [this](float x, std::vector<CollisionSound::KickSound> kicks) {
        engine::SceneObject* ball = WithSource("Ball");
        // The centre starts at 2 m and the radius is 0.2 m, so the lowest point has 1.8 m to fall.
        ball->GetTransform().SetPosition({x, 2.0f, 0.0f});
        ball->AddComponent<engine::SphereCollider>()->SetRadius(0.2f);
        ball->AddComponent<engine::Rigidbody>();
        ball->AddComponent<CollisionSound>()->SetKickSounds(std::move(kicks));
        ball->SetActive(true);
        return ball->GetComponent<engine::AudioSource>();
    };
    // Falling 1.8 m lands at about 6 m/s.
    engine::AudioSource* knocking = drop(0.0f, {{soft, 2.0f}, {hard, 50.0f}});
    // Dropped 3 m to the side, so the two balls cannot touch and knock against each other.
    engine::AudioSource* silent = drop(3.0f, {{hard, 50.0f}});
    // The fall takes about sqrt(2 * 1.8 / 9.81) = 0.6 s, or some 36 frames of 1/60 s. Twenty
    // frames end well before the landing, and the 40 that follow include it.
    Step(20);
    EXPECT_FALSE(knocking->IsPlaying()) << "still falling";
    bool knocked = false;
    bool silentPlayed = false;
    // Looks after every frame and remembers a hit, because a short clip could be over by the end
    // of the loop.
    for (int frame = 0; frame < 40; ++frame) {
        Step(1);
        knocked = knocked || knocking->IsPlaying();
        silentPlayed = silentPlayed || silent->IsPlaying();
    }
    EXPECT_TRUE(knocked) << "the landing plays the soft knock";
    EXPECT_FALSE(silentPlayed) << "the landing is far below 50 m/s";
}

TEST_F(CollisionSoundTest, AShellClinksFromTheSquaredSpeedThresholdUp) {
    struct Case {
        const char* name;
        Vector3 relativeVelocity;
        bool clinks;
    };

    // The shell compares the squared length with 2 and, unlike the kick sounds, accepts equality:
    // (1, -1, 0) gives 1 + 1 = 2 and clinks.
    const Case cases[] = {
        {"1.5 m/s: 2.25 reaches 2", {0.0f, -1.5f, 0.0f}, true},
        {"1.4 m/s: 1.96 stays below 2", {0.0f, -1.4f, 0.0f}, false},
        {"exactly on the threshold", {1.0f, -1.0f, 0.0f}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new object per case, so a clip still playing from an earlier case cannot count for a
        // later one.
        engine::SceneObject* object = WithSource("Shell");
        auto* shell = object->AddComponent<ProbeShell>();
        shell->SetSound(soft);
        object->SetActive(true);
        shell->OnCollisionEnter(Impact(c.relativeVelocity));
        EXPECT_EQ(object->GetComponent<engine::AudioSource>()->IsPlaying(), c.clinks);
    }
}

TEST_F(CollisionSoundTest, AnAudioEventMakesTheClipTheSourcesOwnAndRestartsIt) {
    engine::SceneObject* object = WithSource("Door");
    auto* audio = object->AddComponent<AudioEvent>();
    object->SetActive(true);
    Step(1);
    auto* source = object->GetComponent<engine::AudioSource>();
    ASSERT_EQ(audio->GetAudioSource(), source);

    audio->PlaySound(hard);
    EXPECT_EQ(source->clip.Get(), hard);
    EXPECT_TRUE(source->IsPlaying());
    // Lets the first clip advance, since a restart can be told from a continued playback only when
    // the earlier play time is above zero.
    RunSeconds(0.1f);
    const float played = source->GetTime();
    ASSERT_GT(played, 0.0f);

    // Through the registered operation, as animation events and designer event lists call it.
    engine::EventList events;
    // The operation is found by its name and the clip travels as an instance id, which has to be
    // resolved back to the clip before it is played.
    events.AddCall({engine::Ref<engine::Object>(audio), "PlaySound", engine::Value(soft->GetInstanceId())});
    events.Invoke();
    EXPECT_EQ(source->clip.Get(), soft);
    EXPECT_LT(source->GetTime(), played) << "the new clip starts from the beginning";
    EXPECT_TRUE(source->IsPlaying());

    audio->PlaySound(nullptr);
    EXPECT_EQ(source->clip.Get(), soft) << "no clip changes nothing";
}

} // namespace
} // namespace VeltraFPSRuntime::test
