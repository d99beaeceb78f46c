/*
 * Keeps OpenGL copies of meshes, textures and render targets, found by the asset's instance id.
 * The first use makes an entry, and for meshes and textures a stored version that differs from the
 * asset's triggers a new upload; render targets are remade when their size changes instead. Mesh
 * data passes through Vertices into GpuGeometry::Upload, in the layout the shaders expect. The
 * entry structs free nothing on destruction, so Sweep and the destructor release the OpenGL
 * objects by hand.
 */
#include "engine/render/detail/GpuResources.h"

#include "engine/core/Log.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture.h"

#include <epoxy/gl.h>
#include <fmt/format.h>

#include <cstddef>

namespace engine::detail {
namespace {

// With a buffer bound to GL_ARRAY_BUFFER, glVertexAttribPointer takes its pointer argument as a
// byte offset into that buffer.
const void* Offset(std::size_t bytes) {
    return reinterpret_cast<const void*>(bytes);
}

// Interleaves the mesh's separate arrays. An array whose length differs from the vertex count is
// ignored as a whole, which leaves the GpuVertex defaults, such as white or a zero normal. The
// mesh shaders test for zero normals before normalising, and the outline variant falls back from a
// zero smoothNormal to the plain normal.
std::vector<GpuVertex> Vertices(const Mesh& mesh) {
    const std::size_t count = mesh.GetVertices().size();
    const auto& normals = mesh.GetNormals();
    const auto& colors = mesh.GetColors();
    const auto& uv0 = mesh.GetUVs(0);
    const auto& uv3 = mesh.GetUVs(3);
    std::vector<GpuVertex> vertices(count);
    for (std::size_t index = 0; index < count; ++index) {
        GpuVertex& vertex = vertices[index];
        vertex.position = mesh.GetVertices()[index];
        if (normals.size() == count) {
            vertex.normal = normals[index];
        }
        if (colors.size() == count) {
            const Color& c = colors[index];
            vertex.color = Vector4(c.r, c.g, c.b, c.a);
        }
        if (uv0.size() == count) {
            vertex.uv = Vector2(uv0[index]);
        }
        if (uv3.size() == count) {
            vertex.smoothNormal = Vector3(uv3[index]);
        }
    }
    return vertices;
}

// Acts on the texture bound to GL_TEXTURE_2D. The linear minifying filter reads mipmaps and so
// needs a full chain; GL_NEAREST reads level 0 alone.
void ApplySampling(bool linear, bool repeat) {
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, linear ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, linear ? GL_LINEAR : GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE);
}

} // namespace

// Locations 0 to 4 must match the layout qualifiers in the shader sources. Each
// glVertexAttribPointer call records the buffer bound to GL_ARRAY_BUFFER at that moment, so the
// vertex buffer has to be bound beforehand.
void BindVertexLayout() {
    constexpr GLsizei stride = sizeof(GpuVertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(GpuVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(GpuVertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(GpuVertex, uv)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(GpuVertex, color)));
    glEnableVertexAttribArray(4);
    glVertexAttribPointer(4, 3, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(GpuVertex, smoothNormal)));
}

void GpuGeometry::Upload(const std::vector<GpuVertex>& vertices, const std::vector<std::uint32_t>& indices) {
    if (vao == 0) {
        glGenVertexArrays(1, &vao);
        glGenBuffers(1, &vbo);
        glGenBuffers(1, &ibo);
        glBindVertexArray(vao);
        glBindBuffer(GL_ARRAY_BUFFER, vbo);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo);
        BindVertexLayout();
    } else {
        // The vertex array remembers its index buffer but not the GL_ARRAY_BUFFER binding, so only
        // the vertex buffer is bound again.
        glBindVertexArray(vao);
        glBindBuffer(GL_ARRAY_BUFFER, vbo);
    }
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(GpuVertex)),
                 vertices.data(), GL_STATIC_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)),
                 indices.data(), GL_STATIC_DRAW);
    glBindVertexArray(0);
}

