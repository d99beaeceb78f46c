/*
 * Draws random destinations around centres on a flat 20 unit floor and checks that they lie on its
 * mesh, within bounds and well spread. An answer equal to the centre is read as a failed search:
 * the first test skips such draws, and the second demands them when the mesh is out of reach or
 * cleared.
 */
#include "engine/core/Random.h"
#include "engine/nav/NavMesh.h"
#include "framework/core/AMath.h"
#include "tests/framework/ai/AITestSupport.h"

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

namespace VeltraFPSRuntime::AI::test {
namespace {

using engine::Vector3;

class RandomDestinationTest : public AIFixture {};

TEST_F(RandomDestinationTest, PointsLieOnTheMeshNearTheCentre) {
    BuildFloor(20.0f);

    struct Case {
        const char* name;
        Vector3 center;
        float maxDistance;
    };

    const Case cases[] = {
        {"middle of the floor", {0.0f, 0.0f, 0.0f}, 3.0f},
        {"near a corner", {9.0f, 0.0f, 9.0f}, 4.0f},
        {"above the floor", {-5.0f, 1.0f, 2.0f}, 2.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int onTheMesh = 0;
        float spread = 0.0f;
        for (int draw = 0; draw < 40; ++draw) {
            const Vector3 point = AMath::GetRandomDestination(c.center, c.maxDistance);
            if (point == c.center) {
                // The random point fell where no mesh lies within reach (off the floor's edge).
                continue;
            }
            engine::NavMeshHit onMesh;
            ASSERT_TRUE(engine::NavMesh::SamplePosition(point, onMesh, 0.5f));
            EXPECT_LT(onMesh.distance, 0.01f) << "a point of the mesh";
            // The random point is inside the sphere, the mesh point within reach of it.
            EXPECT_LE(glm::distance(point, c.center), 2.0f * c.maxDistance + 1e-3f);
            EXPECT_LE(std::abs(point.x), 10.0f);
            EXPECT_LE(std::abs(point.z), 10.0f);
            spread = std::max(spread, glm::distance(point, c.center));
            ++onTheMesh;
        }
        // Some draws near the corner may miss the mesh, but half of the 40 must hit it, or the
        // checks in the loop would have covered too little.
        EXPECT_GE(onTheMesh, 20);
        EXPECT_GT(spread, 0.5f * c.maxDistance) << "the points are spread, not the centre's projection";
    }
}

TEST_F(RandomDestinationTest, WithoutMeshInReachTheCentreItselfIsAnswered) {
    BuildFloor(20.0f);
    // The floor ends at x = 10. Even at twice the distance of 2, the search gets no closer than x
    // = 56.
    const Vector3 far{60.0f, 0.0f, 0.0f};
    for (int draw = 0; draw < 10; ++draw) {
        EXPECT_EQ(AMath::GetRandomDestination(far, 2.0f), far);
    }
    // The origin had floor beneath it until now, so only the cleared mesh explains the unchanged
    // answer.
    engine::NavMesh::Clear();
    EXPECT_EQ(AMath::GetRandomDestination(Vector3(0.0f), 5.0f), Vector3(0.0f));
}

} // namespace
} // namespace VeltraFPSRuntime::AI::test
