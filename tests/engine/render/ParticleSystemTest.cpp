/*
 * Drives particle systems, decal fading and the fog formula through their public members and
 * compares the results with numbers worked out by hand. The particle tests build a system through
 * one helper, then either let engine frames advance it or emit and simulate by hand when one exact
 * step matters. The decal test uses the same frame clock, while the fog test is plain arithmetic
 * on a settings object and needs no scene.
 */
#include "engine/render/ParticleSystem.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/DecalRenderer.h"
#include "engine/render/RenderSettings.h"
#include "tests/engine/render/RenderTestSupport.h"

#include <gtest/gtest.h>

namespace veltra::test {
namespace {

using engine::ParticleSystem;

class ParticleSystemTest : public RenderFixture {
protected:
    /// A system configured before it becomes active, so playOnAwake sees the settings.
    ParticleSystem& Make(const std::function<void(ParticleSystem&)>& configure) {
        engine::SceneObject* object = CreateObject("Effect");
        object->SetActive(false);
        auto* system = object->AddComponent<ParticleSystem>();
        // The seed is set before configure runs, so systems made with equal settings draw the same
        // random values, and a test can still choose another seed.
        system->randomSeed = 7;
        configure(*system);
        object->SetActive(true);
        return *system;
    }
};

TEST_F(ParticleSystemTest, PlaysOnAwakeAndEmitsAtItsRate) {
    ParticleSystem& system = Make([](ParticleSystem& s) {
        s.emissionRate = 30;
        // A lifetime of 10 seconds outlasts the run, so no particle dies and the live count equals
        // the number emitted.
        s.startLifetime = {10, 10};
    });
    EXPECT_TRUE(system.IsPlaying());
    RunSeconds(1.0f);
    // 30 per second for one second (frame-length rounding aside).
    EXPECT_NEAR(system.GetParticleCount(), 30, 1);
    EXPECT_NEAR(system.GetTime(), 1.0f, 1e-3f);
}

TEST_F(ParticleSystemTest, ANonLoopingSystemStopsEmittingAfterItsDurationAndEndsWhenItsParticlesDie) {
    ParticleSystem& system = Make([](ParticleSystem& s) {
        s.duration = 1.0f;
        s.looping = false;
        s.emissionRate = 20;
        // Emission ends at 1.0 s and each particle lives 0.5 s, so the last one dies near 1.5 s.
        // The checks fall at 0.9, 1.1 and 1.7 s of total time: emitting, draining and finished.
        s.startLifetime = {0.5f, 0.5f};
    });
    RunSeconds(0.9f);
    EXPECT_TRUE(system.IsEmitting());
    RunSeconds(0.2f);
    EXPECT_FALSE(system.IsEmitting());
    EXPECT_TRUE(system.IsPlaying()) << "its last particles are still alive";
    EXPECT_GT(system.GetParticleCount(), 0);
    RunSeconds(0.6f);
    EXPECT_EQ(system.GetParticleCount(), 0);
    EXPECT_FALSE(system.IsPlaying());
    EXPECT_FALSE(system.IsAlive());
}

TEST_F(ParticleSystemTest, LoopingSystemsFireTheirBurstsEveryCycle) {
    ParticleSystem& system = Make([](ParticleSystem& s) {
        s.duration = 1.0f;
        s.emissionRate = 0;
        s.startLifetime = {10, 10};
        // With the rate at zero, bursts are the only source. The total goes 5 at the start, 7
        // after 0.5 s, 12 when the second cycle begins at 1.0 s and 14 at 1.5 s. Each check comes
        // 0.05 s after a burst, so frame rounding cannot put it on the wrong side.
        s.bursts = {{0.0f, 5}, {0.5f, 2}};
    });
    EXPECT_EQ(system.GetParticleCount(), 5) << "a burst at time 0 goes off when play starts";
    RunSeconds(0.55f);
    EXPECT_EQ(system.GetParticleCount(), 7);
    RunSeconds(0.5f);
    EXPECT_EQ(system.GetParticleCount(), 12);
    RunSeconds(0.5f);
    EXPECT_EQ(system.GetParticleCount(), 14);
    EXPECT_TRUE(system.IsPlaying());
}

TEST_F(ParticleSystemTest, StopEndsEmissionAndPlayRestarts) {
    ParticleSystem& system = Make([](ParticleSystem& s) {
        s.emissionRate = 50;
        s.startLifetime = {0.25f, 0.25f};
    });
    RunSeconds(0.5f);
    const int alive = system.GetParticleCount();
    EXPECT_GT(alive, 0);
    // A plain Stop ends emission but lets live particles age out. IsPlaying turns false at once
    // here, unlike a system whose duration runs out, which still counts as playing while its last
    // particles live.
    system.Stop();
    EXPECT_FALSE(system.IsPlaying());
    EXPECT_FALSE(system.IsEmitting());
    EXPECT_TRUE(system.IsAlive());
    RunSeconds(0.3f);
    EXPECT_EQ(system.GetParticleCount(), 0);
    system.Play();
    EXPECT_TRUE(system.IsPlaying());
    EXPECT_FLOAT_EQ(system.GetTime(), 0.0f);
    RunSeconds(0.2f);
    EXPECT_GT(system.GetParticleCount(), 0);
    // The second argument removes live particles at once instead of waiting out their 0.25 s.
    system.Stop(true, true);
    EXPECT_EQ(system.GetParticleCount(), 0);
}

TEST_F(ParticleSystemTest, PlayAndStopReachChildSystems) {
    ParticleSystem& parent = Make([](ParticleSystem& s) { s.playOnAwake = false; });
    engine::SceneObject* child = CreateObject("Sparks");
    child->GetTransform().SetParent(&parent.GetTransform());
    auto* sparks = child->AddComponent<ParticleSystem>();
    // The child starts from a known stopped state, so if it plays later, the parent's Play must
    // have reached it.
    sparks->Stop();
    EXPECT_FALSE(parent.IsPlaying());
    parent.Play();
    EXPECT_TRUE(sparks->IsPlaying());
    parent.Stop();
    EXPECT_FALSE(sparks->IsPlaying());
    // Passing false keeps the call to the parent alone, so the child stays as the parent's Stop
    // left it.
    parent.Play(false);
    EXPECT_TRUE(parent.IsPlaying());
    EXPECT_FALSE(sparks->IsPlaying());
}

TEST_F(ParticleSystemTest, ParticlesMoveFallAndChangeOverTheirLife) {
    ParticleSystem& system = Make([](ParticleSystem& s) {
        s.playOnAwake = false;
        s.simulationSpace = engine::ParticleSimulationSpace::World;
        // Zero radius and angle, with ranges whose two ends are equal, leave nothing to chance:
        // the particle starts at the system's position with a known direction, speed, life and
        // size.
        s.shapeRadius = 0;
        s.shapeAngle = 0;
        s.startSpeed = {2, 2};
        s.startLifetime = {2, 2};
        s.startSize = {1, 1};
        s.sizeOverLifetime = {1, 3};
        s.gravityModifier = 1;
        s.startColor = {1, 1, 1, 1};
        s.colorOverLifetime = {{0, {1, 0, 0, 1}}, {1, {0, 0, 1, 0}}};
    });
    system.GetTransform().SetPosition({1, 5, 0});
    system.Emit(1);
    ASSERT_EQ(system.GetParticleCount(), 1);
    // One second is half of the two-second life, so size from 1 to 3 reads 2 and each changing
    // colour channel reads 0.5. The drop is the full 9.81 because it is a single step that updates
    // velocity before position; smaller steps would add up to less.
    system.Simulate(1.0f);
    const engine::Particle& particle = system.GetParticles().front();
    // Straight along +z at 2 m/s, pulled down by gravity for one step of a second.
    const engine::Vector3 position = system.GetWorldPosition(particle);
    EXPECT_NEAR(position.x, 1, 1e-4f);
    EXPECT_NEAR(position.z, 2, 1e-4f);
    EXPECT_NEAR(position.y, 5 - 9.81f, 1e-3f);
    EXPECT_NEAR(system.GetSize(particle), 2, 1e-4f);
    const engine::Color colour = system.GetColor(particle);
    EXPECT_NEAR(colour.r, 0.5f, 1e-4f);
    EXPECT_NEAR(colour.b, 0.5f, 1e-4f);
    EXPECT_NEAR(colour.a, 0.5f, 1e-4f);
}

TEST_F(ParticleSystemTest, EmissionIsCappedAndSeededRunsRepeat) {
    // Each call builds a separate object, so the returned systems exist side by side and can be
    // compared afterwards.
    auto run = [this](int cap) -> ParticleSystem& {
        ParticleSystem& system = Make([cap](ParticleSystem& s) {
            s.playOnAwake = false;
            s.maxParticles = cap;
            s.startSpeed = {1, 5};
        });
        system.Emit(50);
        system.Simulate(0.5f);
        return system;
    };
    ParticleSystem& capped = run(10);
    EXPECT_EQ(capped.GetParticleCount(), 10);
    ParticleSystem& first = run(100);
    ParticleSystem& second = run(100);
    ASSERT_EQ(first.GetParticleCount(), 50);
    // Start speeds are drawn from 1 to 5, so matching positions depend on both runs drawing the
    // same sequence from the shared seed.
    for (int index = 0; index < 50; ++index) {
        EXPECT_EQ(first.GetParticles()[index].position, second.GetParticles()[index].position);
    }
}

TEST_F(ParticleSystemTest, DisablingStopsAndClearsAndReEnablingPlaysAgain) {
    ParticleSystem& system = Make([](ParticleSystem& s) { s.emissionRate = 100; });
    RunSeconds(0.2f);
    EXPECT_GT(system.GetParticleCount(), 0);
    // Deactivating the object goes further than a plain Stop: its particles vanish too, and
    // activation starts play again without a call to Play.
    system.GetSceneObject().SetActive(false);
    EXPECT_FALSE(system.IsPlaying());
    EXPECT_EQ(system.GetParticleCount(), 0);
    system.GetSceneObject().SetActive(true);
    EXPECT_TRUE(system.IsPlaying());
}

TEST_F(ParticleSystemTest, TimeScaleZeroFreezesTheSimulation) {
    ParticleSystem& system = Make([](ParticleSystem& s) { s.emissionRate = 100; });
    RunSeconds(0.1f);
    const int count = system.GetParticleCount();
    // The time scale is set through a static call, not on the system, so it is put back to 1
    // before the test ends.
    engine::Time::SetTimeScale(0);
    RunSeconds(0.5f);
    EXPECT_EQ(system.GetParticleCount(), count);
    engine::Time::SetTimeScale(1);
}

using DecalTest = RenderFixture;

TEST_F(DecalTest, FadesOverTheEndOfItsLifetimeAndRestartsWhenEnabledAgain) {
    engine::SceneObject* object = CreateObject("Decal");
    auto* decal = object->AddComponent<engine::DecalRenderer>();
    decal->lifetime = 2.0f;
    decal->fadeDuration = 1.0f;
    EXPECT_FLOAT_EQ(decal->GetOpacity(), 1.0f);
    // The fade covers the last second of a two-second life, so at 1.5 s the opacity is (2 - 1.5) /
    // 1 = 0.5.
    RunSeconds(1.5f);
    EXPECT_NEAR(decal->GetOpacity(), 0.5f, 0.02f);
    RunSeconds(0.6f);
    EXPECT_FLOAT_EQ(decal->GetOpacity(), 0.0f);
    object->SetActive(false);
    object->SetActive(true);
    EXPECT_FLOAT_EQ(decal->GetOpacity(), 1.0f);

    // Set only now, because the first expiry had to leave the object in place to be enabled again.
    // The age restarted with that, so the full two seconds must pass once more. The Ref turns
    // false when the object is destroyed, which a raw pointer could not show.
    decal->destroyOnExpire = true;
    const engine::Ref<engine::SceneObject> ref(object);
    RunSeconds(2.1f);
    EXPECT_FALSE(ref);
}

TEST(FogAmount, FollowsItsMode) {
    engine::EnvironmentSettings settings;
    EXPECT_EQ(settings.FogAmount(100), 0.0f);
    settings.fog = true;
    settings.fogStartDistance = 10;
    settings.fogEndDistance = 30;

    struct Case {
        engine::FogMode mode;
        float distance;
        float expected;
    };

    // Linear fog at 20 gives (20 - 10) / (30 - 10) = 0.5 and is clamped to 0 and 1 outside the
    // range. The exponential rows rely on the default density, which the expected values put at
    // 0.01: 100 gives an exponent of 1, and 50 squared gives 0.5 * 0.5 = 0.25.
    const Case cases[] = {
        {engine::FogMode::Linear, 5, 0.0f},
        {engine::FogMode::Linear, 20, 0.5f},
        {engine::FogMode::Linear, 40, 1.0f},
        {engine::FogMode::Exponential, 100, 1.0f - std::exp(-1.0f)},
        {engine::FogMode::ExponentialSquared, 100, 1.0f - std::exp(-1.0f)},
        {engine::FogMode::ExponentialSquared, 50, 1.0f - std::exp(-0.25f)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.distance);
        settings.fogMode = c.mode;
        EXPECT_NEAR(settings.FogAmount(c.distance), c.expected, 1e-5f);
    }
}

} // namespace
} // namespace veltra::test
