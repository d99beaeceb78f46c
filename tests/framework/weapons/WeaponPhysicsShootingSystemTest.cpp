/*
 * Fires physical projectiles from a launcher at a wall and checks their launch, their damage and
 * their return to the pool. The fixture links the chain: the item holds damage and impulse, the
 * template bullet points to the item, the launcher copies the template, and a callback stores each
 * launched copy in a list. Fire only launches, so a test must run frames before it can read health
 * or pool state. Health starts at 100 and each direct hit takes 25, which gives the expected
 * values 75, 50 and 25.
 */
#include "framework/weapons/WeaponPhysicsShootingSystem.h"

#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "framework/health/ObjectHealth.h"
#include "framework/weapons/BulletItem.h"
#include "framework/weapons/PhysicsRocket.h"
#include "framework/weapons/WeaponDefaultReloadSystem.h"
#include "tests/support/SceneFixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace VeltraFPSRuntime::test {
namespace {

/// Lets the test fire one shot directly.
class Launcher final : public WeaponPhysicsShootingSystem {
public:
    void Fire() { FireProcessing(); }
};

class WeaponPhysicsShootingSystemTest : public veltra::test::SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        item.SetDamage(25);
        item.SetImpulse(20.0f);
        engine::SceneObject* root =
            engine::SceneObject::Create("Bullet", &engine::SceneManager::TemplateScene());
        root->AddComponent<engine::BoxCollider>()->SetSize({0.1f, 0.1f, 0.1f});
        // Without gravity the projectile keeps to the z axis and meets the wall at its centre.
        root->AddComponent<engine::Rigidbody>()->SetUseGravity(false);
        bulletTemplate = root->AddComponent<PhysicsBullet>();
        bulletTemplate->SetShellItem(&item);
        // Five seconds is far longer than the flight to the wall, so a bullet that is inactive
        // after one second was returned by its hit and not by its lifetime.
        bulletTemplate->SetDelayedTime(5.0f);

        weapon = CreateObject("Launcher");
        // The weapon is inactive while it is put together, so the launcher first becomes active
        // with its reload system and bullet in place.
        weapon->SetActive(false);
        weapon->AddComponent<WeaponDefaultReloadSystem>();
        launcher = weapon->AddComponent<Launcher>();
        launcher->SetBullet(bulletTemplate);
        weapon->SetActive(true);
        launcher->OnFireBulletCallback.Add([this](PhysicsBullet* launched) { fired.push_back(launched); });

        wall = CreateObject("Wall");
        wall->GetTransform().SetPosition({0.0f, 0.0f, 5.0f});
        // The box is 0.5 deep and centred at z 5, so its near face is at 4.75.
        wall->AddComponent<engine::BoxCollider>()->SetSize({4.0f, 4.0f, 0.5f});
        health = wall->AddComponent<ObjectHealth>();
        Step();
    }

    // The templates hold a pointer to this item, so a change made inside a test, such as the
    // number of balls, applies to the next shot.
    BulletItem item;
    PhysicsBullet* bulletTemplate = nullptr;
    engine::SceneObject* weapon = nullptr;
    Launcher* launcher = nullptr;
    engine::SceneObject* wall = nullptr;
    ObjectHealth* health = nullptr;
    // Launched copies in firing order. The same pointer can appear twice, because the pool hands a
    // returned bullet out again.
    std::vector<PhysicsBullet*> fired;
};

TEST_F(WeaponPhysicsShootingSystemTest, BulletDamagesWhatItHitsAndReturnsToThePool) {
    launcher->Fire();
    ASSERT_EQ(fired.size(), 1u);
    PhysicsBullet* bullet = fired[0];
    ASSERT_NE(bullet, bulletTemplate);
    EXPECT_TRUE(bullet->GetSceneObject().ActiveSelf());
    // No frame has run since the shot, so this reads the launch velocity itself.
    EXPECT_NEAR(bullet->GetShellRigidbody()->GetVelocity().z, 20.5f, 1e-3f);
    int healthHits = 0;
    // The callback is added to the launched copy and stays there when the pool reuses it. The
    // count is therefore read before the second shot, which would raise it again.
    bullet->OnHealthHitCallback.Add([&healthHits](engine::Transform*) { ++healthHits; });

    RunSeconds(1.0f);
    EXPECT_EQ(health->GetHealth(), 75);
    EXPECT_EQ(healthHits, 1);
    EXPECT_FALSE(bullet->GetSceneObject().ActiveSelf()) << "back in the pool at its first hit";

    launcher->Fire();
    ASSERT_EQ(fired.size(), 2u);
    EXPECT_EQ(fired[1], bullet) << "the pooled copy is reused";
    EXPECT_TRUE(bullet->GetSceneObject().ActiveSelf());
    RunSeconds(1.0f);
    EXPECT_EQ(health->GetHealth(), 50);
    EXPECT_FALSE(bullet->GetSceneObject().ActiveSelf());
}

