/*
 * Builds one rifle hierarchy in the template scene, gives five weapon components distinct
 * settings, instantiates the rifle once and compares the copy with what was set. Three kinds of
 * reference take part: links to the rifle's own children, which must be redirected to the copied
 * children, a link to a camera outside the rifle, and links to loaded assets, which must both stay
 * as they are. The children are therefore looked up by name under the copy, while the camera and
 * the assets are compared with the original pointers.
 */
#include "engine/audio/AudioClip.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/data/Instantiate.h"
#include "engine/data/Resources.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "framework/character/ShakeMapping.h"
#include "framework/weapons/CollisionSound.h"
#include "framework/weapons/DecalObject.h"
#include "framework/weapons/FPCameraZoom.h"
#include "framework/weapons/WeaponAnimationEventHandler.h"
#include "framework/weapons/WeaponSniperSightHandler.h"
#include "tests/support/SceneFixture.h"

#include <gtest/gtest.h>

#include <string>

namespace VeltraFPSRuntime::test {
namespace {

/// Weapon prefabs are copied through the registered fields: a copy must carry every setting, and its
/// references into its own hierarchy must point into the copy.
class WeaponEffectsCopyTest : public veltra::test::SceneFixture {};

// Puts the child in the template scene, where the rifle itself is created, so the whole hierarchy
// stays a template until it is instantiated.
engine::SceneObject* ChildOf(engine::SceneObject* parent, const std::string& name) {
    engine::SceneObject* child = engine::SceneObject::Create(name, &engine::SceneManager::TemplateScene());
    child->GetTransform().SetParent(&parent->GetTransform(), false);
    return child;
}

// Looks at direct children only and returns the first match, or null when no child has the name.
// The rifle's children are one level deep and have different names, so a lookup under the copy has
// a single answer.
engine::SceneObject* FindChild(engine::SceneObject& root, const std::string& name) {
    for (engine::Transform* child : root.GetTransform().Children()) {
        if (child->GetSceneObject().GetName() == name) {
            return &child->GetSceneObject();
        }
    }
    return nullptr;
}

TEST_F(WeaponEffectsCopyTest, ACopiedWeaponKeepsItsEffectSettings) {
    auto* clip = engine::Resources::Load<engine::AudioClip>("sounds/impacts/metal.wav");
    auto* shakes = engine::Resources::Load<ShakeMapping>("data/character/ShakeMapping.json");
    ASSERT_NE(clip, nullptr);
    ASSERT_NE(shakes, nullptr);
    // This camera is made apart from the rifle and is not its child, so copying the rifle has no
    // counterpart to redirect the reference to.
    engine::Camera* view = CreateObject("Camera")->AddComponent<engine::Camera>();

    engine::SceneObject* rifle = engine::SceneObject::Create("Rifle", &engine::SceneManager::TemplateScene());
    engine::SceneObject* scope = ChildOf(rifle, "Scope");
    engine::SceneObject* reticle = ChildOf(rifle, "Reticle");
    engine::Camera* sight = ChildOf(rifle, "SightCamera")->AddComponent<engine::Camera>();
    auto* model = ChildOf(rifle, "Model")->AddComponent<engine::MeshRenderer>();

    auto* handler = rifle->AddComponent<WeaponSniperSightHandler>();
    handler->SetSightCamera(sight);
    handler->SetRenderTextureObj(scope);
    handler->SetSightTextureObj(reticle);
    // The two durations differ, so a copy that mixed them up would fail the checks below.
    handler->SetDurationUp(0.3f);
    handler->SetDurationDown(0.7f);
    handler->SetUpCurve(engine::AnimationCurve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f));
    handler->SetWeaponRenderers({model});
    auto* zoom = rifle->AddComponent<FPCameraZoom>();
    zoom->SetFPCamera(view);
    zoom->SetZoomFOVValue(20.0f);
    zoom->SetDefaultFOVValue(65.0f);
    zoom->SetZoomTime(4.0f);
    auto* events = rifle->AddComponent<WeaponAnimationEventHandler>();
    events->SetShakePropertiesMapping(shakes);
    auto* knock = rifle->AddComponent<CollisionSound>();
    knock->SetKickSounds({{clip, 2.5f}});
    auto* mark = rifle->AddComponent<DecalObject>();
    mark->SetRotationAxis(DecalObject::RotationAxis::Y);
    mark->RandomizeScale(false);
    mark->SetSounds({clip});

    engine::SceneObject* copy = engine::Instantiate(*rifle);
    ASSERT_NE(copy, nullptr);

    const auto* copiedHandler = copy->GetComponent<WeaponSniperSightHandler>();
    ASSERT_NE(copiedHandler, nullptr);
    // The expected object is the copy's own child. A reference still aimed at the source rifle's
    // scope would be another object of the same name, and the comparison would fail.
    EXPECT_EQ(copiedHandler->GetRenderTextureObj(), FindChild(*copy, "Scope"));
    EXPECT_EQ(copiedHandler->GetSightTextureObj(), FindChild(*copy, "Reticle"));
    ASSERT_NE(copiedHandler->GetSightCamera(), nullptr);
    // A component reference is checked through its owner: the camera must sit on the copied
    // SightCamera object.
    EXPECT_EQ(&copiedHandler->GetSightCamera()->GetSceneObject(), FindChild(*copy, "SightCamera"));
    ASSERT_EQ(copiedHandler->GetWeaponRenderers().size(), 1u);
    EXPECT_EQ(copiedHandler->GetWeaponRenderers()[0].Get(),
              FindChild(*copy, "Model")->GetComponent<engine::MeshRenderer>());
    EXPECT_FLOAT_EQ(copiedHandler->GetDurationUp(), 0.3f);
    EXPECT_FLOAT_EQ(copiedHandler->GetDurationDown(), 0.7f);
    // The curve is compared by sampling it. A quarter of the way is a telling point, because
    // halfway a symmetric ease and a straight line both give 0.5.
    EXPECT_NEAR(copiedHandler->GetUpCurve().Evaluate(0.25f),
                engine::AnimationCurve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f).Evaluate(0.25f), 1e-5f);

    const auto* copiedZoom = copy->GetComponent<FPCameraZoom>();
    ASSERT_NE(copiedZoom, nullptr);
    EXPECT_EQ(copiedZoom->GetFPCamera(), view) << "a reference outside the weapon stays";
    EXPECT_FLOAT_EQ(copiedZoom->GetZoomFOVValue(), 20.0f);
    EXPECT_FLOAT_EQ(copiedZoom->GetDefaultFOVValue(), 65.0f);
    EXPECT_FLOAT_EQ(copiedZoom->GetZoomTime(), 4.0f);

    // Assets are shared, not duplicated, so the copy must hold the very pointer that was loaded.
    EXPECT_EQ(copy->GetComponent<WeaponAnimationEventHandler>()->GetShakePropertiesMapping(), shakes);
    const auto& kicks = copy->GetComponent<CollisionSound>()->GetKickSounds();
    ASSERT_EQ(kicks.size(), 1u);
    EXPECT_EQ(kicks[0].GetSound(), clip);
    EXPECT_FLOAT_EQ(kicks[0].GetVelocity(), 2.5f);
    const auto* copiedMark = copy->GetComponent<DecalObject>();
    EXPECT_EQ(copiedMark->GetRotationAxis(), DecalObject::RotationAxis::Y);
    EXPECT_FALSE(copiedMark->RandomizeScale());
    ASSERT_EQ(copiedMark->GetSounds().size(), 1u);
    EXPECT_EQ(copiedMark->GetSounds()[0].Get(), clip);
}

} // namespace
} // namespace VeltraFPSRuntime::test