void GpuGeometry::Release() {
    if (vao != 0) {
        glDeleteVertexArrays(1, &vao);
        glDeleteBuffers(1, &vbo);
        glDeleteBuffers(1, &ibo);
    }
    vao = vbo = ibo = 0;
    subMeshes.clear();
}

bool GpuTarget::Resize(int newWidth, int newHeight) {
    // The framebuffer binding found here is put back after the setup; the texture and renderbuffer
    // bindings are not.
    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    Release();
    width = newWidth;
    height = newHeight;
    glGenTextures(1, &colorTexture);
    glBindTexture(GL_TEXTURE_2D, colorTexture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // Only level 0 exists, and OpenGL's default minifying filter expects mipmaps, so without this
    // the texture would be incomplete when sampled.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glGenRenderbuffers(1, &depthStencil);
    glBindRenderbuffer(GL_RENDERBUFFER, depthStencil);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colorTexture, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depthStencil);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
    if (!complete) {
        Log::Error(
            fmt::format("Renderer: a {} x {} render target is not supported by the driver", width, height));
        // Must follow the log call, since Release sets width and height to 0. It also leaves
        // framebuffer at 0, which makes GetTarget try again on its next call.
        Release();
    }
    return complete;
}

void GpuTarget::Release() {
    if (framebuffer != 0) {
        glDeleteFramebuffers(1, &framebuffer);
    }
    if (colorTexture != 0) {
        glDeleteTextures(1, &colorTexture);
    }
    if (depthStencil != 0) {
        glDeleteRenderbuffers(1, &depthStencil);
    }
    framebuffer = colorTexture = depthStencil = 0;
    width = height = 0;
}

GpuResources::GpuResources() {
    const std::uint8_t pixel[4] = {255, 255, 255, 255};
    glGenTextures(1, &white);
    glBindTexture(GL_TEXTURE_2D, white);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    ApplySampling(false, true);
}

GpuResources::~GpuResources() {
    for (auto& [id, geometry] : meshes) {
        geometry.Release();
    }
    for (auto& [id, entry] : textures) {
        glDeleteTextures(1, &entry.name);
    }
    for (auto& [id, target] : targets) {
        target.Release();
    }
    stream.Release();
    glDeleteTextures(1, &white);
}

// The returned pointer leads into the map: it survives the insertion of other meshes, but not the
// Sweep that drops this one.
const GpuGeometry* GpuResources::GetMesh(const Mesh& mesh) {
    GpuGeometry& geometry = meshes[mesh.GetInstanceId()];
    if (geometry.version != mesh.Version()) {
        geometry.version = mesh.Version();
        std::vector<std::uint32_t> indices;
        geometry.subMeshes.clear();
        const auto vertexCount = static_cast<std::uint32_t>(mesh.GetVertexCount());
        for (int subMesh = 0; subMesh < mesh.GetSubMeshCount(); ++subMesh) {
            const auto& triangles = mesh.GetTriangles(subMesh);
            // A sub-mesh with an index past the vertices still gets a range, with count 0, so that
            // positions in subMeshes match the mesh's sub-mesh numbers. Sub-meshes of 6 indices, a
            // bad one and 3 indices give {0, 6}, {6, 0} and {6, 3}.
            GpuGeometry::Range range{static_cast<std::uint32_t>(indices.size()), 0};
            bool inRange = true;
            for (std::uint32_t index : triangles) {
                inRange = inRange && index < vertexCount;
            }
            if (inRange) {
                indices.insert(indices.end(), triangles.begin(), triangles.end());
                range.count = static_cast<std::uint32_t>(triangles.size());
            } else {
                Log::Error(
                    fmt::format("Renderer: mesh '{}' sub-mesh {} indexes past its {} vertices; not drawn",
                                mesh.GetName(), subMesh, vertexCount));
            }
            geometry.subMeshes.push_back(range);
        }
        geometry.Upload(Vertices(mesh), indices);
    }
    return geometry.subMeshes.empty() ? nullptr : &geometry;
}

