/*
 * Turns level triangles into a Detour navigation mesh and answers point and path queries against
 * it. A build runs through Recast to a packed byte array, which is then copied into memory the
 * mesh owns and installed together with a query and a crowd. The cached variant stores those same
 * bytes on disk under a hash of the input, so a later run with equal input can skip the Recast
 * work. The mesh, query, crowd and a generation counter sit in one shared world object. The
 * counter moves whenever they are replaced or freed, so holders of crowd indices can tell that
 * theirs are stale.
 */
#include "engine/nav/NavMesh.h"

#include "engine/core/Log.h"
#include "engine/level/LevelGeometry.h"
#include "engine/nav/detail/NavWorld.h"

#include <DetourAlloc.h>
#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <Recast.h>
#include <fmt/format.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <sstream>

namespace engine {
namespace detail {

// The function-local static is constructed on first use, so callers do not depend on the
// initialisation order of globals in other source files.
NavWorld& Nav() {
    static NavWorld world;
    return world;
}

// The filter accepts a polygon that has at least one included flag bit set. With all 16 bits
// included and none excluded, a polygon with flags 0 would still be refused, which is why
// BuildData gives every polygon a flag.
const dtQueryFilter& DefaultFilter() {
    static const dtQueryFilter filter = [] {
        dtQueryFilter f;
        f.setIncludeFlags(0xffff);
        f.setExcludeFlags(0);
        return f;
    }();
    return filter;
}

} // namespace detail

namespace {

constexpr unsigned short kWalkableFlag = 1;
// Bounds both the polygon corridor and the corner list in CalculatePath, which are stack arrays of
// this size. A longer route is cut off at 512 polygons and reported as partial.
constexpr int kMaxPathPolygons = 512;
// Part of the cache key. Changing it changes the cache file names, so data written by an earlier
// form of the build is no longer picked up even when geometry and settings are equal.
constexpr int kCacheVersion = 1;

// Wraps a Recast free function as a stateless unique_ptr deleter, so each early return in
// BuildData releases whatever intermediate stages exist by then.
template <typename T, void (*Free)(T*)> struct Deleter {
    void operator()(T* object) const { Free(object); }
};

using Heightfield = std::unique_ptr<rcHeightfield, Deleter<rcHeightfield, rcFreeHeightField>>;
using CompactHeightfield =
    std::unique_ptr<rcCompactHeightfield, Deleter<rcCompactHeightfield, rcFreeCompactHeightfield>>;
using ContourSet = std::unique_ptr<rcContourSet, Deleter<rcContourSet, rcFreeContourSet>>;
using PolyMesh = std::unique_ptr<rcPolyMesh, Deleter<rcPolyMesh, rcFreePolyMesh>>;
using PolyMeshDetail = std::unique_ptr<rcPolyMeshDetail, Deleter<rcPolyMeshDetail, rcFreePolyMeshDetail>>;

/// Turns navigation-mesh data (Detour's own format) into the current mesh; takes ownership of `data`.
Result<bool> Install(unsigned char* data, int size, const NavMeshBuildSettings& settings) {
    // The old mesh goes first, so a failure further down leaves no mesh at all rather than the
    // previous one.
    NavMesh::Clear();
    dtNavMesh* mesh = dtAllocNavMesh();
    if (mesh == nullptr || dtStatusFailed(mesh->init(data, size, DT_TILE_FREE_DATA))) {
        // DT_TILE_FREE_DATA hands the buffer to the mesh only once init succeeds, so here it must
        // still be freed by hand. In the next failure branch the mesh already owns it, and freeing
        // it there too would be a double free.
        dtFree(data);
        dtFreeNavMesh(mesh);
        return Result<bool>::Failure("navigation mesh: the built data could not be loaded");
    }
    dtNavMeshQuery* query = dtAllocNavMeshQuery();
    dtCrowd* crowd = dtAllocCrowd();
    // The query gets 4096 search nodes. The crowd holds at most 256 agents and is sized for radii
    // up to twice the built one, for example 0.8 for a radius of 0.4.
    if (dtStatusFailed(query->init(mesh, 4096)) || !crowd->init(256, settings.agentRadius * 2.0f, mesh)) {
        dtFreeNavMeshQuery(query);
        dtFreeCrowd(crowd);
        dtFreeNavMesh(mesh);
        return Result<bool>::Failure("navigation mesh: the query could not be set up");
    }
    // The shared world is filled in only after every part is ready, so other code does not see a
    // mesh without its query or crowd.
    detail::NavWorld& world = detail::Nav();
    world.mesh = mesh;
    world.query = query;
    world.crowd = crowd;
    world.agentRadius = settings.agentRadius;
    ++world.generation;
    return true;
}

// Runs the Recast stages in order and returns plain bytes instead of a live mesh, so that
// BuildCached can write them to disk as well as install them. The current mesh is not touched
// here.
Result<std::vector<unsigned char>> BuildData(const LevelTriangles& triangles,
                                             const NavMeshBuildSettings& settings) {
    using DataResult = Result<std::vector<unsigned char>>;
    if (triangles.indices.empty()) {
        return DataResult::Failure("navigation mesh: the scene has no level geometry");
    }
    const auto vertexCount = static_cast<int>(triangles.vertices.size());
    const auto triangleCount = static_cast<int>(triangles.indices.size() / 3);
    // Recast reads a flat array of floats, so this relies on Vector3 being exactly three packed
    // floats x, y, z.
    const float* vertices = &triangles.vertices.front().x;
    std::vector<int> indices(triangles.indices.begin(), triangles.indices.end());

    rcConfig config{};
    config.cs = settings.cellSize;
    config.ch = settings.cellHeight;
    config.walkableSlopeAngle = settings.agentMaxSlope;
    // Recast wants these limits in whole cells. Height and radius round up and climb rounds down,
    // so rounding makes the mesh stricter, not looser. With the default settings, 1.8 / 0.1 gives
    // 18 cells of height, 0.4 / 0.1 gives 4 of climb and 0.4 / 0.2 gives 2 of radius.
    config.walkableHeight = static_cast<int>(std::ceil(settings.agentHeight / config.ch));
    config.walkableClimb = static_cast<int>(std::floor(settings.agentMaxClimb / config.ch));
    config.walkableRadius = static_cast<int>(std::ceil(settings.agentRadius / config.cs));
    config.maxEdgeLen = static_cast<int>(12.0f / config.cs);
    config.maxSimplificationError = 1.3f;
    // Region areas are counted in cells. At a cell size of 0.2, 64 cells cover 2.56 square units:
    // isolated regions smaller than that are dropped. Regions below 400 cells, or 16 square units,
    // are merged into neighbours where possible.
    config.minRegionArea = 8 * 8;
    config.mergeRegionArea = 20 * 20;
    config.maxVertsPerPoly = 6;
    config.detailSampleDist = config.cs * 6.0f;
    config.detailSampleMaxError = config.ch;
    rcCalcBounds(vertices, vertexCount, config.bmin, config.bmax);
    rcCalcGridSize(config.bmin, config.bmax, config.cs, &config.width, &config.height);

    rcContext context(false);
    auto fail = [](const char* step) {
        return DataResult::Failure(fmt::format("navigation mesh: {} failed", step));
    };
    Heightfield solid(rcAllocHeightfield());
    if (!solid || !rcCreateHeightfield(&context, *solid, config.width, config.height, config.bmin,
                                       config.bmax, config.cs, config.ch)) {
        return fail("creating the height field");
    }
    // Zero is Recast's unwalkable area, and marking changes only triangles within the slope limit.
    // Steeper ones are still rasterised, so walls block movement without becoming ground.
    std::vector<unsigned char> areas(static_cast<std::size_t>(triangleCount), 0);
    rcMarkWalkableTriangles(&context, config.walkableSlopeAngle, vertices, vertexCount, indices.data(),
                            triangleCount, areas.data());
    if (!rcRasterizeTriangles(&context, vertices, vertexCount, indices.data(), areas.data(), triangleCount,
                              *solid, config.walkableClimb)) {
        return fail("rasterising the level");
    }
    // The order matters. The first filter makes low obstacles such as kerbs walkable again, and
    // would undo the ledge filter's result if it ran after it. The last one removes floor without
    // enough headroom for the agent.
    rcFilterLowHangingWalkableObstacles(&context, config.walkableClimb, *solid);
    rcFilterLedgeSpans(&context, config.walkableHeight, config.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&context, config.walkableHeight, *solid);

    CompactHeightfield compact(rcAllocCompactHeightfield());
    // Each step needs the one before it, and the || chain stops at the first failure. Eroding by
    // the agent radius keeps the mesh that far from walls and edges, so an agent's centre can
    // follow its border. The distance field must exist before the regions are grown from it.
    if (!compact ||
        !rcBuildCompactHeightfield(&context, config.walkableHeight, config.walkableClimb, *solid, *compact) ||
        !rcErodeWalkableArea(&context, config.walkableRadius, *compact) ||
        !rcBuildDistanceField(&context, *compact) ||
        !rcBuildRegions(&context, *compact, 0, config.minRegionArea, config.mergeRegionArea)) {
        return fail("building the regions");
    }
    ContourSet contours(rcAllocContourSet());
    if (!contours ||
        !rcBuildContours(&context, *compact, config.maxSimplificationError, config.maxEdgeLen, *contours)) {
        return fail("tracing the contours");
    }
    PolyMesh polygons(rcAllocPolyMesh());
    if (!polygons || !rcBuildPolyMesh(&context, *contours, config.maxVertsPerPoly, *polygons)) {
        return fail("building the polygons");
    }
    PolyMeshDetail detailMesh(rcAllocPolyMeshDetail());
    if (!detailMesh || !rcBuildPolyMeshDetail(&context, *polygons, *compact, config.detailSampleDist,
                                              config.detailSampleMaxError, *detailMesh)) {
        return fail("building the detail mesh");
    }
    // Tested before packing, because Detour refuses an empty mesh and the caller would then get
    // only the general packing message.
    if (polygons->npolys == 0) {
        return DataResult::Failure("navigation mesh: no walkable surface in the level geometry");
    }
    // Recast's walkable area id is replaced by Detour area 0, and each polygon gets the flag that
    // DefaultFilter needs to see it.
    for (int index = 0; index < polygons->npolys; ++index) {
        if (polygons->areas[index] == RC_WALKABLE_AREA) {
            polygons->areas[index] = 0;
        }
        polygons->flags[index] = kWalkableFlag;
    }

    dtNavMeshCreateParams params{};
    params.verts = polygons->verts;
    params.vertCount = polygons->nverts;
    params.polys = polygons->polys;
    params.polyAreas = polygons->areas;
    params.polyFlags = polygons->flags;
    params.polyCount = polygons->npolys;
    params.nvp = polygons->nvp;
    params.detailMeshes = detailMesh->meshes;
    params.detailVerts = detailMesh->verts;
    params.detailVertsCount = detailMesh->nverts;
    params.detailTris = detailMesh->tris;
    params.detailTriCount = detailMesh->ntris;
    // Unlike the config values above, these three are in world units, not cells.
    params.walkableHeight = settings.agentHeight;
    params.walkableRadius = settings.agentRadius;
    params.walkableClimb = settings.agentMaxClimb;
    rcVcopy(params.bmin, polygons->bmin);
    rcVcopy(params.bmax, polygons->bmax);
    params.cs = config.cs;
    params.ch = config.ch;
    params.buildBvTree = true;
    unsigned char* data = nullptr;
    int size = 0;
    if (!dtCreateNavMeshData(&params, &data, &size)) {
        return fail("packing the mesh");
    }
    // The packed buffer comes from Detour's allocator, so it is copied out and released with
    // dtFree.
    std::vector<unsigned char> bytes(data, data + size);
    dtFree(data);
    return bytes;
}

// The mesh later releases its data with dtFree, so it needs its own dtAlloc copy and cannot borrow
// the vector's storage.
Result<bool> InstallBytes(const std::vector<unsigned char>& bytes, const NavMeshBuildSettings& settings) {
    auto* data = static_cast<unsigned char*>(dtAlloc(static_cast<int>(bytes.size()), DT_ALLOC_PERM));
    std::memcpy(data, bytes.data(), bytes.size());
    return Install(data, static_cast<int>(bytes.size()), settings);
}

// Mixes version, settings, vertices and indices in a fixed order. Normals and triangleShape are
// left out because BuildData does not read them. Settings are hashed as raw memory, so a changed
// value, even a tiny one, leads to a different cache file.
std::uint64_t HashInput(const LevelTriangles& triangles, const NavMeshBuildSettings& settings) {
    // FNV-1a over the exact bytes the build reads.
    std::uint64_t hash = 1469598103934665603ull;
    auto mix = [&hash](const void* bytes, std::size_t size) {
        const auto* data = static_cast<const unsigned char*>(bytes);
        for (std::size_t index = 0; index < size; ++index) {
            hash = (hash ^ data[index]) * 1099511628211ull;
        }
    };
    mix(&kCacheVersion, sizeof(kCacheVersion));
    mix(&settings, sizeof(settings));
    mix(triangles.vertices.data(), triangles.vertices.size() * sizeof(Vector3));
    mix(triangles.indices.data(), triangles.indices.size() * sizeof(std::uint32_t));
    return hash;
}

} // namespace

namespace NavMesh {

Result<bool> Build(const LevelTriangles& triangles, const NavMeshBuildSettings& settings) {
    Result<std::vector<unsigned char>> bytes = BuildData(triangles, settings);
    if (!bytes) {
        // A mesh of other geometry must not outlive a failed build.
        Clear();
        return Result<bool>::Failure(bytes.Problems());
    }
    return InstallBytes(bytes.Value(), settings);
}

// The cache is only a shortcut. A missing, empty or rejected file leads to a full build, and a
// cache that cannot be written costs a warning, not the mesh. Once the result is false, no mesh is
// installed.
Result<bool> BuildCached(const LevelTriangles& triangles, const NavMeshBuildSettings& settings,
                         const std::filesystem::path& cacheDir, bool* fromCache) {
    if (fromCache != nullptr) {
        *fromCache = false;
    }
    const auto file = cacheDir / fmt::format("navmesh-{:016x}.bin", HashInput(triangles, settings));
    if (std::ifstream in{file, std::ios::binary}) {
        std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)),
                                         std::istreambuf_iterator<char>());
        // A rejected file has already cleared the old mesh through Install. The code falls through
        // to the build, which then overwrites the file.
        if (!bytes.empty() && InstallBytes(bytes, settings)) {
            if (fromCache != nullptr) {
                *fromCache = true;
            }
            return true;
        }
        Log::Warning(fmt::format("{}: cached navigation mesh unreadable; building again", file.string()));
    }
    Result<std::vector<unsigned char>> bytes = BuildData(triangles, settings);
    if (!bytes) {
        Clear();
        return Result<bool>::Failure(bytes.Problems());
    }
    std::error_code error;
    // The error is not examined here: if the directory is missing, opening the file below fails
    // and logs the warning.
    std::filesystem::create_directories(cacheDir, error);
    if (std::ofstream out{file, std::ios::binary | std::ios::trunc}) {
        out.write(reinterpret_cast<const char*>(bytes->data()), static_cast<std::streamsize>(bytes->size()));
    } else {
        Log::Warning(fmt::format("{}: navigation mesh cache cannot be written", file.string()));
    }
    return InstallBytes(bytes.Value(), settings);
}

