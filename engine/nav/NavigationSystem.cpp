/*
 * Turns level geometry into a navigation mesh when a scene loads, and steps the agents on each
 * animation call. SceneLoaded gathers world-space triangles from the level geometry, then has the
 * mesh built or read back from the cache directory given at construction. The mesh is global state
 * behind NavMesh's static functions, so it is cleared both before a system is created and when one
 * is destroyed.
 */
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/level/LevelGeometry.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"

#include <fmt/format.h>

namespace engine {
namespace {

/// Builds the navigation mesh of each loaded scene from its level geometry and moves the agents.
class NavigationSystem final : public EngineSystem {
public:
    const char* Kind() const override { return "navigation"; }

    explicit NavigationSystem(std::filesystem::path directory) : cacheDir(std::move(directory)) {}

    ~NavigationSystem() override { NavMesh::Clear(); }

    void SceneLoaded(Scene& scene) override {
        LevelTriangles triangles;
        for (LevelGeometry* geometry : LevelGeometry::All()) {
            const Matrix4 toWorld = geometry->GetTransform().LocalToWorldMatrix();
            for (std::size_t index = 0; index < geometry->Shapes().size(); ++index) {
                // The matrix puts shapes from differently placed objects into one shared space.
                // The index passed along restarts at 0 for each geometry.
                LevelGeometry::AppendShapeTriangles(geometry->Shapes()[index], toWorld,
                                                    static_cast<std::uint32_t>(index), triangles);
            }
        }
        // Without triangles there is nothing to build, and clearing keeps the previous scene's
        // mesh from lingering.
        if (triangles.indices.empty()) {
            NavMesh::Clear();
            return;
        }
        bool fromCache = false;
        const Result<bool> built = NavMesh::BuildCached(triangles, {}, cacheDir, &fromCache);
        if (!built) {
            Log::Error(fmt::format("scene '{}': {}", scene.GetName(), built.Message()));
            return;
        }
        Log::Info(fmt::format("scene '{}': navigation mesh of {} polygons {}", scene.GetName(),
                              NavMesh::PolygonCount(), fromCache ? "read from the cache" : "built"));
    }

    void Animate(float deltaTime) override { NavMeshAgent::StepAll(deltaTime); }

private:
    std::filesystem::path cacheDir;
};

} // namespace

std::shared_ptr<EngineSystem> CreateNavigationSystem(std::filesystem::path cacheDir) {
    NavMesh::Clear();
    return std::make_shared<NavigationSystem>(std::move(cacheDir));
}

void RegisterNavigationTypes() {
    NavMeshAgent::Register();
}

} // namespace engine
