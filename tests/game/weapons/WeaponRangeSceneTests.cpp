/*
 * Loads the WeaponRange scene as a whole and checks that it starts without logged errors, that
 * player and weapon bar find the expected state, and that a sniper shot hurts a soldier. The steps
 * build on each other: the pistol must be drawn before the rifle is asked for, and the player is
 * lined up with the target before the trigger is pulled.
 */
#include "engine/core/Find.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"
#include "framework/health/IHealth.h"
#include "framework/weapons/FPInventory.h"
#include "framework/weapons/WeaponRayShootingSystem.h"
#include "game/weapons/WeaponBar.h"
#include "game/weapons/WeaponLoadout.h"
#include "tests/support/SceneFixture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using WeaponRangeSceneTest = veltra::test::SceneFixture;

TEST_F(WeaponRangeSceneTest, TheRangeLoadsCleanlyAndItsSoldiersTakeHits) {
    // Drops lines captured earlier, so that an error found below comes from this scene.
    engine::Log::ClearCapture();
    engine::SceneManager::LoadScene("WeaponRange");
    Step(2);
    for (const engine::LogLine& line : engine::Log::Captured()) {
        EXPECT_NE(line.level, engine::LogLevel::Error) << line.text;
    }
    WeaponLoadout* loadout = WeaponLoadout::Find();
    ASSERT_NE(loadout, nullptr);
    EXPECT_EQ(&loadout->GetTransform().Root(), &loadout->GetTransform()) << "the player is its own root";
    auto* bar = engine::FindObjectOfType<WeaponBar>();
    ASSERT_NE(bar, nullptr);
    ASSERT_EQ(bar->covers.size(), 8u);
    EXPECT_FALSE(bar->covers[0]->ActiveSelf());
    EXPECT_TRUE(bar->covers[1]->ActiveSelf());
    // Gives the first draw time to finish, as Draw is meant to be tested from a settled state.
    RunSeconds(0.5f);
    ASSERT_EQ(loadout->DrawnIndex(), 0);

    // A sniper rifle shot wounds or kills a standing soldier.
    loadout->Unlock(7);
    loadout->Draw(7);
    RunSeconds(0.6f);
    ASSERT_EQ(loadout->DrawnIndex(), 7);
    auto* rifle = VeltraFPSRuntime::FPInventory::instance->GetActiveWeaponTransform()
                      ->GetSceneObject()
                      .GetComponent<VeltraFPSRuntime::WeaponRayShootingSystem>();
    ASSERT_NE(rifle, nullptr);
    int hits = 0;
    // A hit that kills and one that only wounds are reported by different callbacks, so one shot
    // must add exactly one to their sum.
    rifle->OnHealthHitCallback.Add([&hits](engine::Transform*) { ++hits; });
    std::string struck = "nothing";
    // Kept for the failure message only, to name what stood in the way.
    rifle->OnFireHitCallback.Add([&struck](const engine::RaycastHit& hit) {
        struck = hit.transform ? hit.transform->GetSceneObject().GetName() : "?";
    });
    int kills = 0;
    rifle->OnHealthKillCallback.Add([&kills](engine::Transform*) { ++kills; });
    // Standing in line with the soldier on the right, whose way is clear of the crates and the wall panel.
    engine::SceneObject* target = engine::FindByPath("Target3");
    ASSERT_NE(target, nullptr);
    engine::Transform& player = loadout->GetTransform();
    // Takes over the target's x alone. Height and distance stay as the scene placed them.
    player.SetPosition(
        {target->GetTransform().GetPosition().x, player.GetPosition().y, player.GetPosition().z});
    // Lets some frames pass so that the shot starts from the new position.
    RunSeconds(0.2f);
    auto* health = target->GetComponent<VeltraFPSRuntime::IHealth>();
    ASSERT_NE(health, nullptr);
    engine::Input::SetKeyState(engine::KeyCode::Mouse0, true);
    Step();
    engine::Input::SetKeyState(engine::KeyCode::Mouse0, false);
    RunSeconds(0.5f);
    EXPECT_EQ(hits + kills, 1) << "the ray struck " << struck;
    EXPECT_LT(health->GetHealth(), 100) << "the shot landed on a body part";
    // Holds both ways: a kill needs health at or below zero, and a wound must leave some.
    EXPECT_EQ(kills == 1, health->GetHealth() <= 0);
}

} // namespace
