/*
 * Fires ray shots at boxes placed along +z and checks damage, kill reports, spread, pushing,
 * range, layer filtering and decals. Each test calls shoot directly, so no button press is
 * involved, and results are read straight after the call without running a frame. Three callbacks
 * added in the fixture count rays that struck something and hits on living health, and collect the
 * transforms of killed targets. Frames are run only after the scene changes, before the next ray
 * is cast.
 */
#include "framework/weapons/WeaponRayShootingSystem.h"

#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsMaterial.h"
#include "engine/physics/Rigidbody.h"
#include "framework/health/IHealth.h"
#include "framework/weapons/BulletItem.h"
#include "framework/weapons/DecalMapping.h"
#include "framework/weapons/WeaponDefaultReloadSystem.h"
#include "tests/support/SceneFixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace VeltraFPSRuntime::test {
namespace {

/// Integer health the rays hurt; revived by setting it again.
class TargetHealth final : public engine::Component, public IHealth {
public:
    int health = 100;
    int hits = 0;

    int GetHealth() const override { return health; }

    void TakeDamage(int amount) override {
        // The sign is ignored, so -30 and 30 both take 30. Health is not held at zero and can
        // become negative.
        health -= amount < 0 ? -amount : amount;
        ++hits;
    }

    // Exactly zero already counts as dead.
    bool IsAlive() const override { return health > 0; }
};

class RayMagazine final : public WeaponDefaultReloadSystem {
public:
    void Fill(int ammo) {
        // The maximum is set before the count, so the count is within its limit when it arrives.
        SetMaxAmmoCount(ammo);
        SetAmmoCount(ammo);
    }
};

class WeaponRayShootingSystemTest : public veltra::test::SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        bullet.SetDamage(30);
        weapon = CreateObject("Rifle");
        weapon->SetActive(false);
        // A hundred rounds is far more than any test here fires, so ammunition plays no part in
        // the results.
        weapon->AddComponent<RayMagazine>()->Fill(100);
        rays = weapon->AddComponent<WeaponRayShootingSystem>();
        rays->SetBulletItem(&bullet);
        weapon->SetActive(true);
        rays->OnFireHitCallback.Add([this](const engine::RaycastHit&) { ++fireHits; });
        rays->OnHealthHitCallback.Add([this](engine::Transform*) { ++healthHits; });
        rays->OnHealthKillCallback.Add([this](engine::Transform* killed) { kills.push_back(killed); });
    }

    /// A box ahead of the weapon, `distance` metres along +z.
    engine::SceneObject* AddTarget(float distance, float size) {
        engine::SceneObject* target = CreateObject("Target");
        target->GetTransform().SetPosition({0.0f, 0.0f, distance});
        // The depth is always 0.5, so the struck face lies 0.25 nearer than the given distance:
        // 4.75 for a target at 5.
        target->AddComponent<engine::BoxCollider>()->SetSize({size, size, 0.5f});
        // One frame runs so that the new collider is in place before the caller shoots.
        Step();
        return target;
    }

    BulletItem bullet;
    engine::SceneObject* weapon = nullptr;
    WeaponRayShootingSystem* rays = nullptr;
    int fireHits = 0;
    int healthHits = 0;
    std::vector<engine::Transform*> kills;
};

TEST_F(WeaponRayShootingSystemTest, DamagesThroughHealthAndReportsAKillOnceUntilRevived) {
    engine::SceneObject* target = AddTarget(5.0f, 1.0f);
    auto* health = target->AddComponent<TargetHealth>();
    // With 30 damage per shot the health goes 70, 40, 10, -20, -50. The third shot kills, and the
    // fourth strikes a body already reported.
    health->health = 70;

    rays->shoot();
    rays->shoot();
    EXPECT_EQ(health->health, 10);
    EXPECT_EQ(healthHits, 2);
    EXPECT_TRUE(kills.empty());

    rays->shoot();
    rays->shoot();
    EXPECT_EQ(health->hits, 4) << "a corpse still takes the damage";
    ASSERT_EQ(kills.size(), 1u);
    EXPECT_EQ(kills[0], &target->GetTransform());

    // Reviving to 40 makes the fifth shot leave 10, so the target is seen alive and the kill
    // report is armed again; the sixth leaves -20 and is reported. The count of 3 health hits also
    // shows that the killing shot and the shot at the corpse were not counted there.
    health->health = 40;
    rays->shoot();
    EXPECT_EQ(healthHits, 3);
    rays->shoot();
    EXPECT_EQ(kills.size(), 2u) << "seen alive again, its next death counts";
    EXPECT_EQ(fireHits, 6);
}

