#pragma once

#include "engine/core/Math.h"
#include "engine/core/ObjectId.h"
#include "engine/physics/Bounds.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace engine {
class Mesh;
class Texture;
class RenderTexture;
} // namespace engine

namespace engine::detail {

/// The one vertex layout every 3D draw uses.
struct GpuVertex {
    Vector3 position{0.0f};
    Vector3 normal{0.0f};
    Vector2 uv{0.0f};
    Vector4 color{1.0f};
    /// Texture channel 3 (the outline's smoothed normals).
    Vector3 smoothNormal{0.0f};
};

/// Vertex and index buffers on the graphics card, with one index range per sub-mesh.
struct GpuGeometry {
    struct Range {
        std::uint32_t first = 0;
        std::uint32_t count = 0;
    };

    unsigned int vao = 0;
    unsigned int vbo = 0;
    unsigned int ibo = 0;
    std::vector<Range> subMeshes;
    std::uint64_t version = 0;

    void Upload(const std::vector<GpuVertex>& vertices, const std::vector<std::uint32_t>& indices);
    void Release();
};

/// A framebuffer with a colour texture and a depth-stencil buffer.
struct GpuTarget {
    unsigned int framebuffer = 0;
    unsigned int colorTexture = 0;
    unsigned int depthStencil = 0;
    int width = 0;
    int height = 0;

    /// (Re)makes the target at this size; false when the driver refuses it.
    bool Resize(int newWidth, int newHeight);
    void Release();
};

/// Graphics-card copies of meshes, textures and render targets, made on first use, refreshed when the
/// asset's version changes and dropped once the asset is freed. Needs the context current throughout.
class GpuResources {
public:
    GpuResources();
    ~GpuResources();
    GpuResources(const GpuResources&) = delete;
    GpuResources& operator=(const GpuResources&) = delete;

    /// Null when the mesh has nothing to draw.
    const GpuGeometry* GetMesh(const Mesh& mesh);
    /// The texture to bind: a white pixel for null, a render texture's colour buffer for one.
    unsigned int GetTexture(const Texture* texture);
    /// The framebuffer of a render texture, at its current size (null when it cannot be made).
    GpuTarget* GetTarget(const RenderTexture& texture);

    /// Draws vertices made this frame (billboards, decals, lines) as triangles or lines.
    void DrawStream(const std::vector<GpuVertex>& vertices, const std::vector<std::uint32_t>& indices,
                    bool lines);

    /// Frees what belongs to assets that no longer exist.
    void Sweep();

private:
    struct TextureEntry {
        unsigned int name = 0;
        std::uint64_t version = 0;
        bool linear = true;
        bool repeat = false;
    };

    std::unordered_map<ObjectId, GpuGeometry> meshes;
    std::unordered_map<ObjectId, TextureEntry> textures;
    std::unordered_map<ObjectId, GpuTarget> targets;
    unsigned int white = 0;
    GpuGeometry stream;
};

/// Sets the vertex attribute layout of GpuVertex on the bound vertex array.
void BindVertexLayout();

} // namespace engine::detail
