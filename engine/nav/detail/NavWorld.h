#pragma once

#include "engine/nav/NavMesh.h"

class dtNavMesh;
class dtNavMeshQuery;
class dtCrowd;
class dtQueryFilter;

namespace engine::detail {

/// The Detour objects of the current mesh; null when nothing is built.
struct NavWorld {
    dtNavMesh* mesh = nullptr;
    dtNavMeshQuery* query = nullptr;
    dtCrowd* crowd = nullptr;
    float agentRadius = 0.4f;
    /// Bumped on every rebuild so agents re-register.
    std::uint64_t generation = 0;
};

NavWorld& Nav();
const dtQueryFilter& DefaultFilter();
/// Extents searched around a point to find the polygon under it.
inline constexpr float kQueryExtents[3] = {2.0f, 4.0f, 2.0f};

} // namespace engine::detail
