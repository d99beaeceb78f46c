/*
 * Runs the player's health component inside a stepped scene and checks what a death, a landing, a
 * wake-up and a copy do to the controller and the cameras. Most tests go through SpawnWithHealth,
 * which attaches the health while the player is being built and gives it one switcher for dying
 * and a mirrored one for waking. They then deal damage directly or let physics produce it, advance
 * frames, and read health, active flags and position. Landing damage needs its velocity bands set
 * before the player reaches the floor. The last two tests build their objects by hand, without a
 * player.
 */
#include "framework/health/FPHealth.h"

#include "engine/core/Log.h"
#include "engine/data/Instantiate.h"
#include "framework/health/StandardCameraSwitcher.h"
#include "tests/framework/character/PlayerFixture.h"
#include "tests/framework/health/HealthRecorder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace VeltraFPSRuntime::test {
namespace {

using ::testing::ElementsAre;

/// The player as its prefab builds it, with an FPHealth beside the controller, a death camera (inactive)
/// and switchers between it and the first-person camera.
class FPHealthTest : public PlayerFixture {
protected:
    // The friendly-kill hook is static and so outlives a test. One test installs a lambda that
    // holds a reference to a local counter, and a later death calling it would write to a dead
    // stack variable, so it is emptied here.
    void TearDown() override {
        FPHealth::SetFriendlyKillHook({});
        PlayerFixture::TearDown();
    }

    // Builds the player with its health and returns that health. The setup lambda fills the local
    // pointer by reference, so it has to run before SpawnPlayer returns. Regeneration is switched
    // off so that the exact health values expected after several seconds of simulation hold.
    FPHealth* SpawnWithHealth(engine::Vector3 position = {0.0f, 0.0f, 0.0f}) {
        deathCamera = CreateObject("DeathCamera");
        deathCamera->SetActive(false);
        FPHealth* added = nullptr;
        SpawnPlayer(position, [this, &added](FPCController& controller) {
            added = controller.GetSceneObject().AddComponent<FPHealth>();
            added->UseRegeneration(false);
            auto onDead = std::make_unique<StandardCameraSwitcher>();
            onDead->SetEnableCamera(&deathCamera->GetTransform());
            onDead->SetDisableCamera(camera);
            added->SetOnDeadCameraSwitcher(std::move(onDead));
            auto onWakeUp = std::make_unique<StandardCameraSwitcher>();
            onWakeUp->SetEnableCamera(camera);
            onWakeUp->SetDisableCamera(&deathCamera->GetTransform());
            added->SetOnWakeUpCameraSwitcher(std::move(onWakeUp));
        });
        return added;
    }

