#include "framework/weapons/WeaponAnimationSystem.h"

#include "engine/core/SceneObject.h"
#include "framework/core/INC.h"
#include "framework/input/InputController.h"
#include "framework/weapons/FPInventory.h"
#include "framework/weapons/WeaponIdentifier.h"
#include "tests/support/SceneFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace VeltraFPSRuntime::test {
namespace {

/// Holds the look axes at values the test sets.
class LookInput final : public InputController {
public:
    float horizontal = 0.0f;

    float GetAxis(std::string_view action) override {
        return action == INC::CamHorizontal ? horizontal : 0.0f;
    }

    float GetAxisRaw(std::string_view action) override { return GetAxis(action); }

    bool GetButtonDown(std::string_view) override { return false; }

    bool GetButton(std::string_view) override { return false; }

    bool GetButtonUp(std::string_view) override { return false; }
};

class WeaponAnimationSystemTest : public veltra::test::SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        look = CreateObject("Input")->AddComponent<LookInput>();
        weapon = CreateObject("Model");
        weapon->GetTransform().SetLocalPosition({0.2f, -0.1f, 0.4f});
        animation = weapon->AddComponent<WeaponAnimationSystem>();
    }

    LookInput* look = nullptr;
    engine::SceneObject* weapon = nullptr;
    WeaponAnimationSystem* animation = nullptr;
};

TEST_F(WeaponAnimationSystemTest, KickDisplacesTheModelWithinItsRangeAndSettlesBack) {
    animation->UseWeaponSwaySystem(false);
    const engine::Vector3 rest = weapon->GetTransform().GetLocalPosition();
    animation->AddKickback(KickbackProperty());
    Step(2);
    const engine::Vector3 kicked = weapon->GetTransform().GetLocalPosition();
    const engine::Vector3 offset = kicked - rest;
    EXPECT_GT(std::fabs(offset.x) + std::fabs(offset.y) + std::fabs(offset.z), 0.0f);
    EXPECT_LE(std::fabs(offset.x), 0.01f);
    EXPECT_LE(std::fabs(offset.y), 0.01f);
    EXPECT_LE(std::fabs(offset.z), 0.01f);

    RunSeconds(2.0f);
    const engine::Vector3 settled = weapon->GetTransform().GetLocalPosition() - rest;
    EXPECT_NEAR(settled.x, 0.0f, 1e-4f);
    EXPECT_NEAR(settled.y, 0.0f, 1e-4f);
    EXPECT_NEAR(settled.z, 0.0f, 1e-4f);
    const engine::Vector3 euler = weapon->GetTransform().GetLocalEulerAngles();
    EXPECT_NEAR(euler.x, 0.0f, 1e-3f) << "rotationSpeedUp 0 never rotates the model";
}

TEST_F(WeaponAnimationSystemTest, SwayDragsTheModelAgainstTheLookUpToItsMaximum) {
    WeaponSwaySystem sway;
    sway.SetAmount(0.1f);
    sway.SetMaxAmount(0.05f);
    sway.SetSpeed(5.0f);
    animation->SetWeaponSwaySystem(sway);
    look->horizontal = 1.0f;
    RunSeconds(3.0f);
    const engine::Vector3 position = weapon->GetTransform().GetLocalPosition();
    EXPECT_NEAR(position.x, 0.2f - 0.05f, 1e-3f);
    EXPECT_NEAR(position.y, -0.1f, 1e-4f);
    EXPECT_NEAR(position.z, 0.4f, 1e-4f);

    look->horizontal = 0.0f;
    RunSeconds(3.0f);
    EXPECT_NEAR(weapon->GetTransform().GetLocalPosition().x, 0.2f, 1e-3f);
}

TEST_F(WeaponAnimationSystemTest, InventoryWaitsForTheTakeOutAndTakeInTimes) {
    auto item = std::make_unique<WeaponItem>();
    item->SetGroup("Rifles");
    engine::SceneObject* player = CreateObject("Player");
    engine::SceneObject* container = CreateObject("Container");
    container->GetTransform().SetParent(&player->GetTransform());
    weapon->GetTransform().SetParent(&container->GetTransform());
    weapon->AddComponent<WeaponIdentifier>()->SetWeaponItem(item.get());
    animation->SetTakeInTime(0.5f);
    weapon->SetActive(false);
    player->SetActive(false);
    auto* inventory = player->AddComponent<FPInventory>();
    inventory->SetWeaponsContainer(&container->GetTransform());
    inventory->SetGroups({{"Rifles", {{engine::KeyCode::Alpha1, item.get()}}}});
    inventory->SetStartWeaponKey(engine::KeyCode::Alpha1);
    player->SetActive(true);
    Step();
    EXPECT_TRUE(weapon->ActiveSelf());
    EXPECT_EQ(inventory->GetActiveWeaponKey(), engine::KeyCode::None);
    RunSeconds(0.55f);
    EXPECT_EQ(inventory->GetActiveWeaponKey(), engine::KeyCode::Alpha1);
}

} // namespace
} // namespace VeltraFPSRuntime::test