bool IsBuilt() {
    return detail::Nav().mesh != nullptr;
}

// The generation advances even when nothing was built, and a successful Install advances it once
// more. Users should therefore compare it for equality and not count builds with it.
void Clear() {
    detail::NavWorld& world = detail::Nav();
    dtFreeCrowd(world.crowd);
    dtFreeNavMeshQuery(world.query);
    dtFreeNavMesh(world.mesh);
    world.crowd = nullptr;
    world.query = nullptr;
    world.mesh = nullptr;
    ++world.generation;
}

bool SamplePosition(const Vector3& source, NavMeshHit& hit, float maxDistance, int /*areaMask*/) {
    // Resetting first means that every false return leaves hit.hit false, with no result of an
    // earlier call.
    hit = NavMeshHit{};
    detail::NavWorld& world = detail::Nav();
    if (world.query == nullptr || maxDistance <= 0.0f) {
        return false;
    }
    const float extents[3] = {maxDistance, maxDistance, maxDistance};
    dtPolyRef polygon = 0;
    float nearest[3];
    if (dtStatusFailed(
            world.query->findNearestPoly(&source.x, extents, &detail::DefaultFilter(), &polygon, nearest)) ||
        polygon == 0) {
        return false;
    }
    const Vector3 point{nearest[0], nearest[1], nearest[2]};
    const float distance = glm::distance(point, source);
    // The search volume is a box, so its corners lie further away than maxDistance. With a limit
    // of 1, a point offset by 0.9 in both x and z passes the box but is about 1.27 away and is
    // refused here.
    if (distance > maxDistance) {
        return false;
    }
    hit = NavMeshHit{point, distance, true};
    return true;
}