// An ordinary texture ends up bound on the active unit, but the early returns for white and for
// render textures do not promise that, so callers should bind the result.
unsigned int GpuResources::GetTexture(const Texture* texture) {
    if (texture == nullptr) {
        return white;
    }
    // Has to come before the pixel upload: a render texture's image lives in its GpuTarget, and it
    // gets no entry in textures.
    if (const auto* renderTexture = dynamic_cast<const RenderTexture*>(texture)) {
        GpuTarget* target = GetTarget(*renderTexture);
        return target != nullptr ? target->colorTexture : white;
    }
    if (texture->Width() <= 0 || texture->Height() <= 0) {
        return white;
    }
    TextureEntry& entry = textures[texture->GetInstanceId()];
    if (entry.name == 0) {
        glGenTextures(1, &entry.name);
    }
    glBindTexture(GL_TEXTURE_2D, entry.name);
    if (entry.version != texture->Version()) {
        entry.version = texture->Version();
        // Rows are packed without padding. With an alignment of 8, a row of 3 pixels (12 bytes)
        // would be read as 16.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        // Texture rows run bottom up, as OpenGL expects them.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture->Width(), texture->Height(), 0, GL_RGBA,
                     GL_UNSIGNED_BYTE, texture->Pixels().data());
        glGenerateMipmap(GL_TEXTURE_2D);
        // Stores the opposite of the wanted filter so that the comparison below finds a difference
        // and ApplySampling runs after an upload. A new texture object starts with OpenGL's own
        // defaults, which the entry's initial values do not describe.
        entry.linear = !texture->linearFiltering;
    }
    if (entry.linear != texture->linearFiltering || entry.repeat != texture->repeat) {
        entry.linear = texture->linearFiltering;
        entry.repeat = texture->repeat;
        ApplySampling(entry.linear, entry.repeat);
    }
    return entry.name;
}

GpuTarget* GpuResources::GetTarget(const RenderTexture& texture) {
    GpuTarget& target = targets[texture.GetInstanceId()];
    if (target.framebuffer == 0 || target.width != texture.Width() || target.height != texture.Height()) {
        if (!target.Resize(texture.Width(), texture.Height())) {
            return nullptr;
        }
    }
    return &target;
}

// Calls share the one stream geometry, each replacing its contents. Indices must lie below
// vertices.size(), as they are not checked here; the program and textures are the caller's to set.
void GpuResources::DrawStream(const std::vector<GpuVertex>& vertices,
                              const std::vector<std::uint32_t>& indices, bool lines) {
    if (vertices.empty() || indices.empty()) {
        return;
    }
    stream.Upload(vertices, indices);
    glBindVertexArray(stream.vao);
    glDrawElements(lines ? GL_LINES : GL_TRIANGLES, static_cast<GLsizei>(indices.size()), GL_UNSIGNED_INT,
                   nullptr);
    glBindVertexArray(0);
}

// A null from ResolveObject marks the asset as gone. erase returns the next entry, so the iterator
// is advanced by hand only when an entry is kept.
void GpuResources::Sweep() {
    for (auto entry = meshes.begin(); entry != meshes.end();) {
        if (ResolveObject(entry->first) != nullptr) {
            ++entry;
            continue;
        }
        entry->second.Release();
        entry = meshes.erase(entry);
    }
    for (auto entry = textures.begin(); entry != textures.end();) {
        if (ResolveObject(entry->first) != nullptr) {
            ++entry;
            continue;
        }
        glDeleteTextures(1, &entry->second.name);
        entry = textures.erase(entry);
    }
    for (auto entry = targets.begin(); entry != targets.end();) {
        if (ResolveObject(entry->first) != nullptr) {
            ++entry;
            continue;
        }
        entry->second.Release();
        entry = targets.erase(entry);
    }
}

} // namespace engine::detail
