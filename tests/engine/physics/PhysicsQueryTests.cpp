/*
 * Exercises the scene queries (rays, swept shapes, line checks and overlaps) against small layouts
 * whose hit distances can be worked out by hand. The first group shares a row of boxes along +z,
 * and one table of masks, trigger modes and reaches drives both the ray and the sphere test. The
 * remaining tests build their own scenes for casts that start inside a collider, compound bodies,
 * moved colliders, meshes and terrain. Most queries run without a simulation step, so they also
 * show that colliders can be queried as soon as they are created.
 */
#include "engine/core/Layers.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/TerrainCollider.h"
#include "tests/engine/physics/PhysicsTest.h"

#include <gtest/gtest.h>

namespace veltra::test {
namespace {

using namespace engine;

constexpr int kSecondLayer = 8;
constexpr int kIgnoreRaycastLayer = 2;

/// Along +z from (0, 1, 0): a trigger face at 1.5, a box on "Ignore Raycast" at 2.9, a wall at 4.5 and
/// a wall on layer 8 at 7.5, over a floor whose top is y = 0.
class PhysicsQueryTest : public PhysicsTest {
protected:
    // The base set-up comes first because the helpers below add colliders to the world it
    // prepares.
    void SetUp() override {
        PhysicsTest::SetUp();
        CreateFloor();
        CreateTrigger("Trigger", {0, 1, 2}, {2, 2, 1});
        CreateBox("Hidden", {0, 1, 3}, {1, 1, 0.2f}, kIgnoreRaycastLayer);
        CreateBox("WallA", {0, 1, 5}, {4, 2, 1});
        CreateBox("WallB", {0, 1, 8}, {4, 2, 1}, kSecondLayer);
    }

