/*
 * Checks how a weapon model moves and is timed: the kickback offset, the sway against the look
 * input, the take-in delay the inventory waits for, and the zoom states played on an animator.
 * Time advances only through Step and RunSeconds, so each check depends on the frames run just
 * before it. The first three tests share the fixture's model, while the zoom test builds its own
 * player and model because it needs a character controller and an animator.
 */
#include "framework/weapons/WeaponAnimationSystem.h"

#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/SceneObject.h"
#include "engine/data/Resources.h"
#include "engine/physics/CharacterMover.h"
#include "framework/character/FPCController.h"
#include "framework/core/INC.h"
#include "framework/input/InputController.h"
#include "framework/weapons/FPInventory.h"
#include "framework/weapons/WeaponIdentifier.h"
#include "tests/engine/anim/AnimationTestKit.h"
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
        // Axes other than CamHorizontal read 0, which is why the sway test can expect y to stay at
        // rest.
        return action == INC::CamHorizontal ? horizontal : 0.0f;
    }

    // Gives the same value as GetAxis, so the result doesn't depend on which of the two the sway
    // reads.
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
        // A rest position away from the origin shows that kick and sway are added to the model's
        // own place and don't replace it.
        weapon->GetTransform().SetLocalPosition({0.2f, -0.1f, 0.4f});
        animation = weapon->AddComponent<WeaponAnimationSystem>();
    }

    LookInput* look = nullptr;
    engine::SceneObject* weapon = nullptr;
    WeaponAnimationSystem* animation = nullptr;
};

TEST_F(WeaponAnimationSystemTest, KickDisplacesTheModelWithinItsRangeAndSettlesBack) {
    // With sway off, the kick is the only movement left to measure.
    animation->UseWeaponSwaySystem(false);
    const engine::Vector3 rest = weapon->GetTransform().GetLocalPosition();
    animation->AddKickback(KickbackProperty());
    Step(2);
    const engine::Vector3 kicked = weapon->GetTransform().GetLocalPosition();
    const engine::Vector3 offset = kicked - rest;
    // The sum of absolute values is above zero as soon as one axis moves, so the test doesn't
    // demand a direction; the limit of 0.01 then holds for each axis separately.
    EXPECT_GT(std::fabs(offset.x) + std::fabs(offset.y) + std::fabs(offset.z), 0.0f);
    EXPECT_LE(std::fabs(offset.x), 0.01f);
    EXPECT_LE(std::fabs(offset.y), 0.01f);
    EXPECT_LE(std::fabs(offset.z), 0.01f);

    RunSeconds(2.0f);
    const engine::Vector3 settled = weapon->GetTransform().GetLocalPosition() - rest;
    // The tolerance is a hundredth of the 0.01 range, so a kick that has only partly faded after
    // two seconds still fails.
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
    // The amount of 0.1 is twice the maximum of 0.05, so at full look x is expected at 0.2 - 0.05
    // = 0.15 and not at 0.1. The minus sign is the drag against the look.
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
    // The same item goes to the identifier on the model and to the inventory slot below, which is
    // what ties the Alpha1 key to this model.
    weapon->AddComponent<WeaponIdentifier>()->SetWeaponItem(item.get());
    animation->SetTakeInTime(0.5f);
    // The model's own active flag is cleared so that ActiveSelf turning true later shows that the
    // inventory drew it. The player is off so that the inventory starts only once its container,
    // groups and start key are set.
    weapon->SetActive(false);
    player->SetActive(false);
    auto* inventory = player->AddComponent<FPInventory>();
    inventory->SetWeaponsContainer(&container->GetTransform());
    inventory->SetGroups({{"Rifles", {{engine::KeyCode::Alpha1, item.get()}}}});
    inventory->SetStartWeaponKey(engine::KeyCode::Alpha1);
    player->SetActive(true);
    Step();
    EXPECT_TRUE(weapon->ActiveSelf());
    // The model shows at once, but the key stays None until the take-in time of 0.5 s is over; the
    // 0.55 s run below passes it with a small margin.
    EXPECT_EQ(inventory->GetActiveWeaponKey(), engine::KeyCode::None);
    RunSeconds(0.55f);
    EXPECT_EQ(inventory->GetActiveWeaponKey(), engine::KeyCode::Alpha1);
}

