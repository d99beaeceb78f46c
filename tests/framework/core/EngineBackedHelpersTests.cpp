/*
 * Checks helpers that need live engine objects: the corners of a camera's near clip plane, a ray
 * test towards such corners, and the switching of rigid bodies below a transform. Each test builds
 * a small scene through the fixture and compares the results with positions worked out by hand.
 * The corner points link the first two tests: AMath computes them as ClipPlanePoints, and the ray
 * test takes the same type.
 */
#include "engine/core/SceneObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "framework/core/AMath.h"
#include "framework/core/VeltraExtension.h"
#include "tests/support/SceneFixture.h"

#include <gtest/gtest.h>

namespace {

using engine::Vector3;
using VeltraFPSRuntime::ClipPlanePoints;

class EngineBackedHelpersTest : public veltra::test::SceneFixture {};

// Compares each axis with a small tolerance, because turning the camera brings in sines and
// cosines that are not exact in float.
void ExpectNear(const Vector3& actual, const Vector3& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

TEST_F(EngineBackedHelpersTest, NearClipPlanePointsFollowTheCameraAxes) {
    auto* camera = CreateObject("Camera")->AddComponent<engine::Camera>();
    // All three values enter the result: the angle and the near distance give the half height, and
    // the aspect turns that into the half width.
    camera->fieldOfView = 90.0f;
    camera->nearClipPlane = 1.0f;
    camera->aspect = 2.0f;
    // tan(45) = 1: half height = near = 1 (times the margin), half width = 2.
    ClipPlanePoints points = VeltraFPSRuntime::AMath::NearClipPlanePoints(*camera, {0.0f, 0.0f, 0.0f}, 0.0f);
    ExpectNear(points.UpperLeft, {-2.0f, 1.0f, 1.0f});
    ExpectNear(points.UpperRight, {2.0f, 1.0f, 1.0f});
    ExpectNear(points.LowerLeft, {-2.0f, -1.0f, 1.0f});
    ExpectNear(points.LowerRight, {2.0f, -1.0f, 1.0f});
    // Turned to face +x, from another point, with a 50 % margin.
    camera->GetTransform().SetEulerAngles({0.0f, 90.0f, 0.0f});
    // The margin scales the half sizes but not the distance: 1 * 1.5 = 1.5 up and 2 * 1.5 = 3
    // sideways, still 1 ahead. Facing +x, the camera has its left towards +z, so the upper left
    // corner lies at (1, 1.5, 3) from the given point.
    points = VeltraFPSRuntime::AMath::NearClipPlanePoints(*camera, {1.0f, 2.0f, 3.0f}, 0.5f);
    ExpectNear(points.UpperLeft, Vector3(1.0f, 2.0f, 3.0f) + Vector3(1.0f, 1.5f, 3.0f));
    ExpectNear(points.LowerRight, Vector3(1.0f, 2.0f, 3.0f) + Vector3(1.0f, -1.5f, -3.0f));
}

TEST_F(EngineBackedHelpersTest, CullingRayCastReportsTheFirstCornerThatHits) {
    ClipPlanePoints corners;
    corners.LowerLeft = {-1.0f, -1.0f, 5.0f};
    corners.LowerRight = {1.0f, -1.0f, 5.0f};
    corners.UpperLeft = {-1.0f, 1.0f, 5.0f};
    corners.UpperRight = {1.0f, 1.0f, 5.0f};
    engine::RaycastHit hit;
    // With no collider in the scene yet, none of the rays may report a hit.
    EXPECT_FALSE(
        VeltraFPSRuntime::AMath::CullingRayCast({0, 0, 0}, corners, hit, 10.0f, engine::kAllLayers, {}));
    // A wall that only the right-hand rays reach.
    auto* wall = CreateObject("Wall")->AddComponent<engine::BoxCollider>();
    // At the wall's depth of z = 4 the rays have covered four fifths of their way, so the
    // right-hand ones pass at x = 0.8, close to the wall's centre, and the left-hand ones at x =
    // -0.8, well clear of it.
    wall->GetTransform().SetPosition({1.0f, 0.0f, 4.0f});
    wall->SetSize({1.0f, 4.0f, 0.2f});
    Step(2);
    ASSERT_TRUE(
        VeltraFPSRuntime::AMath::CullingRayCast({0, 0, 0}, corners, hit, 10.0f, engine::kAllLayers, {}));
    EXPECT_EQ(hit.collider.Get(), wall);
    // Both right-hand rays hit the wall, so the sign of y tells which one was reported.
    EXPECT_LT(hit.point.y, 0.0f) << "the lower-right ray comes before the upper-right one";
    // A reach of 2 ends well before the wall.
    EXPECT_FALSE(
        VeltraFPSRuntime::AMath::CullingRayCast({0, 0, 0}, corners, hit, 2.0f, engine::kAllLayers, {}))
        << "out of reach";
}

TEST_F(EngineBackedHelpersTest, SetKinematicSparesTheFirstBodyFound) {
    engine::SceneObject* root = CreateObject("Root");
    auto* own = root->AddComponent<engine::Rigidbody>();
    engine::SceneObject* arm = CreateObject("Arm");
    arm->GetTransform().SetParent(&root->GetTransform());
    auto* armBody = arm->AddComponent<engine::Rigidbody>();
    engine::SceneObject* hand = CreateObject("Hand");
    hand->GetTransform().SetParent(&arm->GetTransform());
    auto* handBody = hand->AddComponent<engine::Rigidbody>();
    // The search starts at the root itself, so the body found first, and left as it was, is the
    // root's own. The bodies below it are switched at any depth, as the hand two levels down
    // shows.
    VeltraFPSRuntime::VeltraExtension::SetKinematic(root->GetTransform(), true);
    EXPECT_FALSE(own->IsKinematic());
    EXPECT_TRUE(armBody->IsKinematic());
    EXPECT_TRUE(handBody->IsKinematic());
}

} // namespace