    // One metre up is the middle of the walls' height, and a swept sphere of radius 0.5 still
    // clears the floor from here.
    const Vector3 origin{0, 1, 0};
};

// One query with its expected outcome, shared by the ray and the sphere test. The distance is the
// ray's; the sphere test subtracts its radius.
struct CastCase {
    const char* name;
    LayerMask mask;
    QueryTriggerInteraction triggers;
    // Matters only for rows with UseGlobal. The Ignore rows set it to true and the Collide row
    // with the default mask sets it to false, to show that an explicit choice wins.
    bool queriesHitTriggers;
    float maxDistance;
    const char* expected; // nullptr: no hit
    float distance;       // of the face that is hit
};

// The default mask leaves out the "Ignore Raycast" layer: with triggers skipped the first hit is
// WallA at 4.5, although Hidden stands nearer at 2.9. Only the row with all layers finds Hidden.
const CastCase kCastCases[] = {
    {"global setting reports triggers", kDefaultRaycastLayers, QueryTriggerInteraction::UseGlobal, true, 100,
     "Trigger", 1.5f},
    {"ignore skips triggers", kDefaultRaycastLayers, QueryTriggerInteraction::Ignore, true, 100, "WallA",
     4.5f},
    {"global setting off skips triggers", kDefaultRaycastLayers, QueryTriggerInteraction::UseGlobal, false,
     100, "WallA", 4.5f},
    {"collide overrides the global setting", kDefaultRaycastLayers, QueryTriggerInteraction::Collide, false,
     100, "Trigger", 1.5f},
    {"all layers include Ignore Raycast", kAllLayers, QueryTriggerInteraction::Ignore, true, 100, "Hidden",
     2.9f},
    {"mask of one layer", 1u << kSecondLayer, QueryTriggerInteraction::Ignore, true, 100, "WallB", 7.5f},
    {"mask without any collider's layer", 1u << 9, QueryTriggerInteraction::Collide, true, 100, nullptr, 0},
    {"too short to reach the wall", kDefaultRaycastLayers, QueryTriggerInteraction::Ignore, true, 4.0f,
     nullptr, 0},
    {"infinite reach", kDefaultRaycastLayers, QueryTriggerInteraction::Ignore, true, Physics::kInfinity,
     "WallA", 4.5f},
};

TEST_F(PhysicsQueryTest, RaycastHonoursMasksTriggersAndDistance) {
    for (const CastCase& c : kCastCases) {
        SCOPED_TRACE(c.name);
        // This setting is global and would carry over from the previous row, so each row sets it,
        // even where the query overrides it.
        Physics::SetQueriesHitTriggers(c.queriesHitTriggers);
        RaycastHit hit;
        const bool found = Physics::Raycast(origin, {0, 0, 1}, hit, c.maxDistance, c.mask, c.triggers);
        // Fatal on a mismatch, because the checks below read a hit that exists only when something
        // was found.
        ASSERT_EQ(found, c.expected != nullptr);
        if (!found) {
            continue;
        }
        ASSERT_TRUE(hit.collider);
        EXPECT_EQ(hit.collider->GetSceneObject().GetName(), c.expected);
        EXPECT_NEAR(hit.distance, c.distance, 1e-3f);
        // The ray starts at z = 0 with a unit direction along z, so the point's z equals the
        // distance.
        EXPECT_NEAR(hit.point.z, c.distance, 1e-3f);
        EXPECT_NEAR(hit.normal.z, -1.0f, 1e-3f);
        EXPECT_FALSE(hit.rigidbody);
        // With no rigidbody involved, the reported transform is the collider's own. For a collider
        // that belongs to a body it is the body's, as the overlap test further down shows.
        EXPECT_EQ(hit.transform.Get(), &hit.collider->GetTransform());
    }
}

TEST_F(PhysicsQueryTest, SphereCastStopsWhereTheSphereTouches) {
    constexpr float kRadius = 0.5f;
    for (const CastCase& c : kCastCases) {
        SCOPED_TRACE(c.name);
        Physics::SetQueriesHitTriggers(c.queriesHitTriggers);
        RaycastHit hit;
        const bool found =
            Physics::SphereCast(origin, kRadius, {0, 0, 1}, hit, c.maxDistance, c.mask, c.triggers);
        // A sphere reaches a face one radius earlier than a ray.
        const bool reachable = c.expected != nullptr && c.distance - kRadius <= c.maxDistance;
        ASSERT_EQ(found, reachable);
        if (!found) {
            continue;
        }
        EXPECT_EQ(hit.collider->GetSceneObject().GetName(), c.expected);
        // The distance is how far the sphere's centre travels: the trigger face at 1.5 is touched
        // after 1.5 - 0.5 = 1.0.
        EXPECT_NEAR(hit.distance, c.distance - kRadius, 0.01f);
        // The contact point lies on the face itself, so the radius is not subtracted here.
        EXPECT_NEAR(hit.point.z, c.distance, 0.01f);
        EXPECT_NEAR(hit.normal.z, -1.0f, 0.01f);
    }
}

TEST_F(PhysicsQueryTest, RaycastAllReportsEveryColliderNearestFirst) {
    // All layers plus Collide lets nothing on the line be filtered out: faces at 1.5, 2.9, 4.5 and
    // 7.5 give four hits.
    const std::vector<RaycastHit> hits =
        Physics::RaycastAll(origin, {0, 0, 1}, 100.0f, kAllLayers, QueryTriggerInteraction::Collide);
    std::vector<std::string> names;
    for (const RaycastHit& hit : hits) {
        names.push_back(hit.collider->GetSceneObject().GetName());
    }
    EXPECT_EQ(names, (std::vector<std::string>{"Trigger", "Hidden", "WallA", "WallB"}));
    // Strictly increasing, so two hits at the same distance would fail as well.
    for (std::size_t i = 1; i < hits.size(); ++i) {
        EXPECT_LT(hits[i - 1].distance, hits[i].distance);
    }
}

TEST_F(PhysicsQueryTest, LinecastFindsOnlyWhatLiesBetweenTheEnds) {
    RaycastHit hit;
    // The line starts at z = 3.5, beyond the trigger and the hidden box, and meets WallA's face at
    // 4.5 after 1 m. The second line ends at 4.4, just 0.1 short of that face.
    EXPECT_TRUE(Physics::Linecast({0, 1, 3.5f}, {0, 1, 6}, hit, kDefaultRaycastLayers,
                                  QueryTriggerInteraction::Ignore));
    EXPECT_EQ(hit.collider->GetSceneObject().GetName(), "WallA");
    EXPECT_NEAR(hit.distance, 1.0f, 1e-3f);
    EXPECT_FALSE(Physics::Linecast({0, 1, 3.5f}, {0, 1, 4.4f}, kDefaultRaycastLayers,
                                   QueryTriggerInteraction::Ignore));
}

TEST_F(PhysicsQueryTest, CapsuleCastUsesTheCapsuleSurface) {
    RaycastHit hit;
    // The two points are the centres of the end spheres, so the capsule spans y = 0.3 to 1.7,
    // clear of the floor and within the wall's height.
    ASSERT_TRUE(Physics::CapsuleCast({0, 0.6f, 0}, {0, 1.4f, 0}, 0.3f, {0, 0, 1}, hit, 10.0f,
                                     kDefaultRaycastLayers, QueryTriggerInteraction::Ignore));
    EXPECT_EQ(hit.collider->GetSceneObject().GetName(), "WallA");
    EXPECT_NEAR(hit.distance, 4.5f - 0.3f, 0.01f);
}

TEST_F(PhysicsQueryTest, DownwardRayReportsTheFloorNormal) {
    RaycastHit hit;
    // The direction has length 2 on purpose: the distance must come back as 5 metres, not as 2.5
    // multiples of the direction. The start at x = 3, z = -3 lies clear of the boxes.
    ASSERT_TRUE(Physics::Raycast({3, 5, -3}, {0, -2, 0}, hit));
    EXPECT_EQ(hit.collider->GetSceneObject().GetName(), "Floor");
    EXPECT_NEAR(hit.distance, 5.0f, 1e-3f);
    EXPECT_NEAR(hit.normal.y, 1.0f, 1e-4f);
}

/// Camera rays and ground checks start inside the character's own collider with all-layer masks.
TEST_F(PhysicsTest, CastsStartingInsideAColliderPassThroughIt) {
    CreateBox("Wall", {0, 1, 5}, {4, 2, 1});

    struct ShapeCase {
        const char* name;
        // A plain function pointer is enough because the lambdas below capture nothing.
        void (*make)(SceneObject&);
    };

    const ShapeCase shapes[] = {
        {"capsule",
         [](SceneObject& o) {
             o.AddComponent<CapsuleCollider>();
         }},
        {"sphere",
         [](SceneObject& o) {
             o.AddComponent<SphereCollider>()->SetRadius(1.0f);
         }},
        {"box",
         [](SceneObject& o) {
             o.AddComponent<BoxCollider>()->SetSize({1, 2, 1});
         }},
        {"mover",
         [](SceneObject& o) {
             o.AddComponent<CharacterMover>();
         }},
    };
    for (const ShapeCase& shape : shapes) {
        SCOPED_TRACE(shape.name);
        SceneObject* player = CreateObject("Player");
        player->GetTransform().SetPosition({0, 1, 0});
        shape.make(*player);
        RaycastHit hit;
        // The ray starts within the player's shape and must not report it, even though the mask
        // covers all layers. The wall behind is the first thing it may return.
        ASSERT_TRUE(Physics::Raycast({0, 1.4f, 0}, {0, 0, 1}, hit, 100.0f, kAllLayers));
        EXPECT_EQ(hit.collider->GetSceneObject().GetName(), "Wall");
        ASSERT_TRUE(Physics::SphereCast({0, 1.2f, 0}, 0.2f, {0, 0, 1}, hit, 100.0f, kAllLayers));
        EXPECT_EQ(hit.collider->GetSceneObject().GetName(), "Wall");
        // From outside, the same collider is in the way.
        ASSERT_TRUE(Physics::Raycast({0, 1.4f, -5}, {0, 0, 1}, hit, 100.0f, kAllLayers));
        EXPECT_EQ(hit.collider->GetSceneObject().GetName(), "Player");
        // From z = -5 the box's near face is 4.5 away, and the sphere of radius 1 is met sooner,
        // at about 4.1 for a ray at this height.
        EXPECT_LT(hit.distance, 4.6f);
        // The next shape takes the same place, so this player must no longer answer queries.
        player->SetActive(false);
    }
}

TEST_F(PhysicsTest, OverlapSphereCountsEveryColliderOnItsOwn) {
    CreateFloor();
    CreateTrigger("Zone", {0, 1, 0}, {1, 1, 1});
    // One body with three colliders inside the sphere.
    Rigidbody* body = CreateBall("Body", {0, 1, 0}, 0.3f);
    body->SetUseGravity(false);
    for (const char* part : {"PartA", "PartB"}) {
        SceneObject* child = CreateObject(part);
        child->GetTransform().SetParent(&body->GetTransform(), false);
        // The fifth character tells the parts apart: PartA goes to x = 0.5, PartB to -0.5. At 0.2
        // wide they cover 0.4 to 0.6 on either side, outside the body's own sphere of radius 0.3.
        child->GetTransform().SetLocalPosition({part[4] == 'A' ? 0.5f : -0.5f, 0, 0});
        child->AddComponent<BoxCollider>()->SetSize({0.2f, 0.2f, 0.2f});
    }
    CreateBox("Far", {10, 1, 0}, {1, 1, 1});

    // The sphere reaches down to y = -0.5 and so into the floor, but not to Far, which begins at x
    // = 9.5. Names sorts the result, so the expected lists are alphabetical and not in query
    // order.
    EXPECT_EQ(Names(Physics::OverlapSphere({0, 1, 0}, 1.5f, kAllLayers, QueryTriggerInteraction::Ignore)),
              (std::vector<std::string>{"Body", "Floor", "PartA", "PartB"}));
    EXPECT_EQ(Names(Physics::OverlapSphere({0, 1, 0}, 1.5f, kAllLayers, QueryTriggerInteraction::Collide)),
              (std::vector<std::string>{"Body", "Floor", "PartA", "PartB", "Zone"}));
    // A small sphere between the parts touches only the body's own sphere.
    EXPECT_EQ(Names(Physics::OverlapSphere({0, 1.2f, 0}, 0.15f, kAllLayers, QueryTriggerInteraction::Ignore)),
              (std::vector<std::string>{"Body"}));

    // A ray onto a child collider reports that collider, with the body it moves with.
    RaycastHit hit;
    ASSERT_TRUE(
        Physics::Raycast({0.5f, 5, 0}, {0, -1, 0}, hit, 10.0f, kAllLayers, QueryTriggerInteraction::Ignore));
    EXPECT_EQ(hit.collider->GetSceneObject().GetName(), "PartA");
    EXPECT_EQ(hit.rigidbody.Get(), body);
    // The child collider was hit, yet the transform is that of the body above it, unlike a hit on
    // a collider without a body.
    EXPECT_EQ(hit.transform.Get(), &body->GetTransform());
}

TEST_F(PhysicsTest, CheckSphereAndOverlapBoxFollowTheMask) {
    CreateBox("Crate", {0, 0.5f, 0}, {1, 1, 1}, 5);
    // The crate's top is at y = 1. A sphere of radius 0.3 at 1.2 reaches down to 0.9 and overlaps;
    // at 1.4 it stops at 1.1 and does not.
    EXPECT_TRUE(Physics::CheckSphere({0, 1.2f, 0}, 0.3f));
    EXPECT_FALSE(Physics::CheckSphere({0, 1.4f, 0}, 0.3f));
    EXPECT_FALSE(Physics::CheckSphere({0, 1.2f, 0}, 0.3f, 1u << 4));
    EXPECT_TRUE(Physics::CheckCapsule({0, 1.2f, 0}, {0, 3, 0}, 0.3f));
    // The second argument is half the size: the box covers x = 0.4 to 1.4 and overlaps the crate,
    // which ends at 0.5. Read as a full size it would begin at 0.65 and miss.
    EXPECT_EQ(Names(Physics::OverlapBox({0.9f, 0.5f, 0}, {0.5f, 0.5f, 0.5f})),
              (std::vector<std::string>{"Crate"}));
    EXPECT_TRUE(Physics::OverlapBox({2, 0.5f, 0}, {0.5f, 0.5f, 0.5f}).empty());
}

TEST_F(PhysicsTest, LayerMatrixDoesNotFilterQueries) {
    CreateBox("Crate", {0, 0.5f, 0}, {1, 1, 1}, 5);
    // The pair is set as (5, 0) and read back as (0, 5), because the matrix is symmetric. It
    // governs contacts between bodies; a ray has only its mask.
    Physics::IgnoreLayerCollision(5, 0);
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(0, 5));
    EXPECT_TRUE(Physics::Raycast({0, 5, 0}, {0, -1, 0}));
}

TEST_F(PhysicsTest, QueriesSeeNewCollidersAtOnceAndMovedOnesAfterAStep) {
    BoxCollider* box = CreateBox("Crate", {0, 0.5f, 0}, {1, 1, 1});
    EXPECT_TRUE(Physics::Raycast({0, 5, 0}, {0, -1, 0}));
    box->GetTransform().SetPosition({10, 0.5f, 0});
    // A collider moved through its transform is picked up by the next step.
    Step(1);
    EXPECT_FALSE(Physics::Raycast({0, 5, 0}, {0, -1, 0}));
    box->GetTransform().SetPosition({0, 0.5f, 0});
    // Does the same without advancing the simulation, for code that moves something and queries it
    // in the same frame.
    Physics::SyncTransforms();
    EXPECT_TRUE(Physics::Raycast({0, 5, 0}, {0, -1, 0}));
    // A change of size needs neither a step nor a sync. The box is centred at 0.5, so a height of
    // 4 puts its top at 0.5 + 2 = 2.5.
    box->SetSize({1, 4, 1});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 5, 0}, {0, -1, 0}, hit));
    EXPECT_NEAR(hit.point.y, 2.5f, 1e-3f);
}

