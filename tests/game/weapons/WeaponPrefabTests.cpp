/*
 * Plays the real weapon prefabs against a wall and checks fire modes, rates, ammunition, decals,
 * aiming and reloading. SetUp leaves each test with the pistol drawn; other weapons are unlocked
 * and drawn by shop index. Input is simulated by setting key states and stepping frames, and
 * results come from the weapon's components, from callbacks and from the wall's children, where
 * decals are attached. The expected numbers mirror the prefab data, so a balance change there
 * needs the same change here.
 */
#include "engine/anim/Animator.h"
#include "engine/core/Find.h"
#include "engine/core/Layers.h"
#include "engine/input/Input.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/EventSystem.h"
#include "framework/weapons/BulletShell.h"
#include "framework/weapons/WeaponRayShootingSystem.h"
#include "framework/weapons/WeaponReloadSystem.h"
#include "framework/weapons/WeaponSequentialReloadSystem.h"
#include "tests/game/weapons/PlayerWeaponsFixture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using VeltraFPSRuntime::WeaponRayShootingSystem;
using VeltraFPSRuntime::WeaponReloadSystem;
using FireMode = VeltraFPSRuntime::WeaponShootingSystem::FireMode;

class WeaponPrefabTest : public veltra::test::PlayerWeaponsFixture {
protected:
    void SetUp() override {
        PlayerWeaponsFixture::SetUp();
        engine::SceneObject* floor = CreateObject("Floor");
        // A box one unit high centred at -0.5 has its top at y 0, the ground the player stands on.
        floor->GetTransform().SetPosition({0.0f, -0.5f, 0.0f});
        floor->AddComponent<engine::BoxCollider>()->SetSize({40.0f, 1.0f, 40.0f});
        wall = AddWall(6.0f);
        // Spawned after the floor and the wall, so the player has ground from its first frame.
        SpawnPlayer();
        Step();
        WaitForSwitch();
    }

    // Only sets the state. The caller steps the frames and so decides how long the key is held.
    static void Key(engine::KeyCode key, bool down) { engine::Input::SetKeyState(key, down); }

    /// Presses and releases a key over two frames.
    void Tap(engine::KeyCode key) {
        // One frame with the key down and one with it up, so the press and the release are each
        // seen and a second tap counts as a new press.
        Key(key, true);
        Step();
        Key(key, false);
        Step();
    }

    // Shared by the shots of a test, so decals pile up on it and are measured by comparing counts
    // before and after.
    engine::SceneObject* wall = nullptr;
};

