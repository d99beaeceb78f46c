/*
 * Loads the demo scene in two ways: without drawing, to check its objects and the log, and with a
 * renderer, to check the colours in a saved picture. Both tests load through the same helper and
 * step a number of frames before they look at anything, so that the scene is in place and its
 * effect has run. The picture test then projects known world points through the scene's own camera
 * to find the pixels to compare.
 */
#include "engine/core/Find.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/DecalRenderer.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Render.h"
#include "engine/render/Window.h"
#include "tests/engine/render/RenderTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace veltra::test {
namespace {

/// Loads the render demo scene (added to the scene list here, so the test does not depend on it).
void LoadDemo() {
    // The list is copied, extended at its end and set back, so scenes already listed keep their
    // indexes. A negative index means the demo is not listed yet, so calling this again adds no
    // duplicate.
    std::vector<std::string> scenes = engine::SceneManager::BuildList();
    if (engine::SceneManager::BuildIndexOf("RenderDemo") < 0) {
        scenes.push_back("RenderDemo");
        engine::SceneManager::SetBuildList(scenes);
    }
    engine::SceneManager::LoadScene("RenderDemo");
}

using RenderDemoSceneTest = RenderFixture;

TEST_F(RenderDemoSceneTest, LoadsHeadlessWithItsCameraLightAndEffect) {
    // Clearing first means that only lines logged during this load and the following 30 frames can
    // fail the check.
    engine::Log::ClearCapture();
    LoadDemo();
    Step(30);
    for (const auto& line : engine::Log::Captured()) {
        EXPECT_NE(line.level, engine::LogLevel::Error) << line.text;
    }
    engine::Camera* camera = engine::Camera::Main();
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(camera->GetSceneObject().GetName(), "Main Camera");
    auto* fountain = engine::FindObjectOfType<engine::ParticleSystem>();
    ASSERT_NE(fountain, nullptr);
    EXPECT_TRUE(fountain->IsPlaying());
    EXPECT_GT(fountain->GetParticleCount(), 20);
    auto* pyramid = engine::FindByName("Pyramid")->GetComponent<engine::MeshFilter>();
    ASSERT_NE(pyramid->GetSharedMesh(), nullptr);
    EXPECT_EQ(pyramid->GetSharedMesh()->GetVertexCount(), 18);
    EXPECT_NE(engine::FindObjectOfType<engine::DecalRenderer>()->GetSharedMaterial()->GetMainTexture(),
              nullptr);
}

/// Draws the demo and saves it. With VELTRA_DEMO_SCREENSHOT set, it opens a real window on the display
/// the environment names (run it under xvfb-run with SDL_VIDEODRIVER=x11) and writes the picture there.
class RenderDemoPictureTest : public OffscreenRenderFixture {};

TEST_F(RenderDemoPictureTest, DrawsTheRoomWithItsColours) {
    const char* target = std::getenv("VELTRA_DEMO_SCREENSHOT");
    std::filesystem::path file = OutputDir() / "RenderDemo.png";
    // A variable that is set but empty counts as not set, so the test then takes the offscreen
    // path.
    if (target != nullptr && target[0] != '\0') {
        file = target;
        // SDL reads its driver variable when video starts, so it has to be in place before the
        // window opens. The last argument replaces a value that is already there.
        if (const char* driver = std::getenv("VELTRA_DEMO_VIDEODRIVER")) {
            setenv("SDL_VIDEODRIVER", driver, 1);
        }
        ASSERT_TRUE(engine::Window::Open("Veltra render demo", 1280, 720));
        engine::Engine::AddSystem(engine::CreateRenderSystem(engine::RenderMode::Window));
    } else {
        StartRenderer(false);
        if (!HasContext()) {
            GTEST_SKIP() << "no OpenGL context from SDL's offscreen driver";
        }
    }
    LoadDemo();
    Step(45);
    ASSERT_TRUE(engine::Render::SaveScreenshot(file));
    const Picture picture = ReadPng(file);
    ASSERT_EQ(picture.width, engine::Screen::Width());
    // More than 200 different colours rules out a blank picture or one with only flat fills.
    EXPECT_GT(picture.DistinctColours(), 200u);

    engine::Camera& camera = *engine::Camera::Main();
    // Going through the camera keeps the samples on the same objects at any picture size. The
    // world point must be in view and unobstructed, or the pixel belongs to something else.
    auto at = [&](const engine::Vector3& world) {
        const engine::Vector3 screen = camera.WorldToScreenPoint(world);
        return picture.At(static_cast<int>(screen.x), static_cast<int>(screen.y));
    };
    // The red crate's front face, the blue box and the green ramp show their own hue.
    const auto red = at({-3, 0.75f, 2.24f});
    // Lighting changes brightness, so the checks compare channels within one pixel by a margin
    // instead of expecting exact values.
    EXPECT_GT(red[0], red[1] + 60);
    const auto blue = at({5, 1.25f, 4.89f});
    EXPECT_GT(blue[2], blue[0] + 60);
    const auto green = at({3, 0.6f, 0.5f});
    EXPECT_GT(green[1], green[0] + 40);
    EXPECT_GT(green[1], green[2] + 40);
    if (target != nullptr && target[0] != '\0') {
        engine::Log::Info("render demo picture written to " + file.string() + " on " +
                          engine::Window::VideoDriver());
        // This path opened the window itself, so it also cleans up. The engine shuts down first,
        // while the window is still open.
        engine::Engine::Shutdown();
        engine::Window::Close();
    }
}

} // namespace
} // namespace veltra::test