TEST_F(PhysicsTest, MeshHitReportsTriangleAndTextureCoordinate) {
    SceneObject* object = CreateObject("Ground");
    object->GetTransform().SetPosition({0, 1, 0});
    object->GetTransform().SetLocalScale({2, 1, 2});
    auto* mesh = object->AddComponent<MeshCollider>();
    // A 2 x 2 quad (4 x 4 once scaled) as two triangles, with texture coordinates across it.
    mesh->SetMesh({{-1, 0, -1}, {1, 0, -1}, {1, 0, 1}, {-1, 0, 1}}, {0, 2, 1, 0, 3, 2},
                  {{0, 0}, {1, 0}, {1, 1}, {0, 1}});
    RaycastHit hit;
    // World (1, -1) is local (0.5, -0.5) after the scale of 2. That lies in the first triangle,
    // where x is greater than z, and gives texture coordinates (0.5 + 1) / 2 = 0.75 and (-0.5 + 1)
    // / 2 = 0.25.
    ASSERT_TRUE(Physics::Raycast({1, 5, -1}, {0, -1, 0}, hit));
    EXPECT_NEAR(hit.point.y, 1.0f, 1e-4f);
    EXPECT_NEAR(hit.normal.y, 1.0f, 1e-4f);
    ASSERT_EQ(hit.triangleIndex, 0);
    EXPECT_NEAR(hit.textureCoord.x, 0.75f, 1e-3f);
    EXPECT_NEAR(hit.textureCoord.y, 0.25f, 1e-3f);
    const float weights =
        hit.barycentricCoordinate.x + hit.barycentricCoordinate.y + hit.barycentricCoordinate.z;
    EXPECT_NEAR(weights, 1.0f, 1e-4f);
    // Both faces stop rays.
    ASSERT_TRUE(Physics::Raycast({-1, -3, 1}, {0, 1, 0}, hit));
    // World (-1, 1) is local (-0.5, 0.5), on the other side of the diagonal.
    EXPECT_EQ(hit.triangleIndex, 1);
    // The normal faces the ray, so a hit from below reports it pointing down although the
    // triangles are wound to face up.
    EXPECT_NEAR(hit.normal.y, -1.0f, 1e-4f);
}

