/*
 * Lays out a small level from boxes and checks path status, point sampling, the build cache and
 * walking agents on it. SetUp() only adds the shapes, so a test has to build the mesh before it
 * asks for a path or a sample. Building hands no mesh back: it leaves shared state behind the
 * engine::NavMesh functions, which later queries read. The agent tests set a destination and then
 * step the scene before they read positions.
 */
#include "engine/level/LevelGeometry.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "tests/support/SceneFixture.h"

#include <gtest/gtest.h>

namespace {

using engine::LevelShape;
using engine::LevelShapeKind;
using engine::Vector3;
using engine::NavMesh::BuildCached;

/// Horizontal length: the mesh surface sits a little above the floor it was built from.
float Flat(const Vector3& v) {
    return std::hypot(v.x, v.z);
}

/// A 20 x 20 m floor with a 4 m long wall across its middle (too high to climb), and a closed
/// 4 x 4 m pen of high walls at (7, 7) that nothing can reach.
class NavMeshTest : public veltra::test::SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        level = CreateObject("Level")->AddComponent<engine::LevelGeometry>();
        // The floor is centred half its thickness down, so its top is at y = 0 and its edges at 10
        // m from the origin. The wall covers z = -4 to 4, which leaves 6 m of floor past each end.
        level->AddShape(Box({0.0f, -0.5f, 0.0f}, {20.0f, 1.0f, 20.0f}));
        level->AddShape(Box({0.0f, 1.0f, 0.0f}, {1.0f, 2.0f, 8.0f}));
        // Each pen wall is 5 m long and reaches from 4.5 to 9.5, past the inner faces at 5 and 9,
        // so the walls overlap at the corners and leave no gap.
        for (const auto& [center, size] :
             std::vector<std::pair<Vector3, Vector3>>{{{7.0f, 1.5f, 4.8f}, {5.0f, 3.0f, 0.4f}},
                                                      {{7.0f, 1.5f, 9.2f}, {5.0f, 3.0f, 0.4f}},
                                                      {{4.8f, 1.5f, 7.0f}, {0.4f, 3.0f, 5.0f}},
                                                      {{9.2f, 1.5f, 7.0f}, {0.4f, 3.0f, 5.0f}}}) {
            level->AddShape(Box(center, size));
        }
    }

    static LevelShape Box(const Vector3& center, const Vector3& size) {
        LevelShape shape;
        shape.kind = LevelShapeKind::Box;
        shape.center = center;
        shape.size = size;
        return shape;
    }

    void Build() {
        const auto built = engine::NavMesh::Build(level->BuildTriangles());
        ASSERT_TRUE(built) << built.Message();
    }

    engine::LevelGeometry* level = nullptr;
};

TEST_F(NavMeshTest, PathsGoAroundWallsAndReportTheirStatus) {
    Build();
    engine::NavPath path;
    ASSERT_TRUE(engine::NavMesh::CalculatePath({-5.0f, 0.0f, 0.0f}, {5.0f, 0.0f, 0.0f}, path));
    EXPECT_EQ(path.status, engine::NavPathStatus::Complete);
    ASSERT_GE(path.corners.size(), 3u) << "a straight line would cross the wall";
    EXPECT_NEAR(path.corners.back().x, 5.0f, 0.2f);
    // Taking the absolute z accepts a detour round either end of the wall, as both are equally
    // long.
    float longest = 0.0f;
    for (const Vector3& corner : path.corners) {
        longest = std::max(longest, std::abs(corner.z));
    }
    EXPECT_GT(longest, 4.0f) << "the path must pass the end of the 8 m wall";

    // Inside the pen is walkable but unreachable from outside: the path stops short.
    ASSERT_TRUE(engine::NavMesh::CalculatePath({-5.0f, 0.0f, 0.0f}, {7.0f, 0.0f, 7.0f}, path));
    EXPECT_EQ(path.status, engine::NavPathStatus::Partial);
    EXPECT_GT(glm::distance(path.corners.back(), Vector3(7.0f, 0.0f, 7.0f)), 0.8f);

    // The target is 40 m beyond the floor's edge. The path object still holds the partial result,
    // so a failure must overwrite the status too.
    EXPECT_FALSE(engine::NavMesh::CalculatePath({-5.0f, 0.0f, 0.0f}, {50.0f, 0.0f, 50.0f}, path));
    EXPECT_EQ(path.status, engine::NavPathStatus::Invalid);
}

