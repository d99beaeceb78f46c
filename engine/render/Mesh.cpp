/*
 * Holds a mesh's vertex attributes and index lists and checks new data against the current vertex
 * count before taking it. Vertices therefore have to be set first, then normals, colours, texture
 * coordinates and triangles. Rejected data is logged and the old array stays; an accepted change
 * ends in Touch.
 */
#include "engine/render/Mesh.h"

#include "engine/core/Log.h"
#include "engine/data/Reflection.h"

#include <algorithm>
#include <fmt/format.h>

namespace engine {

bool Mesh::CheckLength(std::size_t length, const char* what) const {
    // Zero passes, so setting an empty array is the way to remove an attribute.
    if (length != 0 && length != vertices.size()) {
        Log::Error(fmt::format("Mesh '{}': {} {} for {} vertices; ignored", GetName(), length, what,
                               vertices.size()));
        return false;
    }
    return true;
}

// Other arrays are not checked again here, so after a change of vertex count they have to be set
// anew.
void Mesh::SetVertices(std::vector<Vector3> values) {
    vertices = std::move(values);
    RecalculateBounds();
    Touch();
}

void Mesh::SetNormals(std::vector<Vector3> values) {
    if (CheckLength(values.size(), "normals")) {
        normals = std::move(values);
        Touch();
    }
}

void Mesh::SetColors(std::vector<Color> values) {
    if (CheckLength(values.size(), "colours")) {
        colors = std::move(values);
        Touch();
    }
}

const std::vector<Vector4>& Mesh::GetUVs(int channel) const {
    // Static, because the function returns a reference that must outlive the call.
    static const std::vector<Vector4> kNone;
    return channel >= 0 && channel < kUvChannels ? uvs[channel] : kNone;
}

std::vector<Vector2> Mesh::GetUV() const {
    std::vector<Vector2> result;
    result.reserve(uvs[0].size());
    for (const Vector4& uv : uvs[0]) {
        result.emplace_back(uv.x, uv.y);
    }
    return result;
}

void Mesh::SetUVs(int channel, const std::vector<Vector2>& values) {
    std::vector<Vector4> wide;
    wide.reserve(values.size());
    for (const Vector2& uv : values) {
        // Every channel is stored four wide whatever type came in: (u, v) becomes (u, v, 0, 0).
        wide.emplace_back(uv, 0.0f, 0.0f);
    }
    SetUVs(channel, wide);
    if (channel >= 0 && channel < kUvChannels) {
        uvDimensions[channel] = values.empty() ? 0 : 2;
    }
}

void Mesh::SetUVs(int channel, const std::vector<Vector3>& values) {
    std::vector<Vector4> wide;
    wide.reserve(values.size());
    for (const Vector3& uv : values) {
        wide.emplace_back(uv, 0.0f);
    }
    SetUVs(channel, wide);
    if (channel >= 0 && channel < kUvChannels) {
        uvDimensions[channel] = values.empty() ? 0 : 3;
    }
}

void Mesh::SetUVs(int channel, const std::vector<Vector4>& values) {
    if (channel < 0 || channel >= kUvChannels) {
        Log::Error(fmt::format("Mesh '{}': texture channel {} does not exist (0-3)", GetName(), channel));
        return;
    }
    if (!CheckLength(values.size(), "texture coordinates")) {
        return;
    }
    uvs[channel] = values;
    uvDimensions[channel] = values.empty() ? 0 : 4;
    Touch();
}

int Mesh::GetUVDimension(int channel) const {
    return channel >= 0 && channel < kUvChannels ? uvDimensions[channel] : 0;
}

void Mesh::SetSubMeshCount(int count) {
    // A mesh keeps at least one sub-mesh, so a count of 0 gives 1. Shrinking drops the last index
    // lists; growing adds empty ones.
    subMeshes.resize(static_cast<std::size_t>(std::max(1, count)));
    Touch();
}

const std::vector<std::uint32_t>& Mesh::GetTriangles(int subMesh) const {
    static const std::vector<std::uint32_t> kNone;
    return subMesh >= 0 && subMesh < GetSubMeshCount() ? subMeshes[subMesh] : kNone;
}

std::vector<std::uint32_t> Mesh::GetTriangles() const {
    std::vector<std::uint32_t> all;
    for (const auto& subMesh : subMeshes) {
        // Indices need no shifting, since all sub-meshes point into the same vertex array.
        all.insert(all.end(), subMesh.begin(), subMesh.end());
    }
    return all;
}

// All checks run before anything is stored, so a refused list leaves the sub-mesh as it was. An
// empty list passes and empties it.
bool Mesh::SetTriangles(std::vector<std::uint32_t> indices, int subMesh) {
    if (subMesh < 0 || subMesh >= GetSubMeshCount()) {
        Log::Error(fmt::format("Mesh '{}': sub-mesh {} is out of range (the mesh has {})", GetName(), subMesh,
                               GetSubMeshCount()));
        return false;
    }
    if (indices.size() % 3 != 0) {
        Log::Error(fmt::format("Mesh '{}': {} indices is not a whole number of triangles", GetName(),
                               indices.size()));
        return false;
    }
    const auto past = std::find_if(indices.begin(), indices.end(),
                                   [&](std::uint32_t index) { return index >= vertices.size(); });
    if (past != indices.end()) {
        Log::Error(
            fmt::format("Mesh '{}': index {} is past the {} vertices", GetName(), *past, vertices.size()));
        return false;
    }
    subMeshes[subMesh] = std::move(indices);
    Touch();
    return true;
}

void Mesh::RecalculateNormals() {
    std::vector<Vector3> sums(vertices.size(), Vector3(0.0f));
    for (const auto& subMesh : subMeshes) {
        // Adding 2 to the index, rather than taking 2 from the unsigned size, keeps an empty list
        // from wrapping round to a huge limit.
        for (std::size_t index = 0; index + 2 < subMesh.size(); index += 3) {
            const std::uint32_t a = subMesh[index], b = subMesh[index + 1], c = subMesh[index + 2];
            // Area-weighted: the unnormalised cross product.
            const Vector3 face = glm::cross(vertices[b] - vertices[a], vertices[c] - vertices[a]);
            // A right triangle with sides of 2 adds a vector of length 4, one with sides of 1 a
            // vector of length 1, so the larger counts four times as much at a shared vertex.
            sums[a] += face;
            sums[b] += face;
            sums[c] += face;
        }
    }
    for (Vector3& normal : sums) {
        const float length = glm::length(normal);
        // Vertices in no triangle, or whose faces cancel out, get a zero normal instead of a
        // division by zero.
        normal = length > 1e-12f ? normal / length : Vector3(0.0f);
    }
    normals = std::move(sums);
    Touch();
}

void Mesh::RecalculateBounds() {
    if (vertices.empty()) {
        bounds = Bounds{};
        return;
    }
    // Starts from a real vertex: starting from zero would stretch the box to the origin for a mesh
    // lying away from it.
    Vector3 low = vertices.front();
    Vector3 high = vertices.front();
    for (const Vector3& vertex : vertices) {
        low = glm::min(low, vertex);
        high = glm::max(high, vertex);
    }
    bounds = Bounds::FromMinMax(low, high);
}

void Mesh::Clear() {
    vertices.clear();
    normals.clear();
    colors.clear();
    for (auto& channel : uvs) {
        channel.clear();
    }
    uvDimensions.fill(0);
    // One empty sub-mesh remains, so SetTriangles on sub-mesh 0 works straight after clearing.
    subMeshes.assign(1, {});
    bounds = Bounds{};
    Touch();
}

void Mesh::Register() {
    TypeBuilder<Mesh>("Mesh");
}

} // namespace engine