TEST_F(PhysicsTest, TerrainHeightsMatchRays) {
    SceneObject* object = CreateObject("Terrain");
    object->GetTransform().SetPosition({-10, 0, -10});
    auto* terrain = object->AddComponent<TerrainCollider>();
    // A plane rising along x from 0 to 4 m over 20 m, sampled 5 x 3.
    std::vector<float> heights;
    // Rows run along z and x changes fastest; swapping the loops would make the slope rise along
    // the wrong axis.
    for (int z = 0; z < 3; ++z) {
        for (int x = 0; x < 5; ++x) {
            heights.push_back(static_cast<float>(x) / 4.0f);
        }
    }
    // Samples are fractions of the height: 0 to 1 times 4 m. Five samples over 20 m lie 5 m apart
    // along x, three lie 10 m apart along z.
    terrain->SetHeights(5, 3, heights, {20, 4, 20});

    struct Probe {
        float x;
        float z;
    };

    // Probes between samples are exact too, because the surface is a plane: x = 7.5 gives 17.5 /
    // 20 * 4 = 3.5. The first probe sits right on the corner.
    for (const Probe probe :
         {Probe{-10, -10}, Probe{-5, 3}, Probe{0, 0}, Probe{7.5f, -2}, Probe{9.9f, 9.9f}}) {
        SCOPED_TRACE(testing::Message() << probe.x << "," << probe.z);
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast({probe.x, 50, probe.z}, {0, -1, 0}, hit));
        EXPECT_NEAR(hit.point.y, (probe.x + 10.0f) / 20.0f * 4.0f, 1e-3f);
    }
    // The terrain ends at x = 10, so a ray at 11 finds nothing.
    EXPECT_FALSE(Physics::Raycast({11, 50, 0}, {0, -1, 0}));
}

} // namespace
} // namespace veltra::test
