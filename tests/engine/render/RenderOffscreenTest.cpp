/*
 * Renders small scenes into an offscreen OpenGL context, saves each picture as a PNG and compares
 * pixels at places computed by projecting world points through the camera. Unlit materials and a
 * fixed background colour make most pixels predictable to within a step or two, while lit surfaces
 * are judged by margins. What is queued for a single frame, such as overlay quads and debug lines,
 * must be captured after exactly one step. The last tests need no graphics context: they check
 * headless behaviour and the refusal to open a window without a display.
 */
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/level/LevelGeometry.h"
#include "engine/render/Camera.h"
#include "engine/render/DecalRenderer.h"
#include "engine/render/DrawList2D.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Primitives.h"
#include "engine/render/Render.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Window.h"
#include "tests/engine/render/RenderTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

namespace veltra::test {
namespace {

using engine::Color;
using engine::Material;
using engine::Vector3;

// Each channel is the camera's background times 255, rounded: 0.1 gives 25.5, stored as 26, and
// 0.2 gives 51. It must stay in step with the colour set in MakeCamera.
constexpr int kBackground[3] = {26, 26, 51}; // (0.1, 0.1, 0.2)

class RenderOffscreenTest : public OffscreenRenderFixture {
protected:
    // A skip raised during SetUp keeps the test body from running, so the tests can rely on having
    // a context.
    void SetUp() override {
        OffscreenRenderFixture::SetUp();
        StartRenderer(false);
        if (!HasContext()) {
            GTEST_SKIP() << "no OpenGL context from SDL's offscreen driver";
        }
    }

    // The position is set before LookAt, because the direction depends on where the camera stands.
    // Each camera made here carries the main camera tag, so a test that adds further ones has to
    // retag them.
    engine::Camera& MakeCamera(const Vector3& position, const Vector3& lookAt) {
        engine::SceneObject* object = CreateObject("Main Camera");
        object->SetTag("MainCamera");
        object->GetTransform().SetPosition(position);
        object->GetTransform().LookAt(lookAt);
        auto* camera = object->AddComponent<engine::Camera>();
        camera->backgroundColor = Color{0.1f, 0.1f, 0.2f, 1.0f};
        return *camera;
    }

    // Size is the full edge length, so a face lies half of it from the centre. The default Unlit
    // shader puts the given colour on screen unshaded, which allows near-exact comparisons. Each
    // box gets a material of its own, so colouring one does not change another.
    engine::SceneObject* MakeBox(const Vector3& position, float size, const Color& color,
                                 const char* shader = "Unlit") {
        engine::SceneObject* box = engine::Primitives::CreatePrimitive(engine::PrimitiveType::Cube, "Box");
        box->GetTransform().SetPosition(position);
        box->GetTransform().SetLocalScale(Vector3(size));
        Material* material = Material::Create(shader);
        material->SetColor(color);
        box->GetComponent<engine::MeshRenderer>()->SetSharedMaterial(material);
        return box;
    }

    // Takes two frames before saving, so content queued for one frame is already gone from the
    // picture. Tests of such content call Step(1) and save by themselves. A failed save is
    // recorded, but the function still goes on to read the file. The name becomes the file name,
    // so each picture needs its own.
    Picture Shoot(const std::string& name) {
        Step(2);
        const std::filesystem::path file = OutputDir() / (name + ".png");
        EXPECT_TRUE(engine::Render::SaveScreenshot(file));
        return ReadPng(file);
    }

