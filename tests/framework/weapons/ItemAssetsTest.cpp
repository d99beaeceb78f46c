/*
 * Loads weapon, bullet and grenade items by path and checks the data they carry, such as group,
 * damage, ball count and ID. Each table row gives one name from which two paths are built, so
 * "Pistol" stands for data/items/Pistol and data/items/PistolBullet, and both must exist under
 * exactly these names.
 */
#include "engine/data/Resources.h"
#include "framework/weapons/BulletItem.h"
#include "framework/weapons/GrenadeItem.h"
#include "framework/weapons/WeaponItem.h"
#include "tests/support/SceneFixture.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace VeltraFPSRuntime::test {
namespace {

using ItemAssetsTest = veltra::test::SceneFixture;

TEST_F(ItemAssetsTest, EveryWeaponHasAnItemAndADistinctBullet) {
    struct Case {
        const char* name;
        const char* group;
        int damage;
        int balls;
    };

    const Case cases[] = {
        {"Pistol", "Secondary", 18, 1}, {"Vector", "Primary", 14, 1},      {"AK47", "Primary", 28, 1},
        {"AR", "Primary", 24, 1},       {"MP4", "Primary", 20, 1},         {"MachineGun", "Primary", 26, 1},
        {"Shotgun", "Primary", 12, 8},  {"SniperRifle", "Primary", 95, 1},
    };
    // Weapon and bullet IDs go into one set, so the eight rows must yield sixteen different IDs; a
    // bullet that repeats its own weapon's ID fails too.
    std::set<std::string> ids;
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        const std::string base = std::string("data/items/") + testCase.name;
        auto* weapon = engine::Resources::Load<WeaponItem>(base);
        auto* bullet = engine::Resources::Load<BulletItem>(base + "Bullet");
        // A failed load ends the whole test, since the checks below dereference both pointers; the
        // remaining rows are then not looked at.
        ASSERT_NE(weapon, nullptr);
        ASSERT_NE(bullet, nullptr);
        EXPECT_EQ(weapon->GetGroup(), testCase.group);
        EXPECT_EQ(bullet->GetDamage(), testCase.damage);
        EXPECT_EQ(bullet->GetBallsNumber(), testCase.balls);
        EXPECT_TRUE(ids.insert(weapon->GetID()).second);
        EXPECT_TRUE(ids.insert(bullet->GetID()).second);
        EXPECT_EQ(engine::Resources::Load<WeaponItem>(base), weapon) << "items are shared assets";
    }
}

TEST_F(ItemAssetsTest, GrenadeItemBelongsToTheGrenadeGroup) {
    auto* grenade = engine::Resources::Load<GrenadeItem>("data/items/FragGrenade");
    ASSERT_NE(grenade, nullptr);
    EXPECT_EQ(grenade->GetGroup(), GrenadeItem::GroupName);
    EXPECT_EQ(grenade->GetDisplayName(), "Frag Grenade");
}

} // namespace
} // namespace VeltraFPSRuntime::test
