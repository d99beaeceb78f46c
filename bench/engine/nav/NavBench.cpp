/*
 * Times three navigation costs: building a mesh from level triangles, finding paths through a
 * built mesh, and stepping 50 agents that cross each other's way. The first two work on bare
 * triangles without starting the engine; the third starts it, because agents are components on
 * scene objects, and uses a plain floor. The mesh is reached through static calls, so the path and
 * agent benchmarks each build their own before timing.
 */
#include "app/Bootstrap.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/level/LevelGeometry.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"

#include <benchmark/benchmark.h>

#include <filesystem>

namespace {

/// A 60 x 60 m level with a grid of 36 crates and walls, about the size of a campaign level.
engine::LevelTriangles CampaignLevel() {
    engine::LevelTriangles triangles;
    const engine::Matrix4 identity(1.0f);
    engine::LevelShape floor;
    floor.center = {0.0f, -0.5f, 0.0f};
    floor.size = {60.0f, 1.0f, 60.0f};
    engine::LevelGeometry::AppendShapeTriangles(floor, identity, 0, triangles);
    std::uint32_t index = 1;
    for (int x = -25; x <= 25; x += 10) {
        for (int z = -25; z <= 25; z += 10) {
            engine::LevelShape crate;
            // Crates are 2 high and centred at y 1, so they stand on the floor slab, whose top is
            // at y 0.
            crate.center = {static_cast<float>(x), 1.0f, static_cast<float>(z)};
            // The comparison adds 0 or 1 to the width: at x -25, z -5 the sum -30 divides by 3 and
            // the crate is 3 wide, while at z -25 the sum is -50 and it stays 2 wide.
            crate.size = {2.0f + static_cast<float>((x + z) % 3 == 0), 2.0f, 3.0f};
            engine::LevelGeometry::AppendShapeTriangles(crate, identity, index++, triangles);
        }
    }
    return triangles;
}

void StartEngine() {
    engine::Log::SetEcho(false);
    veltra::StartOptions options;
    options.dataDir = std::filesystem::temp_directory_path() / "veltra-nav-bench";
    veltra::StartEngine(options);
}

void NavMeshBuildOfACampaignLevel(benchmark::State& state) {
    const engine::LevelTriangles level = CampaignLevel();
    for (auto _ : state) {
        const auto built = engine::NavMesh::Build(level);
        benchmark::DoNotOptimize(built.Ok());
    }
    state.counters["polygons"] = engine::NavMesh::PolygonCount();
}

BENCHMARK(NavMeshBuildOfACampaignLevel)->Unit(benchmark::kMillisecond);

void NavMeshPathQuery(benchmark::State& state) {
    (void)engine::NavMesh::Build(CampaignLevel());
    engine::NavPath path;
    float offset = 0.0f;
    for (auto _ : state) {
        // The offset climbs in steps of 0.37 up to about 8.14 and then drops to 0, so the queries
        // cycle through 23 different pairs of start and goal instead of repeating one.
        offset = offset > 8.0f ? 0.0f : offset + 0.37f;
        const bool found = engine::NavMesh::CalculatePath({-28.0f, 0.0f, -28.0f + offset},
                                                          {28.0f, 0.0f, 27.0f - offset}, path);
        benchmark::DoNotOptimize(found);
    }
    state.SetItemsProcessed(state.iterations());
}

BENCHMARK(NavMeshPathQuery);

void FiftyAgentsWithAvoidanceOneFrame(benchmark::State& state) {
    StartEngine();
    auto* level = engine::SceneObject::Create("Level")->AddComponent<engine::LevelGeometry>();
    engine::LevelShape floor;
    floor.center = {0.0f, -0.5f, 0.0f};
    floor.size = {60.0f, 1.0f, 60.0f};
    level->AddShape(floor);
    (void)engine::NavMesh::Build(level->BuildTriangles());
    std::vector<engine::NavMeshAgent*> agents;
    for (int index = 0; index < 50; ++index) {
        auto* agent = engine::SceneObject::Create("Agent")->AddComponent<engine::NavMeshAgent>();
        const float x = static_cast<float>(index % 10) * 2.0f - 10.0f;
        const float z = static_cast<float>(index / 10) * 2.0f - 20.0f;
        agent->GetTransform().SetPosition({x, 0.0f, z});
        agents.push_back(agent);
    }
    engine::Engine::RunFrame(1.0f / 60.0f);
    for (std::size_t index = 0; index < agents.size(); ++index) {
        // Opposite targets so the agents cross each other.
        const engine::Vector3 from = agents[index]->GetTransform().GetPosition();
        // Negating x and z mirrors the position through the origin: an agent at (-10, 0, -20)
        // heads for (10, 0, 20).
        agents[index]->SetDestination({-from.x, 0.0f, -from.z});
    }
    for (auto _ : state) {
        // Only the agents' step is timed, not a whole frame. They are not put back between
        // iterations, so each iteration continues from where the last one left them.
        engine::NavMeshAgent::StepAll(1.0f / 60.0f);
    }
    veltra::StopEngine();
}

BENCHMARK(FiftyAgentsWithAvoidanceOneFrame)->Unit(benchmark::kMicrosecond);

} // namespace
