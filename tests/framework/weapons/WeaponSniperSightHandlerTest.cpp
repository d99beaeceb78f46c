/*
 * Checks how a scoped rifle's sight follows the zoom of the player's camera control. The fixture
 * builds a player with the rifle, sight parts and handler below it, and leaves the player inactive
 * until a test has everything wired and switches it on. The tests then zoom through the
 * controller, run frames and read the result from the objects' active flags and the colour of the
 * shared scope material. They cover the full fade in and out, a reversal in mid-fade, holstering,
 * and handlers that lack a required piece.
 */
#include "framework/weapons/WeaponSniperSightHandler.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/CharacterMover.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "framework/character/FPCController.h"
#include "tests/support/SceneFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace VeltraFPSRuntime::test {
namespace {

constexpr engine::Color kBlack{0.0f, 0.0f, 0.0f, 1.0f};

/// A player holding a scoped rifle: the handler on the rifle, a sight camera, the scope image and the
/// reticle under it (all hidden), and the rifle's model renderer. Fades take 0.5 s, linearly.
class WeaponSniperSightHandlerTest : public veltra::test::SceneFixture {
protected:
    // The player is switched off before any component is added, so the handler first becomes
    // active with its camera, images, durations and renderers already set. Each test that uses
    // this rifle activates the player itself.
    void SetUp() override {
        SceneFixture::SetUp();
        player = CreateObject("Player");
        player->SetActive(false);
        player->AddComponent<engine::CharacterMover>();
        controller = player->AddComponent<FPCController>();
        rifle = Child(player, "Sniper");
        model = Child(rifle, "Model")->AddComponent<engine::MeshRenderer>();
        sightCamera = Child(rifle, "SightCamera")->AddComponent<engine::Camera>();
        scopeImage = Child(rifle, "ScopeImage");
        reticle = Child(rifle, "Reticle");
        // The renderers get pointers to the fixture's own materials, which lets the tests read the
        // fade straight from scopeMaterial.
        scopeImage->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(&scopeMaterial);
        reticle->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(&reticleMaterial);
        scopeMaterial.SetColor(kBlack);
        // The sight parts start hidden, so a test can tell that it was the zoom that showed them.
        for (engine::SceneObject* part : {&sightCamera->GetSceneObject(), scopeImage, reticle}) {
            part->SetActive(false);
        }
        handler = rifle->AddComponent<WeaponSniperSightHandler>();
        handler->SetSightCamera(sightCamera);
        handler->SetRenderTextureObj(scopeImage);
        handler->SetSightTextureObj(reticle);
        handler->SetDurationUp(0.5f);
        handler->SetDurationDown(0.5f);
        handler->SetWeaponRenderers({model});
    }

    // Creates the object and hangs it under the parent, so that switching the player or the rifle
    // off also takes the parts below out of play.
    engine::SceneObject* Child(engine::SceneObject* parent, const std::string& name) {
        engine::SceneObject* child = CreateObject(name);
        child->GetTransform().SetParent(&parent->GetTransform(), false);
        return child;
    }

    // Zooming goes through the player's controller and never through the handler, so the tests
    // also cover the link between the two. They call this only after activating the player.
    CameraControl& Look() { return *controller->GetCameraControl(); }

    /// Whether the sight camera, the scope image and the reticle are all shown (true) or all hidden.
    void ExpectSight(bool shown) {
        // Reads the objects' own flags, not their state in the hierarchy. An inactive rifle is
        // therefore not enough to pass the hidden case; the handler must have switched the parts
        // off itself.
        EXPECT_EQ(sightCamera->GetSceneObject().ActiveSelf(), shown);
        EXPECT_EQ(scopeImage->ActiveSelf(), shown);
        EXPECT_EQ(reticle->ActiveSelf(), shown);
        EXPECT_EQ(model->IsEnabled(), !shown) << "the weapon model is hidden while the scope is shown";
    }

    // The red channel stands for the whole colour, because the fade runs between black and white.
    // The tests compare the full colour at the end points.
    float Brightness() const { return scopeMaterial.GetColor().r; }

