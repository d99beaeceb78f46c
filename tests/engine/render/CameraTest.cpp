/*
 * Checks how a camera turns world points into screen pixels, viewport fractions and rays and back,
 * and how cameras are picked and ordered. Tables of setups go through Make, which puts a new
 * camera in the scene, and ExpectNear compares the results with values worked out by hand. The
 * round-trip and ray tests then run the conversions against each other. Screen space starts at the
 * bottom left, with z holding the depth along the camera's forward axis. The last two tests also
 * depend on the order in which cameras are made or sorted.
 */
#include "engine/render/Camera.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/RenderTexture.h"
#include "tests/engine/render/RenderTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace veltra::test {
namespace {

using engine::Camera;
using engine::Vector3;

constexpr float kAspect = 1280.0f / 720.0f;
// Half the height of a 60 degree view at depth 1; at depth 10 the top edge is 10 * 0.577 = 5.77 m
// above the centre.
const float kTan30 = std::tan(30.0f * engine::kDeg2Rad);

// An aggregate, so cases fill it by position and member order matters. Members left out keep their
// defaults: {} is a 90 degree perspective camera at the origin covering the full target.
struct CameraSetup {
    Vector3 position{0.0f};
    Vector3 euler{0.0f};
    float fov = 90.0f;
    engine::Vector4 rect{0.0f, 0.0f, 1.0f, 1.0f};
    bool orthographic = false;
    float orthographicSize = 5.0f;
};

class CameraTest : public RenderFixture {
protected:
    // Each call adds another object and leaves the earlier cameras in place. Aspect, clip planes,
    // depth and target texture keep their defaults, so tests that need other values set them on
    // the returned reference.
    Camera& Make(const CameraSetup& setup) {
        engine::SceneObject* object = CreateObject("Camera");
        object->GetTransform().SetPosition(setup.position);
        object->GetTransform().SetEulerAngles(setup.euler);
        Camera* camera = object->AddComponent<Camera>();
        camera->fieldOfView = setup.fov;
        camera->rect = setup.rect;
        camera->orthographic = setup.orthographic;
        camera->orthographicSize = setup.orthographicSize;
        return *camera;
    }
};

// The tolerance is absolute and shared by the three components, so for screen points it counts as
// pixels in x and y but as metres in z.
void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// A camera at the origin looking +z with a 90 degree view sees, 10 m ahead, a half-height of 10 m and a
// half-width of 10 * 16/9 m on a 1280 x 720 screen.
TEST_F(CameraTest, WorldToScreenPointMatchesKnownSetups) {
    const CameraSetup straight{};
    // A yaw of 90 degrees turns forward to +x and right to -z. Expected values use kTan30 because
    // half of 60 degrees is 30.
    const CameraSetup turnedRight{{0.0f, 2.0f, -10.0f}, {0.0f, 90.0f, 0.0f}, 60.0f};
    // Covers pixels 640 to 1280 across the full height, so its centre is x = 960 and its aspect is
    // 640 / 720.
    const CameraSetup rightHalf{{0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, 90.0f, {0.5f, 0.0f, 0.5f, 1.0f}};
    const CameraSetup ortho{
        {0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, 60.0f, {0.0f, 0.0f, 1.0f, 1.0f}, true, 5.0f};
    const CameraSetup lookingDown{{0.0f, 10.0f, 0.0f}, {90.0f, 0.0f, 0.0f}, 90.0f};

    struct Case {
        const char* name;
        CameraSetup setup;
        Vector3 world;
        Vector3 screen;
    };

    // For the point to the right of turnedRight, half the view's width at 10 m is 10 * 0.577 *
    // 1.78 = 10.26 m, so 5 m lands at 640 + 640 * 5 / 10.26, about 952. In the orthographic case
    // depth plays no part in x: 3 m out of 8.89 m gives 640 + 216 = 856.
    const Case cases[] = {
        {"straight ahead is the centre", straight, {0, 0, 10}, {640, 360, 10}},
        {"top edge", straight, {0, 10, 10}, {640, 720, 10}},
        {"bottom left corner", straight, {-10 * kAspect, -10, 10}, {0, 0, 10}},
        {"right edge nearer", straight, {5 * kAspect, 0, 5}, {1280, 360, 5}},
        {"behind the camera has negative depth", straight, {0, 0, -4}, {640, 360, -4}},
        {"turned right: ahead is +x", turnedRight, {10, 2, -10}, {640, 360, 10}},
        // Turned to +x, the camera's right is -z: 5 m to that side at 10 m.
        {"turned right: its right is -z",
         turnedRight,
         {10, 2, -15},
         {640 + 640 * 5 / (10 * kTan30 * kAspect), 360, 10}},
        {"turned right: up stays up", turnedRight, {10, 2 + 10 * kTan30, -10}, {640, 720, 10}},
        {"right-half viewport centre", rightHalf, {0, 0, 3}, {960, 360, 3}},
        {"right-half viewport top edge uses its own aspect",
         rightHalf,
         {3 * 640.0f / 720.0f, 3, 3},
         {1280, 720, 3}},
        {"orthographic keeps size with distance", ortho, {3, 5, 7}, {640 + 640 * 3 / (5 * kAspect), 720, 7}},
        // Pitched 90 degrees down: forward is -y, up is +z.
        {"looking down: the point below is the centre", lookingDown, {0, 0, 0}, {640, 360, 10}},
        {"looking down: +z is up on screen", lookingDown, {0, 0, 5}, {640, 360 + 360 * 0.5f, 10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Camera& camera = Make(c.setup);
        ExpectNear(camera.WorldToScreenPoint(c.world), c.screen, 0.05f);
    }
}

// Viewport x and y run from 0 at the bottom left to 1 at the top right. For turnedRight's left
// edge at depth 4, half the width is 4 * 0.577 * 1.78 = 4.11 m, which gives z = -10 + 4.11 =
// -5.89.
TEST_F(CameraTest, ViewportToWorldPointMatchesKnownSetups) {
    const CameraSetup straight{};
    const CameraSetup turnedRight{{0.0f, 2.0f, -10.0f}, {0.0f, 90.0f, 0.0f}, 60.0f};
    const CameraSetup ortho{
        {1.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, 60.0f, {0.0f, 0.0f, 1.0f, 1.0f}, true, 5.0f};

    struct Case {
        const char* name;
        CameraSetup setup;
        Vector3 viewport;
        Vector3 world;
    };

    const Case cases[] = {
        {"centre at depth 10", straight, {0.5f, 0.5f, 10}, {0, 0, 10}},
        {"top right at depth 10", straight, {1, 1, 10}, {10 * kAspect, 10, 10}},
        {"bottom left at depth 2", straight, {0, 0, 2}, {-2 * kAspect, -2, 2}},
        {"turned right: centre", turnedRight, {0.5f, 0.5f, 4}, {4, 2, -10}},
        {"turned right: left edge is +z", turnedRight, {0, 0.5f, 4}, {4, 2, -10 + 4 * kTan30 * kAspect}},
        {"orthographic bottom left", ortho, {0, 0, 2}, {1 - 5 * kAspect, -5, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Camera& camera = Make(c.setup);
        ExpectNear(camera.ViewportToWorldPoint(c.viewport), c.world, 1e-3f);
    }
}

TEST_F(CameraTest, ScreenAndWorldPointsRoundTrip) {
    const CameraSetup setups[] = {
        {},
        {{3.0f, 1.5f, -7.0f}, {20.0f, 215.0f, 5.0f}, 55.0f},
        {{0.0f, 0.0f, 0.0f}, {0.0f, 30.0f, 0.0f}, 75.0f, {0.25f, 0.1f, 0.5f, 0.6f}},
        {{-2.0f, 4.0f, 1.0f}, {45.0f, 0.0f, 0.0f}, 60.0f, {0.0f, 0.0f, 1.0f, 1.0f}, true, 3.0f},
    };
    const Vector3 points[] = {{0, 0, 5}, {1, -2, 8}, {-3, 2, 4}, {0.5f, 0.25f, 20}};
    int index = 0;
    for (const CameraSetup& setup : setups) {
        SCOPED_TRACE(index++);
        Camera& camera = Make(setup);
        for (const Vector3& offset : points) {
            // Points placed in front of this camera.
            const Vector3 world = camera.GetTransform().TransformPoint(offset);
            const Vector3 screen = camera.WorldToScreenPoint(world);
            // Make sets no scale, so the offset's local z is the depth.
            EXPECT_NEAR(screen.z, offset.z, 1e-3f);
            ExpectNear(camera.ScreenToWorldPoint(screen), world, 2e-3f);
            ExpectNear(camera.ViewportToScreenPoint(camera.ScreenToViewportPoint(screen)), screen, 1e-3f);
        }
    }
}

TEST_F(CameraTest, ScreenPointToRayPassesThroughThePointSeenThere) {
    const CameraSetup setups[] = {
        {},
        {{3.0f, 1.5f, -7.0f}, {20.0f, 215.0f, 5.0f}, 55.0f},
        {{0.0f, 0.0f, 0.0f}, {0.0f, 30.0f, 0.0f}, 75.0f, {0.25f, 0.1f, 0.5f, 0.6f}},
        {{-2.0f, 4.0f, 1.0f}, {45.0f, 0.0f, 0.0f}, 60.0f, {0.0f, 0.0f, 1.0f, 1.0f}, true, 3.0f},
    };
    int index = 0;
    for (const CameraSetup& setup : setups) {
        SCOPED_TRACE(index++);
        Camera& camera = Make(setup);
        for (const Vector3& offset : {Vector3(0, 0, 6), Vector3(2, -1, 9), Vector3(-1, 1.5f, 3)}) {
            const Vector3 world = camera.GetTransform().TransformPoint(offset);
            const engine::Ray ray = camera.ScreenPointToRay(camera.WorldToScreenPoint(world));
            EXPECT_NEAR(glm::length(ray.direction), 1.0f, 1e-5f);
            // Distance along the ray to the point nearest to world; it is in metres only because
            // the direction has length 1. GetPoint gives world back only if the ray really passes
            // through it.
            const float along = glm::dot(world - ray.origin, ray.direction);
            EXPECT_GT(along, 0.0f);
            ExpectNear(ray.GetPoint(along), world, 2e-3f);
            // The ray starts on the near plane.
            const Vector3 local = camera.GetTransform().InverseTransformPoint(ray.origin);
            EXPECT_NEAR(local.z, camera.nearClipPlane, 1e-4f);
        }
    }
    // At 90 degrees the bottom left corner is (-1.78, -1) at depth 1, which is the direction
    // before normalizing.
    Camera& straight = Make({});
    const engine::Ray corner = straight.ScreenPointToRay({0, 0, 0});
    ExpectNear(corner.direction, glm::normalize(Vector3(-kAspect, -1, 1)), 1e-5f);
}

TEST_F(CameraTest, ScreenToViewportPointUsesThePixelRectangle) {
    // On a 1280 x 720 screen this rect is 640 x 360 pixels starting at (640, 180), so pixel 960
    // maps to (960 - 640) / 640 = 0.5. z passes through unchanged.
    Camera& camera = Make({{0, 0, 0}, {0, 0, 0}, 60.0f, {0.5f, 0.25f, 0.5f, 0.5f}});
    ExpectNear(camera.ScreenToViewportPoint({960, 360, 3}), {0.5f, 0.5f, 3}, 1e-5f);
    ExpectNear(camera.ScreenToViewportPoint({640, 180, 0}), {0, 0, 0}, 1e-5f);
    ExpectNear(camera.ScreenToViewportPoint({1280, 540, 1}), {1, 1, 1}, 1e-5f);
    const engine::Vector4 pixels = camera.GetPixelRect();
    EXPECT_FLOAT_EQ(pixels.x, 640);
    EXPECT_FLOAT_EQ(pixels.y, 180);
    EXPECT_FLOAT_EQ(pixels.z, 640);
    EXPECT_FLOAT_EQ(pixels.w, 360);
    EXPECT_FLOAT_EQ(camera.GetAspect(), 640.0f / 360.0f);
    camera.aspect = 2.0f;
    EXPECT_FLOAT_EQ(camera.GetAspect(), 2.0f);
}

TEST_F(CameraTest, ATargetTextureSetsThePixelSpace) {
    Camera& camera = Make({});
    camera.targetTexture = engine::RenderTexture::Create(256, 128);
    ExpectNear(camera.WorldToScreenPoint({0, 0, 10}), {128, 64, 10}, 1e-3f);
    EXPECT_FLOAT_EQ(camera.GetAspect(), 2.0f);
}

TEST_F(CameraTest, MainIsTheFirstEnabledCameraOnAnActiveObjectTaggedMainCamera) {
    EXPECT_EQ(Camera::Main(), nullptr);
    Camera& untagged = Make({});
    // This camera and the next carry the tag and are made before the expected one, so Main would
    // return one of them if it ignored the enabled or active state.
    Camera& disabled = Make({});
    disabled.GetSceneObject().SetTag("MainCamera");
    disabled.SetEnabled(false);
    Camera& inactive = Make({});
    inactive.GetSceneObject().SetTag("MainCamera");
    inactive.GetSceneObject().SetActive(false);
    EXPECT_EQ(Camera::Main(), nullptr);
    Camera& tagged = Make({});
    tagged.GetSceneObject().SetTag("MainCamera");
    Camera& later = Make({});
    later.GetSceneObject().SetTag("MainCamera");
    EXPECT_EQ(Camera::Main(), &tagged);
    tagged.SetEnabled(false);
    EXPECT_EQ(Camera::Main(), &later);
    (void)untagged;
}

TEST_F(CameraTest, AllCamerasDrawTextureTargetsFirstThenByDepth) {
    Camera& front = Make({});
    front.depth = 5;
    Camera& back = Make({});
    back.depth = -1;
    Camera& scope = Make({});
    // The highest depth of the three, so only the texture target can put it first.
    scope.depth = 10;
    scope.targetTexture = engine::RenderTexture::Create(64, 64);
    Camera& off = Make({});
    off.SetEnabled(false);
    const std::vector<Camera*> order = Camera::AllCameras();
    ASSERT_EQ(order.size(), 3u);
    EXPECT_EQ(order[0], &scope);
    EXPECT_EQ(order[1], &back);
    EXPECT_EQ(order[2], &front);
}

} // namespace
} // namespace veltra::test