TEST_F(NavMeshTest, SamplingFindsTheNearestPointWithinTheDistance) {
    Build();

    struct Case {
        const char* name;
        Vector3 source;
        float maxDistance;
        bool hit;
    };

    // The floor ends at x = 10, so x = 12 is 2 m off and within the 3 m reach, while x = 15 is 5 m
    // off and misses.
    const Case cases[] = {
        {"above the floor", {3.0f, 1.0f, 3.0f}, 2.0f, true},
        {"too far above", {3.0f, 6.0f, 3.0f}, 2.0f, false},
        {"beside the level", {12.0f, 0.0f, 0.0f}, 3.0f, true},
        {"far beside the level", {15.0f, 0.0f, 0.0f}, 3.0f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::NavMeshHit hit;
        EXPECT_EQ(engine::NavMesh::SamplePosition(c.source, hit, c.maxDistance), c.hit);
        EXPECT_EQ(hit.hit, c.hit);
        if (c.hit) {
            EXPECT_LE(hit.distance, c.maxDistance);
            EXPECT_NEAR(hit.position.y, 0.0f, 0.25f);
        }
    }
}

TEST_F(NavMeshTest, SecondBuildOfTheSameLevelReadsTheCache) {
    const auto triangles = level->BuildTriangles();
    // Starts as true so that the first check proves the call wrote false to it.
    bool fromCache = true;
    ASSERT_TRUE(BuildCached(triangles, {}, DataDir() / "nav", &fromCache));
    EXPECT_FALSE(fromCache);
    const int polygons = engine::NavMesh::PolygonCount();
    ASSERT_TRUE(BuildCached(triangles, {}, DataDir() / "nav", &fromCache));
    EXPECT_TRUE(fromCache);
    EXPECT_EQ(engine::NavMesh::PolygonCount(), polygons);
    // Moving a single vertex must count as another level, even though the number of triangles is
    // unchanged.
    engine::LevelTriangles moved = triangles;
    moved.vertices.front().x += 0.5f;
    ASSERT_TRUE(BuildCached(moved, {}, DataDir() / "nav", &fromCache));
    EXPECT_FALSE(fromCache);
}

TEST_F(NavMeshTest, AnEmptyLevelIsAReportedFailure) {
    const auto built = engine::NavMesh::Build(engine::LevelTriangles{});
    EXPECT_FALSE(built);
    EXPECT_NE(built.Message().find("no level geometry"), std::string::npos);
    EXPECT_FALSE(engine::NavMesh::IsBuilt());
}

TEST_F(NavMeshTest, AgentsArriveStopAndAvoidEachOther) {
    Build();
    auto* first = CreateObject("First")->AddComponent<engine::NavMeshAgent>();
    first->GetTransform().SetPosition({-6.0f, 0.0f, -1.0f});
    auto* second = CreateObject("Second")->AddComponent<engine::NavMeshAgent>();
    second->GetTransform().SetPosition({-6.0f, 0.0f, 1.0f});
    second->SetStoppingDistance(1.0f);
    Step(1);
    ASSERT_TRUE(first->SetDestination({6.0f, 0.0f, -1.0f}));
    ASSERT_TRUE(second->SetDestination({6.0f, 0.0f, 1.0f}));
    // SetDestination() accepts the request at once but leaves the path to a later step, so it is
    // still pending here.
    EXPECT_TRUE(first->PathPending());
    float closest = 100.0f;
    for (int frame = 0; frame < 60 * 12; ++frame) {
        Step(1);
        closest = std::min(closest, glm::distance(first->GetTransform().GetPosition(),
                                                  second->GetTransform().GetPosition()));
    }
    EXPECT_FALSE(first->PathPending());
    EXPECT_TRUE(first->HasPath());
    EXPECT_EQ(first->GetPathStatus(), engine::NavPathStatus::Complete);
    EXPECT_LT(Flat(first->GetTransform().GetPosition() - Vector3(6.0f, 0.0f, -1.0f)), 0.3f);
    const float secondLeft = Flat(second->GetTransform().GetPosition() - Vector3(6.0f, 0.0f, 1.0f));
    // The stopping distance of 1 m is checked with 0.3 m of slack either way.
    EXPECT_LT(secondLeft, 1.3f);
    EXPECT_GT(secondLeft, 0.7f) << "the stopping distance keeps it short of the target";
    EXPECT_LT(glm::length(first->GetVelocity()), 0.1f);
    EXPECT_GT(closest, 0.6f) << "avoidance keeps the two apart";
}

TEST_F(NavMeshTest, StoppedAgentsHoldAndWritingTheTransformTeleports) {
    Build();
    auto* agent = CreateObject("Agent")->AddComponent<engine::NavMeshAgent>();
    agent->GetTransform().SetPosition({-6.0f, 0.0f, -6.0f});
    Step(1);
    ASSERT_TRUE(agent->SetDestination({-6.0f, 0.0f, 6.0f}));
    agent->IsStopped(true);
    RunSeconds(1.0f);
    EXPECT_LT(Flat(agent->GetTransform().GetPosition() - Vector3(-6.0f, 0.0f, -6.0f)), 0.05f);
    agent->IsStopped(false);
    // No new destination is given, so the old one must survive the jump. From z = 3 the agent has
    // 3 m left; covering all 12 m from z = -6 in 2 s would take about 6 m/s.
    agent->GetTransform().SetPosition({-6.0f, 0.0f, 3.0f});
    RunSeconds(2.0f);
    EXPECT_LT(Flat(agent->GetTransform().GetPosition() - Vector3(-6.0f, 0.0f, 6.0f)), 0.3f);
}

} // namespace