TEST_F(WeaponPrefabTest, EachWeaponDrawsFiresAndReloads) {
    struct Case {
        const char* name;
        int shopIndex;
        FireMode mode;
        /// Seconds between automatic shots (single and burst weapons: 0).
        float autoRate;
        // Rays per shot. Each one reports its own hit, so one shotgun shot counts as eight hits.
        int pellets;
        int magazine;
        // Cartridges outside the magazine, as counted by GetClipCount.
        int reserve;
        // True when the weapon carries the sequential reload system and fills up one shell at a
        // time.
        bool shellByShell;
    };

    const Case cases[] = {
        {"Pistol", 0, FireMode::Single, 0.0f, 1, 12, 48, false},
        {"Vector", 1, FireMode::Free, 0.05f, 1, 25, 125, false},
        {"AK47", 2, FireMode::Free, 0.11f, 1, 30, 120, false},
        {"AR", 3, FireMode::Queue, 0.0f, 1, 30, 150, false},
        {"MP4", 4, FireMode::Free, 0.06f, 1, 30, 120, false},
        {"MachineGun", 5, FireMode::Free, 0.075f, 1, 100, 200, false},
        {"Shotgun", 6, FireMode::Single, 0.0f, 8, 6, 30, true},
        {"SniperRifle", 7, FireMode::Single, 0.0f, 1, 5, 20, false},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        // Draw ignores a weapon that is not available, so the unlock has to come first.
        loadout->Unlock(testCase.shopIndex);
        loadout->Draw(testCase.shopIndex);
        WaitForSwitch();
        ASSERT_EQ(loadout->DrawnIndex(), testCase.shopIndex);

        // Drawn: the only active weapon, every mesh on the layer the weapon camera draws.
        engine::SceneObject* weapon = Weapon(testCase.name);
        ASSERT_NE(weapon, nullptr);
        EXPECT_TRUE(weapon->ActiveSelf());
        const auto renderers = weapon->GetComponentsInChildren<engine::MeshRenderer>();
        EXPECT_GE(renderers.size(), 4u) << "a model of several parts";
        for (const engine::MeshRenderer* renderer : renderers) {
            // A part left on another layer would be missing from the weapon camera's picture.
            EXPECT_EQ(renderer->GetSceneObject().GetLayer(), engine::Layers::NameToLayer("Weapon"));
        }

        auto* shooting = weapon->GetComponent<WeaponRayShootingSystem>();
        auto* reload = weapon->GetComponent<WeaponReloadSystem>();
        ASSERT_NE(shooting, nullptr);
        ASSERT_NE(reload, nullptr);
        EXPECT_EQ(shooting->GetCurrentFireMode(), testCase.mode);
        EXPECT_EQ(reload->GetAmmoCount(), testCase.magazine);
        EXPECT_EQ(reload->GetMaxAmmoCount(), testCase.magazine);
        EXPECT_EQ(reload->GetClipCount(), testCase.reserve);
        EXPECT_EQ(weapon->GetComponent<VeltraFPSRuntime::WeaponSequentialReloadSystem>() != nullptr,
                  testCase.shellByShell);

        ASSERT_FALSE(shooting->GetFireEffects().empty()) << "a muzzle flash";
        for (const auto& effect : shooting->GetFireEffects()) {
            ASSERT_NE(effect.Get(), nullptr);
            EXPECT_EQ(effect->GetSceneObject().GetLayer(), engine::Layers::NameToLayer("Weapon"));
        }

        int shots = 0;
        int hits = 0;
        // Both callbacks refer to counters local to this pass. That holds because each case draws
        // a different weapon, so this one does not fire again after the pass ends.
        shooting->OnFireCallback.Add([&shots] { ++shots; });
        shooting->OnFireHitCallback.Add([&hits](const engine::RaycastHit&) { ++hits; });
        const std::size_t decalsBefore = wall->GetTransform().Children().size();

        int expectedShots = 1;
        if (testCase.mode == FireMode::Free) {
            Key(engine::KeyCode::Mouse0, true);
            RunSeconds(0.5f);
            Key(engine::KeyCode::Mouse0, false);
            Step();
            // A shot waits out the rate, then the next frame.
            expectedShots = static_cast<int>(std::lround(0.5f / (testCase.autoRate + frameDelta)));
            // One shot of slack, since the count depends on where the frames fall within the half
            // second.
            EXPECT_NEAR(shots, expectedShots, 1) << "the weapon's own rate";
        } else {
            Tap(engine::KeyCode::Mouse0);
            RunSeconds(0.4f);
            // One tap sets off the whole burst in Queue mode, so the expected count comes from the
            // weapon. The 0.4 seconds above leave the burst time to finish.
            expectedShots = testCase.mode == FireMode::Queue ? shooting->GetQueueCount() : 1;
            EXPECT_EQ(shots, expectedShots);
        }
        // The ammunition and hit checks below would also balance with zero shots, so firing at all
        // is checked on its own.
        ASSERT_GT(shots, 0);
        EXPECT_EQ(reload->GetAmmoCount(), testCase.magazine - shots) << "one cartridge per shot";
        EXPECT_EQ(hits, shots * testCase.pellets) << "every pellet strikes the wall";
        EXPECT_GT(wall->GetTransform().Children().size(), decalsBefore) << "concrete decals on the wall";
        EXPECT_FALSE(engine::FindObjectsOfType<VeltraFPSRuntime::BulletShell>().empty()) << "shells ejected";

        Tap(engine::KeyCode::R);
        EXPECT_TRUE(reload->IsReloading());
        RunSeconds(0.2f);
        auto* animator = weapon->GetComponent<engine::Animator>();
        ASSERT_NE(animator, nullptr);
        const char* reloadState = testCase.shellByShell ? "Start Reload" : "Base Reload";
        // The animator may still be blending towards the reload state, in which case it is
        // reported as the next state and not the current one.
        EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName(reloadState) ||
                    animator->GetNextAnimatorStateInfo(0).IsName(reloadState))
            << "the model plays " << reloadState;
        // Long enough for the slowest reload in the table.
        RunSeconds(5.0f);
        EXPECT_FALSE(reload->IsReloading());
        EXPECT_EQ(reload->GetAmmoCount(), testCase.magazine);
        // For the pistol, one shot leaves 11 of 12. The reload restores 12 and takes the reserve
        // from 48 to 47.
        EXPECT_EQ(reload->GetClipCount(), testCase.reserve - shots) << "the reserve pays for the top-up";
    }
}