    engine::SceneObject* deathCamera = nullptr;
};

TEST_F(FPHealthTest, DeathStopsTheControllerAndSwitchesToTheDeathCameraWakeUpUndoesBoth) {
    FPHealth* health = SpawnWithHealth();
    ASSERT_EQ(health->GetController(), player);
    Step();

    // The player starts with 100 health, so this single hit is lethal.
    health->TakeDamage(100);
    EXPECT_FALSE(player->IsEnabled());
    EXPECT_FALSE(mover->IsEnabled());
    EXPECT_FALSE(camera->GetSceneObject().ActiveSelf());
    EXPECT_TRUE(deathCamera->ActiveSelf());

    // Held keys do not move a dead player.
    const engine::Vector3 before = Position();
    // The key stays down through the wake-up below, so the walk at the end needs no new key press.
    Key(engine::KeyCode::W, true);
    RunSeconds(0.5f);
    EXPECT_EQ(Position(), before);

    health->SetHealth(100);
    EXPECT_TRUE(player->IsEnabled());
    EXPECT_TRUE(camera->GetSceneObject().ActiveSelf());
    EXPECT_FALSE(deathCamera->ActiveSelf());
    RunSeconds(0.5f);
    EXPECT_GT(Position().z, before.z + 0.5f) << "alive again, it walks";
}

TEST_F(FPHealthTest, LandingDealsTheBandOfTheDropsLandingSpeed) {
    struct Case {
        const char* name;
        float drop;
        int health;
    };

    // Landing speeds under the controller's gravity (2.5 g): 1 m 7 m/s, 3 m 12 m/s, 6 m 17 m/s, 12 m 24 m/s.
    const Case cases[] = {
        {"a metre is safe", 1.0f, 100},
        {"three metres hurt", 3.0f, 90},
        {"six metres hurt more", 6.0f, 65},
        {"twelve metres kill", 12.0f, 0},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        // The drop also sets the x position, -17, -11, -2 and 16 for the four cases, so each
        // player falls at a spot of its own.
        FPHealth* health = SpawnWithHealth({test.drop * 3.0f - 20.0f, test.drop, 0.0f});
        // Each band is damage, then lowest and highest landing speed. 7 m/s lies under the first
        // band and costs nothing, 12 m/s costs 10, 17 m/s costs 35 and 24 m/s costs 100, which
        // gives the healths in the table.
        health->SetVelocityDamageProperties({VelocityDamage(10, 10.0f, 15.0f),
                                             VelocityDamage(35, 15.0f, 20.0f),
                                             VelocityDamage(100, 20.0f, 40.0f)});
        HealthRecorder recorder(*health);
        // The longest fall, 12 m at 2.5 g, takes about one second, so every case has landed well
        // before this ends.
        RunSeconds(2.5f);
        EXPECT_EQ(health->GetHealth(), test.health);
        // A lethal landing records two entries, the death and the damage, hence the limit of two.
        // In the milder cases a second band would already show in the health above.
        EXPECT_LE(recorder.events.size(), 2u) << "one landing, one band";
        EXPECT_NEAR(Position().y, 0.0f, 0.1f) << "it landed";
    }
}

TEST_F(FPHealthTest, WalkingOnTheFloorDealsNoFallDamageAndAJumpLandsOnce) {
    FPHealth* health = SpawnWithHealth();
    // The band opens at only 0.5 m/s, so even a small vertical speed wrongly taken for a landing
    // while walking would cost 10 health.
    health->SetVelocityDamageProperties({VelocityDamage(10, 0.5f, 40.0f)});
    Step(5);
    Key(engine::KeyCode::W, true);
    RunSeconds(1.0f);
    Key(engine::KeyCode::W, false);
    RunSeconds(0.5f);
    EXPECT_EQ(health->GetHealth(), 100);
    Tap(engine::KeyCode::Space);
    RunSeconds(1.5f);
    // One landing leaves 90; counting the same landing on two frames would leave 80.
    EXPECT_EQ(health->GetHealth(), 90);
}

TEST_F(FPHealthTest, FriendlyKillCallsTheGameLayersHookWhenThereIsOne) {
    FPHealth* health = SpawnWithHealth();
    // No hook is installed yet, so this call has to pass without effect. The counter starts after
    // it.
    health->friendlykill();
    int tallies = 0;
    FPHealth::SetFriendlyKillHook([&tallies] { ++tallies; });
    // Bound to the death in scene data.
    health->GetOnDeathEvent().AddCall({engine::Ref<engine::Object>(health), "friendlykill", {}, false});
    health->TakeDamage(100);
    // The second hit strikes a player already dead. The death event does not run again, so the
    // tally stays at one.
    health->TakeDamage(100);
    EXPECT_EQ(tallies, 1);
}

TEST_F(FPHealthTest, ACopyOfThePlayerSwitchesItsOwnCameras) {
    SpawnWithHealth();
    // Cloning has to redirect references that point inside the player to their counterparts in the
    // copy, or the copy's death would switch off the original's camera.
    engine::SceneObject* copy = engine::Instantiate(player->GetSceneObject());
    auto* copied = copy->GetComponent<FPHealth>();
    ASSERT_NE(copied, nullptr);
    auto* switcher = dynamic_cast<StandardCameraSwitcher*>(copied->GetOnDeadCameraSwitcher());
    ASSERT_NE(switcher, nullptr) << "the switcher keeps its kind";
    ASSERT_NE(switcher->GetDisableCamera(), nullptr);
    EXPECT_NE(switcher->GetDisableCamera(), camera);
    EXPECT_TRUE(switcher->GetDisableCamera()->IsChildOf(copy->GetTransform()));
    EXPECT_EQ(switcher->GetEnableCamera(), &deathCamera->GetTransform()) << "outside the copy: kept";
}

TEST_F(FPHealthTest, WithoutAControllerItWarnsAndStillSwitchesCameras) {
    engine::SceneObject* object = CreateObject("Dummy");
    // Kept inactive while it is put together, so the health looks for its controller only on
    // activation, after the log has been cleared. That makes the single captured warning
    // attributable to it.
    object->SetActive(false);
    engine::SceneObject* view = CreateObject("View");
    auto* health = object->AddComponent<FPHealth>();
    auto onDead = std::make_unique<StandardCameraSwitcher>();
    onDead->SetDisableCamera(&view->GetTransform());
    health->SetOnDeadCameraSwitcher(std::move(onDead));
    engine::Log::ClearCapture();
    object->SetActive(true);
    ASSERT_EQ(engine::Log::Captured().size(), 1u);
    EXPECT_EQ(engine::Log::Captured().front().level, engine::LogLevel::Warning);
    health->TakeDamage(100);
    // The velocity check must also cope with having no controller to read a speed from.
    health->ControllerVelocityDamage();
    EXPECT_FALSE(view->ActiveSelf());
}

TEST_F(FPHealthTest, AStandardSwitcherWithOneObjectOnBothSidesLeavesItActive) {
    engine::SceneObject* view = CreateObject("View");
    StandardCameraSwitcher switcher;
    switcher.SetEnableCamera(&view->GetTransform());
    switcher.SetDisableCamera(&view->GetTransform());
    // The result depends on order: if the disable side were applied last, the shared view would
    // end up inactive.
    switcher.OnSwitch();
    EXPECT_TRUE(view->ActiveSelf());
    StandardCameraSwitcher empty;
    // Passes simply by returning, with neither side set.
    empty.OnSwitch();
}

} // namespace
} // namespace VeltraFPSRuntime::test