/// A weapon model with an animator whose controller has the "Idle", "Zoom In" and "Zoom Out" states,
/// held by a first-person player.
engine::AnimatorController* ZoomController() {
    auto clip = [](const std::string& name) {
        auto made = std::make_unique<engine::AnimationClip>();
        made->SetName(name);
        made->SetLength(1.0f);
        made->SetLooping(true);
        // Ownership moves to Resources, and the pointer it hands back is used from here on. The
        // state name is part of the path, which gives the three clips different keys.
        return static_cast<engine::AnimationClip*>(
            engine::Resources::Add("test/WeaponZoom/" + name, std::move(made)));
    };
    engine::AnimatorControllerLayer layer;
    layer.name = "Base";
    // "Idle" is added first and is the state the test expects before any zoom.
    for (const char* state : {"Idle", "Zoom In", "Zoom Out"}) {
        layer.states.push_back(veltra::test::State(state, clip(state)));
    }
    auto controller = std::make_unique<engine::AnimatorController>();
    controller->SetName("WeaponZoom");
    controller->AddLayer(layer);
    return static_cast<engine::AnimatorController*>(
        engine::Resources::Add("test/WeaponZoom.controller", std::move(controller)));
}

TEST_F(WeaponAnimationSystemTest, ZoomStatesPlayOnlyWhileTheWeaponIsOutAndOnDrawingWhileZoomed) {
    engine::SceneObject* player = CreateObject("Player");
    // The player stays inactive until the weapon below it is parented and has its animator and
    // controller, so everything starts together with the hierarchy complete.
    player->SetActive(false);
    player->AddComponent<engine::CharacterMover>();
    auto* controller = player->AddComponent<FPCController>();
    engine::SceneObject* model = CreateObject("Rifle");
    model->GetTransform().SetParent(&player->GetTransform(), false);
    auto* animator = model->AddComponent<engine::Animator>();
    animator->SetController(ZoomController());
    model->AddComponent<WeaponAnimationSystem>()->UseWeaponSwaySystem(false);
    player->SetActive(true);
    Step();
    CameraControl& camera = *controller->GetCameraControl();
    const auto playing = [animator](const char* state) {
        return animator->GetCurrentAnimatorStateInfo(0).IsName(state);
    };
    ASSERT_TRUE(playing("Idle"));

    camera.ZoomIn();
    // The wait gives the animator time to reach the new state before its name is read.
    RunSeconds(0.3f);
    EXPECT_TRUE(playing("Zoom In"));

    // The camera is no longer zoomed when the model comes back, so nothing asks for a zoom state
    // on drawing and the animator still reports the earlier "Zoom In".
    model->SetActive(false);
    camera.ZoomOut();
    model->SetActive(true);
    RunSeconds(0.3f);
    EXPECT_TRUE(playing("Zoom In")) << "zooming out while holstered leaves the animator alone";

    // The camera is already zoomed out here, so it has to zoom in first for the zoom out to be a
    // change the drawn weapon can react to. No frame runs between the two calls, and the later one
    // decides the state.
    camera.ZoomIn();
    camera.ZoomOut();
    RunSeconds(0.3f);
    EXPECT_TRUE(playing("Zoom Out"));

    // The animator is in "Zoom Out" at this point, so finding "Zoom In" afterwards proves that
    // drawing the weapon started it and that it isn't left over from before.
    model->SetActive(false);
    camera.ZoomIn();
    model->SetActive(true);
    RunSeconds(0.3f);
    EXPECT_TRUE(playing("Zoom In")) << "drawn while zoomed, the weapon goes to the zoom state";
}

} // namespace
} // namespace VeltraFPSRuntime::test