    // Drops the depth in z and cuts x and y down to whole pixels.
    static std::array<int, 4> At(const Picture& picture, const Vector3& screen) {
        return picture.At(static_cast<int>(screen.x), static_cast<int>(screen.y));
    }
};

TEST_F(RenderOffscreenTest, AColouredBoxAppearsWhereTheCameraProjectsIt) {
    // The camera looks to the left of the box, so the box appears off centre and a mirrored or
    // shifted projection would miss the sample points.
    engine::Camera& camera = MakeCamera({0, 1.5f, -6}, {0.5f, 1, 2});
    const Vector3 centre{1, 1, 2};
    MakeBox(centre, 1.5f, Color{1, 0, 0, 1});

    const Picture picture = Shoot("box");
    ASSERT_EQ(picture.width, engine::Screen::Width());
    ASSERT_EQ(picture.height, engine::Screen::Height());
    EXPECT_GE(picture.DistinctColours(), 2u) << "the picture is blank";

    // The face towards the camera: its centre and points well inside it are red.
    const Vector3 face = centre + Vector3(0, 0, -0.75f);
    // The face reaches 0.75 from its centre, so offsets of 0.5 stay 0.25 inside its edges.
    for (const Vector3& offset : {Vector3(0), Vector3(0.5f, 0.5f, 0), Vector3(-0.5f, -0.5f, 0)}) {
        const Vector3 screen = camera.WorldToScreenPoint(face + offset);
        SCOPED_TRACE(testing::Message() << "pixel " << screen.x << ", " << screen.y);
        EXPECT_LE(ColourDistance(At(picture, screen), 255, 0, 0), 2);
    }
    // Just beyond the box, and in a corner, only the background shows.
    for (const Vector3& outside : {centre + Vector3(0, 1.2f, 0), centre + Vector3(-1.4f, 0, -0.75f)}) {
        // The first point is 0.45 above the box's top and the second 0.65 beyond its left side,
        // both clear of the edges.
        const Vector3 screen = camera.WorldToScreenPoint(outside);
        SCOPED_TRACE(testing::Message() << "pixel " << screen.x << ", " << screen.y);
        EXPECT_LE(ColourDistance(At(picture, screen), kBackground[0], kBackground[1], kBackground[2]), 1);
    }
    EXPECT_LE(ColourDistance(picture.At(3, 3), kBackground[0], kBackground[1], kBackground[2]), 1);
}

TEST_F(RenderOffscreenTest, LitLevelGeometryShowsItsColoursAndTheSunShadesItsFaces) {
    engine::Camera& camera = MakeCamera({0, 6, -8}, {0, 0, 0});
    engine::SceneObject* sun = CreateObject("Sun");
    sun->GetTransform().SetEulerAngles({50, 30, 0});
    sun->AddComponent<engine::Light>()->color = Color{1, 1, 1, 1};
    auto* level = CreateObject("Level")->AddComponent<engine::LevelGeometry>();
    engine::LevelShape floor;
    // A centre at -0.5 with a height of 1 puts the floor's top at y = 0, where the grass sample is
    // taken. The crate stands on it from y = 0 to 2, so its top is sampled at y = 2.
    floor.center = {0, -0.5f, 0};
    floor.size = {10, 1, 10};
    floor.color = {0.1f, 0.8f, 0.1f, 1};
    level->AddShape(floor);
    engine::LevelShape crate;
    crate.center = {2, 1, 0};
    crate.size = {2, 2, 2};
    crate.material = Material::Create("Unlit");
    // The cast gives access to SetColor through the shape's more general material reference. It is
    // valid because the line above stored a Material there.
    static_cast<Material*>(crate.material.Get())->SetColor(Color{0, 0, 1, 1});
    level->AddShape(crate);

    const Picture picture = Shoot("level");
    const auto grass = At(picture, camera.WorldToScreenPoint({-2, 0, -1}));
    EXPECT_GT(grass[1], grass[0] + 60);
    EXPECT_GT(grass[1], grass[2] + 60);
    // A shape with a material shows the material's colour, not the shape's.
    const auto crateTop = At(picture, camera.WorldToScreenPoint({2, 2, 0}));
    EXPECT_LE(ColourDistance(crateTop, 0, 0, 255), 2);

    // Turning the sun to graze the floor darkens it; ambient light keeps it from black.
    sun->GetTransform().SetEulerAngles({2, 30, 0});
    // Under ordinary diffuse shading a level floor receives light by the sine of the sun's pitch,
    // so going from 50 to 2 degrees cuts the direct part from about 0.77 to 0.03. The camera has
    // not moved, so the same world point gives the same pixel.
    const auto grazed = At(Shoot("level-grazed"), camera.WorldToScreenPoint({-2, 0, -1}));
    EXPECT_LT(grazed[1], grass[1] - 40);
    EXPECT_GT(grazed[1], 20);
}

TEST_F(RenderOffscreenTest, TheOverlayIsDrawnOverTheViewAndClearedEachFrame) {
    MakeCamera({0, 0, -5}, {0, 0, 0});
    MakeBox({0, 0, 0}, 2, Color{1, 0, 0, 1});
    // The white cells are (1, 0) and (0, 1); the other two stay black. Filtering is off so that
    // each cell is one flat colour when stretched, and Apply comes after these changes. The quads
    // hold a pointer to this local texture, so it must outlive the frame that draws them.
    engine::Texture checker(2, 2, Color{0, 0, 0, 1});
    checker.SetPixel(1, 0, Color{1, 1, 1, 1});
    checker.SetPixel(0, 1, Color{1, 1, 1, 1});
    checker.linearFiltering = false;
    checker.Apply();
    auto addQuads = [&] {
        engine::Quad2D solid;
        // Corners run from bottom left to top left, top right and bottom right, in pixels with y
        // going up.
        solid.corners[0] = {100, 100};
        solid.corners[1] = {100, 200};
        solid.corners[2] = {200, 200};
        solid.corners[3] = {200, 100};
        solid.color = Color{0, 1, 0, 0.5f};
        engine::DrawList2D::Add(solid);
        engine::Quad2D textured = solid;
        // Each copy moves 300 pixels to the right, so the textured quad covers x from 400 to 500
        // and the clipped one from 700 to 800. Both are 100 pixels wide, which makes each checker
        // cell 50 pixels.
        for (auto& corner : textured.corners) {
            corner += engine::Vector2(300, 0);
        }
        textured.color = Color{1, 1, 1, 1};
        textured.texture = &checker;
        engine::DrawList2D::Add(textured);
        engine::Quad2D clipped = textured;
        for (auto& corner : clipped.corners) {
            corner += engine::Vector2(300, 0);
        }
        // The clip is x, y, width and height. It keeps x from 700 to 750, which is exactly the
        // left column of cells.
        clipped.clip = {700, 100, 50, 100};
        engine::DrawList2D::Add(clipped);
    };
    addQuads();
    Step(1);
    EXPECT_TRUE(engine::DrawList2D::Quads().empty());
    const std::filesystem::path file = OutputDir() / "overlay.png";
    ASSERT_TRUE(engine::Render::SaveScreenshot(file));
    const Picture picture = ReadPng(file);
    // Half-transparent green over the background.
    const auto blended = picture.At(150, 150);
    // Half of the quad's colour is added to half of the background: red is 26 / 2 = 13, green is
    // (255 + 26) / 2 = 140 and blue is 51 / 2 = 25.
    EXPECT_NEAR(blended[0], kBackground[0] / 2, 2);
    EXPECT_NEAR(blended[1], (255 + kBackground[1]) / 2, 2);
    EXPECT_NEAR(blended[2], kBackground[2] / 2, 2);
    // The checker's bottom-left cell is black, bottom-right white (texture rows run bottom up).
    EXPECT_LE(ColourDistance(picture.At(425, 125), 0, 0, 0), 1);
    EXPECT_LE(ColourDistance(picture.At(475, 125), 255, 255, 255), 1);
    EXPECT_LE(ColourDistance(picture.At(425, 175), 255, 255, 255), 1);
    // Clipped to its left half: the left cells show, the right ones do not.
    EXPECT_LE(ColourDistance(picture.At(725, 125), 0, 0, 0), 1);
    EXPECT_LE(ColourDistance(picture.At(725, 175), 255, 255, 255), 1);
    EXPECT_LE(ColourDistance(picture.At(775, 175), kBackground[0], kBackground[1], kBackground[2]), 1);
    EXPECT_LE(ColourDistance(picture.At(775, 125), kBackground[0], kBackground[1], kBackground[2]), 1);
    // The box in the middle is untouched by the overlay.
    EXPECT_LE(ColourDistance(picture.At(640, 360), 255, 0, 0), 2);

    // Nothing added for the next frame: the quads are gone.
    const Picture next = Shoot("overlay-next");
    EXPECT_LE(ColourDistance(next.At(150, 150), kBackground[0], kBackground[1], kBackground[2]), 1);
}

TEST_F(RenderOffscreenTest, ACameraWithATargetTextureRendersIntoIt) {
    MakeCamera({0, 0, -5}, {0, 0, 20}).cullingMask = 1u << 5; // sees nothing of layer 0
    engine::SceneObject* scopeObject = CreateObject("Scope");
    scopeObject->GetTransform().SetPosition({0, 0, -5});
    auto* scope = scopeObject->AddComponent<engine::Camera>();
    scope->targetTexture = engine::RenderTexture::Create(64, 32);
    scope->backgroundColor = Color{0, 0, 0, 1};
    // The narrow view lets the box fill the middle of the texture while its corners still show the
    // black background.
    scope->fieldOfView = 20;
    MakeBox({0, 0, 0}, 1, Color{1, 1, 0, 1});

    const Picture screen = Shoot("scope-screen");
    // The middle of the screen stays plain background, so the second camera's image goes only into
    // its texture.
    EXPECT_LE(ColourDistance(screen.At(640, 360), kBackground[0], kBackground[1], kBackground[2]), 1);
    engine::RenderTexture& target = *scope->targetTexture;
    // The image has to be copied back from the graphics side before GetPixel can return what was
    // drawn.
    ASSERT_TRUE(engine::Render::ReadPixels(target));
    ASSERT_EQ(target.Width(), 64);
    const Color middle = target.GetPixel(32, 16);
    EXPECT_NEAR(middle.r, 1, 0.01f);
    EXPECT_NEAR(middle.g, 1, 0.01f);
    EXPECT_NEAR(middle.b, 0, 0.01f);
    const Color corner = target.GetPixel(0, 0);
    EXPECT_NEAR(corner.r, 0, 0.01f);

    // The texture shows on a quad the screen camera sees.
    engine::SceneObject* monitor =
        engine::Primitives::CreatePrimitive(engine::PrimitiveType::Quad, "Monitor");
    // Layer 5 is the only one in the screen camera's mask. The yellow box stays on layer 0, so
    // yellow in the middle of the screen can only come through the texture.
    monitor->SetLayer(5);
    monitor->GetTransform().SetPosition({0, 0, 0});
    monitor->GetTransform().SetLocalScale({4, 2, 1});
    Material* screenMaterial = Material::Create("Unlit");
    screenMaterial->SetMainTexture(&target);
    monitor->GetComponent<engine::MeshRenderer>()->SetSharedMaterial(screenMaterial);
    const Picture shown = Shoot("scope-monitor");
    EXPECT_LE(ColourDistance(shown.At(640, 360), 255, 255, 0), 3);
}

TEST_F(RenderOffscreenTest, OutlineMaterialsDrawAStencilledRimAroundTheMesh) {
    engine::Camera& camera = MakeCamera({0, 0, -5}, {0, 0, 0});
    engine::SceneObject* ball = engine::Primitives::CreatePrimitive(engine::PrimitiveType::Sphere);
    ball->GetTransform().SetLocalScale(Vector3(2));
    Material* body = Material::Create("Unlit");
    body->SetColor(Color{1, 1, 1, 1});
    // The mask marks the stencil where the mesh is; the fill draws the grown mesh only outside it.
    Material* mask = Material::Create("Outline");
    mask->SetFloat("_OutlineWidth", 0);
    mask->SetInt("_ColorMask", 0);
    mask->SetInt("_ZTest", 8);
    // The mask and the fill share this stencil reference, so the fill tests against the very value
    // the mask leaves behind.
    mask->SetInt("_Stencil", 1);
    mask->SetInt("_StencilComp", 8);
    mask->SetInt("_StencilOp", 2);
    Material* fill = Material::Create("Outline");
    fill->SetColor("_OutlineColor", Color{1, 1, 0, 1});
    fill->SetFloat("_OutlineWidth", 10);
    fill->SetInt("_ZTest", 8);
    fill->SetInt("_Stencil", 1);
    fill->SetInt("_StencilComp", 6);
    // The ball is drawn with all three materials. The mask has to take effect before the fill, or
    // the fill would find no marks and cover the white body.
    ball->GetComponent<engine::MeshRenderer>()->SetSharedMaterials({body, mask, fill});

    const Picture picture = Shoot("outline");
    const Vector3 centre = camera.WorldToScreenPoint({0, 0, 0});
    // The silhouette's edge on screen, to the right of the centre.
    const float radius = camera.WorldToScreenPoint({0, 0, 0}).x -
                         camera.WorldToScreenPoint(Vector3(0) - camera.GetTransform().Right() * 1.0f).x;
    // This projects the ball's radius of 1, but perspective makes the visible outline slightly
    // larger: at distance 5 it is 5 / sqrt(24), about 1.02. The sample 5 pixels out leaves room
    // for that and still lands in the rim, while 25 pixels out is well past it.
    const float edge = centre.x + std::abs(radius) * 1.0f;
    EXPECT_LE(
        ColourDistance(picture.At(static_cast<int>(centre.x), static_cast<int>(centre.y)), 255, 255, 255), 2);
    EXPECT_LE(ColourDistance(picture.At(static_cast<int>(edge + 5), static_cast<int>(centre.y)), 255, 255, 0),
              2);
    EXPECT_LE(ColourDistance(picture.At(static_cast<int>(edge + 25), static_cast<int>(centre.y)),
                             kBackground[0], kBackground[1], kBackground[2]),
              1);
}

TEST_F(RenderOffscreenTest, ParticlesDecalsAndDebugLinesShowUp) {
    engine::Camera& camera = MakeCamera({0, 1, -6}, {0, 1, 0});
    engine::SceneObject* wall = MakeBox({0, 1, 1}, 4, Color{1, 1, 1, 1});
    // Replaces the even scale from MakeBox with a thin slab. Its front face is at z = 1 - 0.1 =
    // 0.9, exactly where the decal sits, so the decal has to win over a surface at the same depth.
    wall->GetTransform().SetLocalScale({6, 4, 0.2f});

    engine::SceneObject* decalObject = CreateObject("Decal");
    decalObject->GetTransform().SetPosition({-1.5f, 1, 0.9f});
    // The decal faces along -z, away from the wall and towards the camera.
    decalObject->GetTransform().SetRotation(engine::LookRotation({0, 0, -1}));
    auto* decal = decalObject->AddComponent<engine::DecalRenderer>();
    decal->size = {0.8f, 0.8f};
    decal->color = Color{1, 0, 0, 1};
    decal->lifetime = 1.0f;
    // With a 0.1 s fade at the end of a 1 s life, the decal is still fully opaque in the first
    // picture.
    decal->fadeDuration = 0.1f;

    engine::SceneObject* effect = CreateObject("Effect");
    // The object stays inactive until the settings are in, because the burst at time 0 goes off
    // when play starts.
    effect->SetActive(false);
    effect->GetTransform().SetPosition({1.5f, 1, 0});
    auto* particles = effect->AddComponent<engine::ParticleSystem>();
    particles->startSpeed = {0, 0};
    particles->shapeRadius = 0;
    particles->startSize = {1.5f, 1.5f};
    particles->startColor = Color{0, 0, 1, 1};
    particles->emissionRate = 0;
    // With no speed and no radius the three particles lie on the same spot, so their soft blue
    // layers build up enough to cover the white wall.
    particles->bursts = {{0, 3}};
    effect->SetActive(true);

    const Vector3 from{-2, 2.5f, 0.5f};
    const Vector3 to{2, 2.5f, 0.5f};
    engine::Render::DrawLine(from, to, Color{0, 1, 0, 1});
    engine::Render::DrawLine(from, to, Color{0, 1, 0, 1});
    // A single step, since the lines queued above are drawn for just the next frame.
    Step(1);
    const std::filesystem::path file = OutputDir() / "effects.png";
    ASSERT_TRUE(engine::Render::SaveScreenshot(file));
    const Picture picture = ReadPng(file);

    EXPECT_LE(ColourDistance(At(picture, camera.WorldToScreenPoint({-1.5f, 1, 0.9f})), 255, 0, 0), 2);
    const auto puff = At(picture, camera.WorldToScreenPoint({1.5f, 1, 0}));
    EXPECT_GT(puff[2], puff[0] + 100) << "the soft particle's blue core covers the white wall";
    const Vector3 middle = camera.WorldToScreenPoint((from + to) * 0.5f);
    bool green = false;
    // The line is thin and may land one row away from the rounded position, so the rows above and
    // below count too.
    for (int dy = -1; dy <= 1; ++dy) {
        green =
            green || ColourDistance(picture.At(static_cast<int>(middle.x), static_cast<int>(middle.y) + dy),
                                    0, 255, 0) <= 2;
    }
    EXPECT_TRUE(green);
    EXPECT_TRUE(engine::Render::DebugLines().empty());

    // Once the decal has faded, the wall shows again; the line was for one frame only.
    const Picture later = Shoot("effects-later");
    // Together with the frames already stepped, this takes the decal past its one-second life.
    RunSeconds(1.0f);
    const Picture faded = Shoot("effects-faded");
    EXPECT_LE(ColourDistance(At(faded, camera.WorldToScreenPoint({-1.5f, 1, 0.9f})), 255, 255, 255), 2);
    EXPECT_LE(ColourDistance(later.At(static_cast<int>(middle.x), static_cast<int>(middle.y)), 255, 255, 255),
              2);
}

TEST_F(RenderOffscreenTest, CamerasDrawInDepthOrderIntoTheirRectanglesWithTheirClearFlags) {
    engine::Camera& main = MakeCamera({0, 0, -5}, {0, 0, 0});
    MakeBox({0, 0, 0}, 1, Color{1, 0, 0, 1});
    engine::SceneObject* badge = MakeBox({0, 0, 0}, 0.4f, Color{1, 1, 0, 1});
    badge->SetLayer(5);
    // Leaves out layer 5 and keeps the others, so the main camera does not draw the badge.
    main.cullingMask = ~(1u << 5);

    // Drawn after the main camera: the right half, cleared to green, without the red box.
    engine::Camera& side = MakeCamera({0, 0, -5}, {0, 0, 0});
    // MakeCamera tagged this one as a main camera as well; removing the tag leaves a single main
    // camera.
    side.GetSceneObject().SetTag("Untagged");
    side.depth = 1;
    // The rectangle is x, y, width and height as fractions of the screen, so this is the right
    // half.
    side.rect = {0.5f, 0, 0.5f, 1};
    side.backgroundColor = Color{0, 1, 0, 1};
    side.cullingMask = 0;
    // Drawn last over everything: only the badge layer, keeping the colours below.
    engine::Camera& overlay = MakeCamera({0, 0, -5}, {0, 0, 0});
    overlay.GetSceneObject().SetTag("Untagged");
    overlay.depth = 2;
    // Depth is cleared but colour is kept. The badge's front is at z = -0.2, behind the red box's
    // front at -0.5, so without a fresh depth buffer the overlay could not show it where the two
    // overlap.
    overlay.clearFlags = engine::CameraClearFlags::Depth;
    overlay.cullingMask = 1u << 5;
    overlay.rect = {0, 0, 0.5f, 1};

    const Picture picture = Shoot("cameras");
    EXPECT_LE(ColourDistance(picture.At(1100, 600), 0, 255, 0), 1);
    EXPECT_LE(ColourDistance(picture.At(100, 600), kBackground[0], kBackground[1], kBackground[2]), 1);
    // The box straddles the middle: its left half stays, its right half was cleared away.
    const Vector3 left = main.WorldToScreenPoint({-0.35f, 0.3f, -0.5f});
    const Vector3 right = main.WorldToScreenPoint({0.35f, 0.3f, -0.5f});
    // Both points lie on the red box's front face. Only the right one turns green, which needs the
    // side camera to clear its half after the main camera has drawn.
    EXPECT_LE(ColourDistance(At(picture, left), 255, 0, 0), 2);
    EXPECT_LE(ColourDistance(At(picture, right), 0, 255, 0), 1);
    // The badge, seen by the half-width overlay camera with its own aspect, sits in its rectangle.
    const Vector3 badgeCentre = overlay.WorldToScreenPoint({0, 0, -0.2f});
    // The overlay camera's projection takes its rectangle into account, so the centre of its view
    // lies in the left half of the screen, not at 640.
    EXPECT_LT(badgeCentre.x, 640);
    EXPECT_LE(ColourDistance(At(picture, badgeCentre), 255, 255, 0), 2);
}

TEST_F(RenderOffscreenTest, ALineRendererDrawsARibbonOfItsWidthAndColours) {
    engine::Camera& camera = MakeCamera({0, 0, -5}, {0, 0, 0});
    auto* line = CreateObject("Line")->AddComponent<engine::LineRenderer>();
    // The two segments are equally long, so the apex is half-way both by distance and by point
    // count.
    line->positions = {{-2, -1, 0}, {0, 1, 0}, {2, -1, 0}};
    line->startWidth = line->endWidth = 0.3f;
    line->startColor = Color{1, 0, 0, 1};
    line->endColor = Color{0, 0, 1, 1};

    const Picture picture = Shoot("line");
    // The samples sit on the centre line just inside each end, about 2.5 percent along, where the
    // gradient has hardly left its end colour.
    const auto start = At(picture, camera.WorldToScreenPoint({-1.9f, -0.9f, 0}));
    const auto end = At(picture, camera.WorldToScreenPoint({1.9f, -0.9f, 0}));
    EXPECT_GT(start[0], 200);
    EXPECT_LT(start[2], 60);
    EXPECT_GT(end[2], 200);
    EXPECT_LT(end[0], 60);
    // Half-way along, both colours mix; 0.3 m off the line there is only background.
    const auto apex = At(picture, camera.WorldToScreenPoint({0, 0.95f, 0}));
    EXPECT_NEAR(apex[0], 128, 12);
    EXPECT_NEAR(apex[2], 128, 12);
    // This point is 0.4 above the apex. The ribbon is 0.15 wide on each side, and even a pointed
    // corner at this right angle reaches only 0.15 * sqrt(2), about 0.21.
    EXPECT_LE(ColourDistance(At(picture, camera.WorldToScreenPoint({0, 1.4f, 0})), kBackground[0],
                             kBackground[1], kBackground[2]),
              1);
}

TEST_F(RenderOffscreenTest, AnOpenGlEsContextDrawsTheSamePicture) {
    MakeCamera({0, 1.5f, -6}, {0.5f, 1, 2});
    MakeBox({1, 1, 2}, 1.5f, Color{1, 0.5f, 0, 1}, "Lit");
    engine::SceneObject* sun = CreateObject("Sun");
    sun->GetTransform().SetEulerAngles({40, -30, 0});
    sun->AddComponent<engine::Light>();
    // Taken before the renderer is started again, because the ES context then takes over while the
    // scene's objects stay the same.
    const Picture desktop = Shoot("desktop");

    StartRenderer(true);
    if (!HasContext()) {
        GTEST_SKIP() << "no OpenGL ES context";
    }
    // Without this check the test could compare desktop OpenGL with itself and pass.
    ASSERT_TRUE(engine::Window::IsGles());
    const Picture es = Shoot("es");
    ASSERT_EQ(es.width, desktop.width);
    ASSERT_EQ(es.height, desktop.height);
    std::size_t different = 0;
    // Compares single channels, not whole pixels, and ignores differences of up to 2. One channel
    // in a thousand may differ more, which leaves room for edge pixels that the two contexts
    // rasterise differently. The equal sizes asserted above keep the index in range for both
    // pictures.
    for (std::size_t index = 0; index < es.rgba.size(); ++index) {
        different += std::abs(es.rgba[index] - desktop.rgba[index]) > 2 ? 1 : 0;
    }
    EXPECT_LE(different, es.rgba.size() / 1000);
    // The background and at least two differently lit faces must show, so two equally blank
    // pictures would fail.
    EXPECT_GE(es.DistinctColours(), 3u);
}

using RenderHeadlessTest = RenderFixture;

TEST_F(RenderHeadlessTest, HeadlessOnlyClearsTheDrawListAndHasNoScreenshot) {
    engine::Engine::AddSystem(engine::CreateRenderSystem(engine::RenderMode::Headless));
    engine::DrawList2D::Add(engine::Quad2D{});
    engine::Render::DrawLine({0, 0, 0}, {1, 1, 1}, Color{});
    // Nothing is drawn here, yet both queues must still be emptied, or they would grow with every
    // frame.
    Step(1);
    EXPECT_TRUE(engine::DrawList2D::Quads().empty());
    EXPECT_TRUE(engine::Render::DebugLines().empty());
    EXPECT_FALSE(engine::Render::IsAvailable());
    // Cleared so that the last captured line can only come from the screenshot attempt.
    engine::Log::ClearCapture();
    EXPECT_FALSE(engine::Render::SaveScreenshot(DataDir() / "none.png"));
    EXPECT_FALSE(std::filesystem::exists(DataDir() / "none.png"));
    // Calling back() on an empty list is undefined, so the test ends here if nothing was logged.
    ASSERT_FALSE(engine::Log::Captured().empty());
    EXPECT_EQ(engine::Log::Captured().back().level, engine::LogLevel::Error);
}

/// Sets or clears environment variables for one test and puts them back afterwards.
class ScopedEnvironment {
public:
    // The value is copied before the variable is removed, since the pointer from getenv need not
    // stay valid afterwards. A variable that did not exist is saved as nullopt, which keeps it
    // apart from one that was empty. Use each name once per object: a second call would record it
    // as absent, and that later entry is applied last.
    void Unset(const char* name) {
        const char* value = std::getenv(name);
        saved.emplace_back(name, value != nullptr ? std::optional<std::string>(value) : std::nullopt);
        unsetenv(name);
    }