bool CalculatePath(const Vector3& from, const Vector3& to, NavPath& path, int /*areaMask*/) {
    path = NavPath{};
    detail::NavWorld& world = detail::Nav();
    if (world.query == nullptr) {
        return false;
    }
    const dtQueryFilter& filter = detail::DefaultFilter();
    dtPolyRef startPolygon = 0;
    dtPolyRef endPolygon = 0;
    float start[3];
    float end[3];
    world.query->findNearestPoly(&from.x, detail::kQueryExtents, &filter, &startPolygon, start);
    world.query->findNearestPoly(&to.x, detail::kQueryExtents, &filter, &endPolygon, end);
    // A zero reference means no polygon lies within the query extents of that end. The path then
    // keeps its default status, Invalid.
    if (startPolygon == 0 || endPolygon == 0) {
        return false;
    }
    dtPolyRef polygons[kMaxPathPolygons];
    int polygonCount = 0;
    const dtStatus status = world.query->findPath(startPolygon, endPolygon, start, end, &filter, polygons,
                                                  &polygonCount, kMaxPathPolygons);
    if (dtStatusFailed(status) || polygonCount == 0) {
        return false;
    }
    float target[3] = {end[0], end[1], end[2]};
    // A last polygon other than the goal's means the search stopped short, either because the goal
    // is unreachable or because the corridor buffer filled up.
    const bool partial =
        polygons[polygonCount - 1] != endPolygon || dtStatusDetail(status, DT_PARTIAL_RESULT);
    if (partial) {
        // The path stops at the reachable point nearest the destination.
        world.query->closestPointOnPoly(polygons[polygonCount - 1], end, target, nullptr);
    }
    float corners[kMaxPathPolygons * 3];
    int cornerCount = 0;
    // Pulls the polygon corridor tight into corner points, so the path holds turning points and
    // not one point per polygon.
    world.query->findStraightPath(start, target, polygons, polygonCount, corners, nullptr, nullptr,
                                  &cornerCount, kMaxPathPolygons);
    for (int index = 0; index < cornerCount; ++index) {
        path.corners.emplace_back(corners[index * 3], corners[index * 3 + 1], corners[index * 3 + 2]);
    }
    path.status = partial ? NavPathStatus::Partial : NavPathStatus::Complete;
    return !path.corners.empty();
}

int PolygonCount() {
    const dtNavMesh* mesh = detail::Nav().mesh;
    if (mesh == nullptr) {
        return 0;
    }
    int count = 0;
    for (int index = 0; index < mesh->getMaxTiles(); ++index) {
        const dtMeshTile* tile = mesh->getTile(index);
        // Unused tile slots have no header and must be skipped.
        if (tile != nullptr && tile->header != nullptr) {
            count += tile->header->polyCount;
        }
    }
    return count;
}

} // namespace NavMesh
} // namespace engine