TEST_F(WeaponPrefabTest, EverySurfaceMaterialGetsItsOwnDecal) {
    struct Case {
        const char* material;
        const char* decal;
    };

    const Case cases[] = {
        {"Concrete", "DecalConcrete"}, {"Metal", "DecalMetal"}, {"Wood", "DecalWood"},
        {"Dirt", "DecalDirt"},         {"Grass", "DecalGrass"},
    };
    auto* box = wall->GetComponent<engine::BoxCollider>();
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.material);
        // Only the collider's material changes between shots, so a different decal can come from
        // nothing else. The whole test fires six pistol shots, which fit in the magazine of 12
        // without a reload.
        box->SetMaterial(engine::Resources::Load<engine::PhysicsMaterial>(std::string("data/materials/") +
                                                                          testCase.material + ".json"));
        const std::size_t before = wall->GetTransform().Children().size();
        Tap(engine::KeyCode::Mouse0);
        RunSeconds(0.3f);
        const auto& children = wall->GetTransform().Children();
        // Exactly one new child per shot. It also makes sure that back() below is the decal just
        // added.
        ASSERT_EQ(children.size(), before + 1);
        // Searching backwards from position 0 can only match at the start, so this is a prefix
        // test and allows a suffix after the decal's name.
        EXPECT_EQ(children.back()->GetSceneObject().GetName().rfind(testCase.decal, 0), 0u)
            << children.back()->GetSceneObject().GetName();
    }
    box->SetMaterial(nullptr);
    const std::size_t before = wall->GetTransform().Children().size();
    Tap(engine::KeyCode::Mouse0);
    RunSeconds(0.3f);
    // A null material must simply leave the wall unmarked, while the shot itself is still allowed.
    EXPECT_EQ(wall->GetTransform().Children().size(), before) << "no material, no decal";
}

TEST_F(WeaponPrefabTest, AimingBringsTheModelToTheLineOfSightAndBack) {
    loadout->Unlock(3);
    loadout->Draw(3);
    WaitForSwitch();
    engine::SceneObject* weapon = Weapon("AR");
    engine::Transform* model = nullptr;
    for (engine::Transform* child : weapon->GetTransform().Children()) {
        if (child->GetSceneObject().GetName() == "Model") {
            model = child;
        }
    }
    ASSERT_NE(model, nullptr);
    // Taken before aiming, because the hip position belongs to the prefab and is not repeated here
    // as a number.
    const float restX = model->GetLocalPosition().x;
    // Stays down while time runs, since aiming lasts as long as the button is held.
    Key(engine::KeyCode::Mouse1, true);
    RunSeconds(0.6f);
    auto* animator = weapon->GetComponent<engine::Animator>();
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Zoom Hold"));
    // The model is a child of the weapon, so their x offsets add up. A weapon at 0.2 needs its
    // model at -0.2 to sit on the centre line.
    EXPECT_NEAR(model->GetLocalPosition().x, -weapon->GetTransform().GetLocalPosition().x, 0.01f)
        << "centred on the eye";
    Key(engine::KeyCode::Mouse1, false);
    RunSeconds(0.6f);
    EXPECT_NEAR(model->GetLocalPosition().x, restX, 0.01f) << "back at the hip";
}

TEST_F(WeaponPrefabTest, FireRatesDifferBetweenWeapons) {
    const char* names[] = {"Pistol", "Vector", "AK47", "AR", "MP4", "MachineGun", "Shotgun", "SniperRifle"};
    std::vector<float> rates;
    for (const char* name : names) {
        SCOPED_TRACE(name);
        // Read from the components without drawing the weapons, so holstered ones are compared
        // too.
        auto* shooting = Weapon(name)->GetComponent<WeaponRayShootingSystem>();
        ASSERT_NE(shooting, nullptr);
        // Automatic weapons are compared by their free rate. Single and burst weapons both use the
        // single rate.
        const float rate = shooting->GetCurrentFireMode() == FireMode::Free ? shooting->GetFreeFireRate()
                                                                            : shooting->GetSingleFireRate();
        for (float other : rates) {
            // Exact comparison with each earlier rate, 28 pairs for the eight weapons. Two weapons
            // given the same number fail here.
            EXPECT_NE(rate, other);
        }
        rates.push_back(rate);
    }
}

