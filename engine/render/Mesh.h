#pragma once

#include "engine/core/Math.h"
#include "engine/data/Asset.h"
#include "engine/physics/Bounds.h"

#include <array>
#include <cstdint>
#include <vector>

namespace engine {

/// Triangle geometry: vertex positions with optional normals, colours and four texture-coordinate
/// channels, and one index list per sub-mesh (each drawn with its own material). Triangles are wound
/// so that cross(b - a, c - a) points out of the surface, which is clockwise as seen from outside.
/// The renderer uploads it again whenever Version() changes.
class Mesh final : public Asset {
public:
    static constexpr int kUvChannels = 4;

    const std::vector<Vector3>& GetVertices() const { return vertices; }

    /// Also recalculates the bounds.
    void SetVertices(std::vector<Vector3> values);

    int GetVertexCount() const { return static_cast<int>(vertices.size()); }

    /// One per vertex, or empty (the lit shader then sees no light from the sun).
    const std::vector<Vector3>& GetNormals() const { return normals; }

    void SetNormals(std::vector<Vector3> values);

    /// One per vertex, or empty (white).
    const std::vector<Color>& GetColors() const { return colors; }

    void SetColors(std::vector<Color> values);

    /// Texture coordinates of channel 0-3 as 4-vectors (unused components 0); empty when unset.
    const std::vector<Vector4>& GetUVs(int channel) const;
    /// Channel 0 as 2-vectors.
    std::vector<Vector2> GetUV() const;
    void SetUVs(int channel, const std::vector<Vector2>& values);
    void SetUVs(int channel, const std::vector<Vector3>& values);
    void SetUVs(int channel, const std::vector<Vector4>& values);
    /// 2, 3 or 4: how many components the channel was last set with (0 when empty).
    int GetUVDimension(int channel) const;

    int GetSubMeshCount() const { return static_cast<int>(subMeshes.size()); }

    /// Keeps the first `count` sub-meshes (at least one) and adds empty ones as needed.
    void SetSubMeshCount(int count);
    /// Indices of one sub-mesh, three per triangle; empty for an unknown sub-mesh.
    const std::vector<std::uint32_t>& GetTriangles(int subMesh) const;
    /// Every sub-mesh's indices, in sub-mesh order.
    std::vector<std::uint32_t> GetTriangles() const;
    /// Refused (error, nothing changed) when the count is not a multiple of 3, an index is past the
    /// vertices, or the sub-mesh is out of range.
    bool SetTriangles(std::vector<std::uint32_t> indices, int subMesh = 0);

    /// Face normals averaged at each vertex (vertices that share a position but not an index stay apart).
    void RecalculateNormals();
    void RecalculateBounds();

    /// Local-space box around the vertices.
    const Bounds& GetBounds() const { return bounds; }

    /// Drops every vertex and triangle; one empty sub-mesh remains.
    void Clear();

    /// Bumped on every change.
    std::uint64_t Version() const { return version; }

    static void Register();

private:
    bool CheckLength(std::size_t length, const char* what) const;

    void Touch() { ++version; }

    std::vector<Vector3> vertices;
    std::vector<Vector3> normals;
    std::vector<Color> colors;
    std::array<std::vector<Vector4>, kUvChannels> uvs;
    std::array<int, kUvChannels> uvDimensions{};
    std::vector<std::vector<std::uint32_t>> subMeshes{1};
    Bounds bounds;
    std::uint64_t version = 1;
};

} // namespace engine