TEST_F(WeaponRayShootingSystemTest, EveryBallCastsItsOwnRayFromTheInitialAngles) {
    // A target 10 wide and only 3 away catches each ball in spite of the spread, so the counts do
    // not depend on the random angles.
    engine::SceneObject* target = AddTarget(3.0f, 10.0f);
    auto* health = target->AddComponent<TargetHealth>();
    // Enough health to outlast the shot: eight balls of 2 take 16.
    health->health = 1000;
    bullet.SetBallsNumber(8);
    bullet.SetBallsVariance(3.0f);
    bullet.SetDamage(2);

    rays->shoot();
    EXPECT_EQ(fireHits, 8);
    EXPECT_EQ(health->health, 1000 - 16);
    const engine::Vector3 angles = rays->GetFirePoint()->GetLocalEulerAngles();
    EXPECT_NEAR(angles.x, 0.0f, 1e-3f) << "the fire point is reset after every ball";
    EXPECT_NEAR(angles.y, 0.0f, 1e-3f);
}

TEST_F(WeaponRayShootingSystemTest, PushesARigidBodyWithoutHealthAlongTheShot) {
    engine::SceneObject* target = AddTarget(4.0f, 1.0f);
    auto* body = target->AddComponent<engine::Rigidbody>();
    body->SetUseGravity(false);
    // With a mass of 1 the change in velocity equals the impulse in number.
    body->SetMass(1.0f);
    Step();

    rays->shoot();
    const engine::Vector3 velocity = body->GetVelocity();
    EXPECT_NEAR(velocity.z, 1.75f + 0.5f, 1e-3f);
    EXPECT_NEAR(velocity.x, 0.0f, 1e-3f);
    EXPECT_EQ(healthHits, 0);
    // Striking a body without health still counts as a fire hit, but not as a health hit.
    EXPECT_EQ(fireHits, 1);
}

TEST_F(WeaponRayShootingSystemTest, MissesAndOutOfRangeTargetsDoNothing) {
    engine::SceneObject* target = AddTarget(20.0f, 1.0f);
    auto* health = target->AddComponent<TargetHealth>();
    // The near face is at 19.75, beyond a range of 10.
    rays->SetFireRange(10.0f);
    rays->shoot();
    EXPECT_EQ(fireHits, 0);
    EXPECT_EQ(health->hits, 0);

    // The range is widened first, so the target is within reach and the empty layer mask alone
    // explains the second miss.
    rays->SetFireRange(500.0f);
    rays->SetCullingLayer(0);
    rays->shoot();
    EXPECT_EQ(fireHits, 0) << "no layer in the mask";
}

TEST_F(WeaponRayShootingSystemTest, HitLeavesTheDecalOfTheStruckSurface) {
    // The two materials have the same contents, so only their identity as objects can tell them
    // apart in the mapping.
    engine::PhysicsMaterial concrete;
    engine::PhysicsMaterial metal;
    engine::SceneObject* decalRoot =
        engine::SceneObject::Create("Hole", &engine::SceneManager::TemplateScene());
    auto* decalTemplate = decalRoot->AddComponent<PoolObject>();
    decalTemplate->SetDelayedTime(-1.0f);
    DecalMapping mapping;
    using Serialization::Collections::PoolObjectStorage;
    ASSERT_TRUE(mapping.Add(engine::Ref<engine::Object>(&concrete), PoolObjectStorage({decalTemplate})));
    bullet.SetDecalMapping(&mapping);

    engine::SceneObject* wall = AddTarget(5.0f, 2.0f);
    auto* collider = wall->GetComponent<engine::BoxCollider>();
    // The wall first gets the material that has no entry, so the same wall and the same shot show
    // both outcomes.
    collider->SetMaterial(&metal);
    rays->shoot();
    EXPECT_TRUE(wall->GetTransform().Children().empty()) << "no decal for a surface the mapping lacks";

    collider->SetMaterial(&concrete);
    rays->shoot();
    // The decal becomes a child of the struck object, which is why counting the wall's children is
    // enough to detect it.
    ASSERT_EQ(wall->GetTransform().Children().size(), 1u);
    const engine::Vector3 at = wall->GetTransform().Children()[0]->GetPosition();
    EXPECT_NEAR(at.z, 4.75f, 1e-3f) << "on the struck face";
    EXPECT_NEAR(at.x, 0.0f, 1e-3f);
}

} // namespace
} // namespace VeltraFPSRuntime::test