TEST_F(WeaponPrefabTest, TheBurstRifleAlsoFiresFullyAutomatic) {
    loadout->Unlock(3);
    loadout->Draw(3);
    WaitForSwitch();
    auto* shooting = Weapon("AR")->GetComponent<WeaponRayShootingSystem>();
    ASSERT_EQ(shooting->GetCurrentFireMode(), FireMode::Queue);
    // V moves to the next mode the weapon has. With two modes on this rifle, the second tap is
    // back at the first.
    Tap(engine::KeyCode::V);
    EXPECT_EQ(shooting->GetCurrentFireMode(), FireMode::Free);
    Tap(engine::KeyCode::V);
    EXPECT_EQ(shooting->GetCurrentFireMode(), FireMode::Queue) << "no single mode on this rifle";

    // The pistol has one mode and keeps it.
    loadout->Draw(0);
    WaitForSwitch();
    auto* pistol = Weapon("Pistol")->GetComponent<WeaponRayShootingSystem>();
    Tap(engine::KeyCode::V);
    EXPECT_EQ(pistol->GetCurrentFireMode(), FireMode::Single);
}

TEST_F(WeaponPrefabTest, AShotgunReloadAddsOneShellAtATime) {
    loadout->Unlock(6);
    loadout->Draw(6);
    WaitForSwitch();
    engine::SceneObject* weapon = Weapon("Shotgun");
    auto* reload = weapon->GetComponent<VeltraFPSRuntime::WeaponSequentialReloadSystem>();
    ASSERT_NE(reload, nullptr);
    for (int shot = 0; shot < 3; ++shot) {
        Tap(engine::KeyCode::Mouse0);
        // Waits out the time between single shots, so that the next tap is not ignored.
        RunSeconds(1.0f);
    }
    ASSERT_EQ(reload->GetAmmoCount(), 3);
    Tap(engine::KeyCode::R);
    // Stops just after the first shell is in. The 0.05 seconds keep the check clear of the exact
    // moment, yet well before the next shell.
    RunSeconds(reload->GetStartTime() + reload->GetIterationTime() + 0.05f);
    EXPECT_EQ(reload->GetAmmoCount(), 4) << "one shell after the first iteration";
    // Each shell is paid for as it goes in: 30 becomes 29 now, and 27 once all three are loaded.
    EXPECT_EQ(reload->GetClipCount(), 29);
    RunSeconds(3.0f);
    EXPECT_EQ(reload->GetAmmoCount(), 6);
    EXPECT_EQ(reload->GetClipCount(), 27);
}

TEST_F(WeaponPrefabTest, TheTouchPlayerFiresAndReloadsFromItsButtons) {
    // The touch prefab brings its own input controller.
    engine::Destroy(player);
    // The fixture's own controller has to go too, or two would be present at once. The Step then
    // completes both removals before the new prefab is created.
    engine::Destroy(&input->GetSceneObject());
    Step();
    engine::SceneObject* prefab = engine::Resources::LoadPrefab("prefabs/PlayerTouch.json");
    ASSERT_NE(prefab, nullptr);
    engine::SceneObject* touchPlayer = engine::Instantiate(*prefab);
    ASSERT_NE(touchPlayer, nullptr);
    // The fixture's pointer still refers to the destroyed player's inventory, so it is replaced
    // before the helpers run again.
    inventory = VeltraFPSRuntime::FPInventory::instance.Get();
    Step();
    WaitForSwitch();
    engine::SceneObject* pistol = Weapon("Pistol");
    ASSERT_NE(pistol, nullptr);
    ASSERT_TRUE(pistol->ActiveSelf());
    auto* reload = pistol->GetComponent<WeaponReloadSystem>();

    // The path starts with the instance's actual name, so it holds whatever name Instantiate gives
    // the copy.
    ASSERT_TRUE(engine::EventSystem::ClickByPath(touchPlayer->GetName() + "/TouchControls/Fire"));
    RunSeconds(0.5f);
    EXPECT_EQ(reload->GetAmmoCount(), 11);

    ASSERT_TRUE(engine::EventSystem::ClickByPath(touchPlayer->GetName() + "/TouchControls/Reload"));
    Step();
    EXPECT_TRUE(reload->IsReloading());
    // The reload takes the one missing cartridge from the reserve, which brings 11 back to 12 and
    // 48 down to 47.
    RunSeconds(2.0f);
    EXPECT_EQ(reload->GetAmmoCount(), 12);
    EXPECT_EQ(reload->GetClipCount(), 47);
}

} // namespace