TEST_F(WeaponPhysicsShootingSystemTest, EveryBallLaunchesItsOwnCopy) {
    // Pellets leave from one point; like a designer's projectile layer, they do not collide with each other.
    bulletTemplate->GetSceneObject().SetLayer(8);
    // Ignoring the pair 8 and 8 only stops bullets from meeting each other; they still strike the
    // wall.
    engine::Physics::IgnoreLayerCollision(8, 8);
    item.SetBallsNumber(3);
    launcher->Fire();
    ASSERT_EQ(fired.size(), 3u);
    EXPECT_NE(fired[0], fired[1]);
    EXPECT_NE(fired[1], fired[2]);
    RunSeconds(1.0f);
    // Three balls of 25 each reach the wall: 100 - 75 = 25.
    EXPECT_EQ(health->GetHealth(), 25);
}

TEST_F(WeaponPhysicsShootingSystemTest, FiresNothingWithoutATemplateOrItem) {
    // The missing item is tried first, while the template is still set; then the template is
    // removed too. Neither shot may reach the launch callback.
    bulletTemplate->SetShellItem(nullptr);
    launcher->Fire();
    launcher->SetBullet(nullptr);
    launcher->Fire();
    EXPECT_TRUE(fired.empty());
}

TEST_F(WeaponPhysicsShootingSystemTest, UnspentBulletReturnsAfterItsLifetime) {
    // With the wall out of the way nothing ends the flight early, so only the 5 s lifetime can
    // return the bullet: it is still out at 4.5 s and back at 5.5 s.
    wall->SetActive(false);
    Step();
    launcher->Fire();
    ASSERT_EQ(fired.size(), 1u);
    RunSeconds(4.5f);
    EXPECT_TRUE(fired[0]->GetSceneObject().ActiveSelf());
    RunSeconds(1.0f);
    EXPECT_FALSE(fired[0]->GetSceneObject().ActiveSelf());
}

TEST_F(WeaponPhysicsShootingSystemTest, RocketHurtsEverythingAroundThenWaitsForItsLifetime) {
    engine::SceneObject* root = engine::SceneObject::Create("Rocket", &engine::SceneManager::TemplateScene());
    root->AddComponent<engine::BoxCollider>()->SetSize({0.1f, 0.1f, 0.1f});
    root->AddComponent<engine::Rigidbody>()->SetUseGravity(false);
    auto* rocketTemplate = root->AddComponent<PhysicsRocket>();
    rocketTemplate->SetShellItem(&item);
    rocketTemplate->SetDelayedTime(3.0f);
    // The blast damage of 5 differs from the direct damage of 25, so the health left on an object
    // shows which of the two it took.
    rocketTemplate->SetOverlapDamage(5);
    launcher->SetBullet(rocketTemplate);

    std::vector<ObjectHealth*> crates;
    // The crates stand beside the flight path, their inner sides 1.25 from the axis, so the rocket
    // passes between them and only its blast can reach them.
    for (float x : {-1.5f, 1.5f}) {
        engine::SceneObject* crate = CreateObject("Crate");
        crate->GetTransform().SetPosition({x, 0.0f, 4.0f});
        crate->AddComponent<engine::BoxCollider>()->SetSize({0.5f, 0.5f, 0.5f});
        crates.push_back(crate->AddComponent<ObjectHealth>());
    }
    engine::SceneObject* far = CreateObject("FarCrate");
    // Far behind the wall, this crate shows that the blast has a limited reach.
    far->GetTransform().SetPosition({0.0f, 0.0f, 20.0f});
    far->AddComponent<engine::BoxCollider>()->SetSize({0.5f, 0.5f, 0.5f});
    auto* farHealth = far->AddComponent<ObjectHealth>();
    Step();

    launcher->Fire();
    ASSERT_EQ(fired.size(), 1u);
    PhysicsBullet* rocket = fired[0];
    RunSeconds(1.0f);
    EXPECT_EQ(health->GetHealth(), 75) << "the struck wall takes the direct damage only";
    EXPECT_EQ(crates[0]->GetHealth(), 95);
    EXPECT_EQ(crates[1]->GetHealth(), 95);
    EXPECT_EQ(farHealth->GetHealth(), 100);
    EXPECT_TRUE(rocket->GetSceneObject().ActiveSelf()) << "a rocket stays where it hit";
    // Being kinematic holds the spent rocket in place until its lifetime ends.
    EXPECT_TRUE(rocket->GetShellRigidbody()->IsKinematic());

    // This makes 3.5 s since the launch, past the 3 s lifetime. The body must be dynamic again on
    // return, or the next launch of this copy could not be driven by velocity.
    RunSeconds(2.5f);
    EXPECT_FALSE(rocket->GetSceneObject().ActiveSelf());
    EXPECT_FALSE(rocket->GetShellRigidbody()->IsKinematic());
}

} // namespace
} // namespace VeltraFPSRuntime::test