    engine::Material scopeMaterial;
    engine::Material reticleMaterial;
    // These are plain pointers to objects made by SetUp. GoogleTest builds a new fixture for each
    // test, so none of them carries over.
    engine::SceneObject* player = nullptr;
    FPCController* controller = nullptr;
    engine::SceneObject* rifle = nullptr;
    engine::MeshRenderer* model = nullptr;
    engine::Camera* sightCamera = nullptr;
    engine::SceneObject* scopeImage = nullptr;
    engine::SceneObject* reticle = nullptr;
    WeaponSniperSightHandler* handler = nullptr;
};

TEST_F(WeaponSniperSightHandlerTest, ZoomingShowsAndFadesInTheScopeAndZoomingOutFadesAndHidesIt) {
    player->SetActive(true);
    ASSERT_TRUE(handler->IsReady());
    ExpectSight(false);

    // No frame runs between the zoom and the next check, so the parts must appear within the
    // ZoomIn call itself and only the colour may take time.
    Look().ZoomIn();
    ExpectSight(true);
    EXPECT_TRUE(handler->IsFading());
    // 0.25 s of a 0.5 s linear fade gives a brightness near 0.5. The test asks only for a value
    // strictly between the ends, so it does not depend on frame rounding.
    RunSeconds(0.25f);
    EXPECT_GT(Brightness(), 0.0f);
    EXPECT_LT(Brightness(), 1.0f) << "half-way through the fade";
    // This makes 0.65 s in all, past the 0.5 s fade, so the colour must have stopped at exactly
    // white.
    RunSeconds(0.4f);
    EXPECT_FLOAT_EQ(Brightness(), 1.0f);
    EXPECT_EQ(scopeMaterial.GetColor(), (engine::Color{1.0f, 1.0f, 1.0f, 1.0f}));
    EXPECT_FALSE(handler->IsFading());
    ExpectSight(true);

    Look().ZoomOut();
    // The parts have to stay visible while the scope darkens and may be hidden only once black is
    // reached, which is why the sight is checked here and again after the fade.
    RunSeconds(0.25f);
    ExpectSight(true);
    EXPECT_LT(Brightness(), 1.0f);
    EXPECT_GT(Brightness(), 0.0f);
    RunSeconds(0.4f);
    EXPECT_EQ(scopeMaterial.GetColor(), kBlack);
    ExpectSight(false);
}

TEST_F(WeaponSniperSightHandlerTest, ZoomingOutDuringTheFadeInTurnsBackFromTheCurrentColour) {
    player->SetActive(true);
    Look().ZoomIn();
    // 0.2 s of the 0.5 s fade brings the brightness to about 0.4.
    RunSeconds(0.2f);
    const float reached = Brightness();
    ASSERT_GT(reached, 0.0f);
    ASSERT_LT(reached, 1.0f);
    Look().ZoomOut();
    // Read without running a frame, so ZoomOut must already have taken its first step. With about
    // 0.4 reached, the value has to lie between 0.2 and 0.4: a fade restarted from white would be
    // above that range, and one restarted from black below it.
    const float first = Brightness();
    EXPECT_LT(first, reached) << "heading for black";
    EXPECT_GT(first, reached * 0.5f) << "from the current colour, not from white or black";
    RunSeconds(0.6f);
    EXPECT_EQ(scopeMaterial.GetColor(), kBlack);
    ExpectSight(false);
}

TEST_F(WeaponSniperSightHandlerTest, AHolsteredWeaponIgnoresTheZoomAndDrawsZoomedWithTheScope) {
    player->SetActive(true);
    rifle->SetActive(false);
    // The zoom changes while the rifle is inactive, and the wait is longer than a whole fade, so a
    // handler that still reacted would have left a visible scope or a brighter colour.
    Look().ZoomIn();
    RunSeconds(0.6f);
    ExpectSight(false);
    EXPECT_EQ(scopeMaterial.GetColor(), kBlack);

    // The camera is still zoomed from before, so drawing the rifle must pick up that state at
    // once, without a new zoom call. The colour then fades in as usual.
    rifle->SetActive(true);
    ExpectSight(true);
    RunSeconds(0.6f);
    EXPECT_FLOAT_EQ(Brightness(), 1.0f);

    rifle->SetActive(false);
    ExpectSight(false); // holstering hides the scope at once
    EXPECT_FALSE(handler->IsFading());
}

TEST_F(WeaponSniperSightHandlerTest, WithoutItsPiecesTheHandlerDoesNothing) {
    struct Case {
        const char* name;
        bool withScopeMaterial;
        bool withReticleMaterial;
        bool underPlayer;
    };

    // The first two rows each take away one material and the last one takes away the controller,
    // so a failure points to the piece that was not checked.
    const Case cases[] = {
        {"scope image without material", false, true, true},
        {"reticle without material", true, false, true},
        {"no player controller above", true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::SceneObject* holder = CreateObject("Holder");
        holder->SetActive(false);
        FPCController* owner = nullptr;
        if (c.underPlayer) {
            holder->AddComponent<engine::CharacterMover>();
            owner = holder->AddComponent<FPCController>();
        }
        // The gun is built under an inactive holder, so the handler meets its incomplete setup
        // only when the holder is switched on below.
        engine::SceneObject* gun = Child(holder, "Gun");
        engine::SceneObject* image = Child(gun, "Image");
        engine::SceneObject* cross = Child(gun, "Cross");
        image->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(c.withScopeMaterial ? &scopeMaterial
                                                                                           : nullptr);
        cross->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(
            c.withReticleMaterial ? &reticleMaterial : nullptr);
        // Left visible by the designer: a handler that does nothing must not hide them either.
        auto* idle = gun->AddComponent<WeaponSniperSightHandler>();
        idle->SetRenderTextureObj(image);
        idle->SetSightTextureObj(cross);
        holder->SetActive(true);
        EXPECT_FALSE(idle->IsReady());
        // Without a controller there is nothing to zoom, so that row checks only the waiting and
        // the switching off and on.
        if (owner != nullptr) {
            owner->GetCameraControl()->ZoomIn();
        }
        RunSeconds(0.3f);
        EXPECT_FALSE(idle->IsFading());
        EXPECT_EQ(scopeMaterial.GetColor(), kBlack);
        // Holstering a working rifle hides its scope, as the test above shows. An idle handler has
        // to leave both images alone on the way out and on the way back in.
        gun->SetActive(false);
        gun->SetActive(true);
        EXPECT_TRUE(image->ActiveSelf());
        EXPECT_TRUE(cross->ActiveSelf());
    }
}

} // namespace
} // namespace VeltraFPSRuntime::test