    // Environment variables belong to the whole process, so they are restored even when a failed
    // ASSERT leaves the test early.
    ~ScopedEnvironment() {
        for (const auto& [name, value] : saved) {
            if (value) {
                setenv(name.c_str(), value->c_str(), 1);
            } else {
                unsetenv(name.c_str());
            }
        }
    }

private:
    std::vector<std::pair<std::string, std::optional<std::string>>> saved;
};

TEST_F(RenderHeadlessTest, WithoutADisplayTheWindowRefusesToOpenAndSuggestsHeadless) {
    ScopedEnvironment environment;
    // SDL can find a display through any of these three variables, so all of them have to go.
    environment.Unset("DISPLAY");
    environment.Unset("WAYLAND_DISPLAY");
    environment.Unset("SDL_VIDEODRIVER");
    engine::Log::ClearCapture();
    const engine::Result<bool> opened = engine::Window::Open("Veltra", 640, 480);
    ASSERT_FALSE(opened);
    EXPECT_FALSE(engine::Window::IsOpen());
    // The hint must reach both the caller, through the result's message, and the log, through its
    // last line.
    EXPECT_NE(opened.Message().find("--headless"), std::string::npos) << opened.Message();
    ASSERT_FALSE(engine::Log::Captured().empty());
    EXPECT_NE(engine::Log::Captured().back().text.find("--headless"), std::string::npos);
}

} // namespace
} // namespace veltra::test
