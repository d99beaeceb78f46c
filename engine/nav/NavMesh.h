#pragma once

#include "engine/core/Math.h"
#include "engine/core/Result.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

namespace engine {

class EngineSystem;
struct LevelTriangles;

inline constexpr int kAllNavAreas = -1;

enum class NavPathStatus {
    Complete, ///< the path reaches the destination
    Partial,  ///< the destination cannot be reached; the path ends at the nearest reachable point
    Invalid,  ///< no path (start or end off the mesh)
};

struct NavMeshHit {
    Vector3 position{0.0f};
    float distance = 0.0f;
    bool hit = false;
};

struct NavPath {
    std::vector<Vector3> corners;
    NavPathStatus status = NavPathStatus::Invalid;
};

/// What the mesh is built for: the agent's size and what it may climb (metres, degrees).
struct NavMeshBuildSettings {
    float agentRadius = 0.4f;
    float agentHeight = 1.8f;
    float agentMaxClimb = 0.4f;
    float agentMaxSlope = 45.0f;
    float cellSize = 0.2f;
    float cellHeight = 0.1f;
};

/// The navigation mesh of the loaded scene, built from its level geometry (Recast) and queried with
/// Detour. Paths are in world space.
namespace NavMesh {
/// Builds from triangles; replaces the current mesh. Problems name what failed.
Result<bool> Build(const LevelTriangles& triangles, const NavMeshBuildSettings& settings = {});
/// Builds, or reads the mesh cached under `cacheDir` for the same input; `fromCache` tells which.
Result<bool> BuildCached(const LevelTriangles& triangles, const NavMeshBuildSettings& settings,
                         const std::filesystem::path& cacheDir, bool* fromCache = nullptr);
bool IsBuilt();
void Clear();
/// The nearest point of the mesh within `maxDistance` of `source`, on the given areas.
bool SamplePosition(const Vector3& source, NavMeshHit& hit, float maxDistance, int areaMask = kAllNavAreas);
/// A path from `from` to `to`; false when there is none (status Invalid).
bool CalculatePath(const Vector3& from, const Vector3& to, NavPath& path, int areaMask = kAllNavAreas);
/// Number of polygons of the mesh (0 when not built).
int PolygonCount();
} // namespace NavMesh

/// The navigation system: builds the mesh when a scene loads (cached in `cacheDir`), moves agents.
std::shared_ptr<EngineSystem> CreateNavigationSystem(std::filesystem::path cacheDir);
void RegisterNavigationTypes();

} // namespace engine
