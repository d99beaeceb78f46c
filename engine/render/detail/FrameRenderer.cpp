/*
 * Draws a frame into an off-screen target: each camera's scene first, then the 2D quads on top,
 * then a copy to the default framebuffer. For each camera the Collect methods turn scene
 * components into DrawItems, which are sorted by queue and distance and issued one by one through
 * Draw. Static geometry is cached on the GPU, while decals, particles and lines are rebuilt as
 * world-space vertices for every camera. GL state is global, so each stage sets what it relies on
 * and restores the write masks that clears need. Initialize has to succeed before the first
 * RenderFrame, and SaveScreenshot needs a finished frame.
 */
#include "engine/render/detail/FrameRenderer.h"

#include "engine/core/Find.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/level/LevelGeometry.h"
#include "engine/render/Camera.h"
#include "engine/render/DecalRenderer.h"
#include "engine/render/DrawList2D.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Render.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/detail/ImageFiles.h"

#include <algorithm>
#include <epoxy/gl.h>
#include <fmt/format.h>

#include <array>
#include <cmath>

namespace engine::detail {

/// One camera's matrices and what it can see.
struct CameraView {
    Matrix4 view{1.0f};
    Matrix4 projection{1.0f};
    Vector3 position{0.0f};
    Vector3 forward{0.0f, 0.0f, 1.0f};
    Vector3 right{1.0f, 0.0f, 0.0f};
    Vector3 up{0.0f, 1.0f, 0.0f};
    LayerMask mask = kAllLayers;
    Vector2 viewportSize{1.0f};
    /// Towards the sun, and its colour times intensity (black without a light).
    Vector3 toLight{0.0f, 1.0f, 0.0f};
    Vector3 lightColor{0.0f};
    EnvironmentSettings environment;
    // Planes in world space with normals pointing inwards, as xyz normal and w offset. While they
    // are all zero, Sees accepts every box.
    std::array<Vector4, 6> planes{};

    bool SeesLayer(int layer) const { return (mask & (1u << static_cast<unsigned>(layer))) != 0; }

    /// False only when the box lies wholly outside one of the frustum's planes.
    bool Sees(const Bounds& bounds) const {
        for (const Vector4& plane : planes) {
            const Vector3 normal(plane);
            // This is how far the box extends along the plane's normal. For the plane x >= -1,
            // stored as (1, 0, 0, 1), a box at x = -3 with extent 1 gives -3 + 1 + 1 = -1 and is
            // rejected, while one at x = -1.5 gives 0.5 and is kept. A box near a frustum corner
            // can pass every plane without being visible.
            const float reach = glm::dot(glm::abs(normal), bounds.extents);
            if (glm::dot(normal, bounds.center) + plane.w + reach < 0.0f) {
                return false;
            }
        }
        return true;
    }
};

/// One draw: a material over a sub-mesh range of static geometry, or over vertices made this frame.
struct DrawItem {
    const Material* material = nullptr;
    // A copy of the material's state, so that a collector can adjust it for one draw, as
    // CollectDecals does with the depth offset, without changing the material.
    RenderState state;
    int queue = 2000;
    // Distance from the camera, compared only between items in the transparent queues. Level
    // geometry leaves it at 0.
    float distance = 0.0f;
    // Position in collection order, filled in by Collect once all items exist. It settles ties in
    // the sort, so equal items keep the same order from frame to frame.
    std::size_t sequence = 0;
    // Stays identity for level geometry and for vertices made this frame, since their positions
    // are already in world space; only meshes set it.
    Matrix4 model{1.0f};
    // Borrowed from the level or mesh cache, so the cached geometry must outlive the item. When it
    // is null, Draw streams the vertices and indices below instead.
    const GpuGeometry* geometry = nullptr;
    GpuGeometry::Range range;
    std::vector<GpuVertex> vertices;
    std::vector<std::uint32_t> indices;
    // When true, the indices are pairs of segment ends; otherwise they are triangles.
    bool lines = false;
};

namespace {

constexpr int kSoftDotSize = 64;

GLenum Compare(CompareFunction function) {
    switch (function) {
    case CompareFunction::Never:
        return GL_NEVER;
    case CompareFunction::Less:
        return GL_LESS;
    case CompareFunction::Equal:
        return GL_EQUAL;
    case CompareFunction::LessEqual:
        return GL_LEQUAL;
    case CompareFunction::Greater:
        return GL_GREATER;
    case CompareFunction::NotEqual:
        return GL_NOTEQUAL;
    case CompareFunction::GreaterEqual:
        return GL_GEQUAL;
    // Always shares this branch with any other value. ApplyState handles Disabled itself before
    // asking for a depth function.
    default:
        return GL_ALWAYS;
    }
}

GLenum Operation(StencilOp op) {
    switch (op) {
    case StencilOp::Zero:
        return GL_ZERO;
    case StencilOp::Replace:
        return GL_REPLACE;
    case StencilOp::IncrementSaturate:
        return GL_INCR;
    case StencilOp::DecrementSaturate:
        return GL_DECR;
    case StencilOp::Invert:
        return GL_INVERT;
    case StencilOp::IncrementWrap:
        return GL_INCR_WRAP;
    case StencilOp::DecrementWrap:
        return GL_DECR_WRAP;
    default:
        return GL_KEEP;
    }
}

GLenum Factor(BlendFactor factor) {
    switch (factor) {
    case BlendFactor::Zero:
        return GL_ZERO;
    case BlendFactor::One:
        return GL_ONE;
    case BlendFactor::DstColor:
        return GL_DST_COLOR;
    case BlendFactor::SrcColor:
        return GL_SRC_COLOR;
    case BlendFactor::OneMinusDstColor:
        return GL_ONE_MINUS_DST_COLOR;
    case BlendFactor::SrcAlpha:
        return GL_SRC_ALPHA;
    case BlendFactor::OneMinusSrcColor:
        return GL_ONE_MINUS_SRC_COLOR;
    case BlendFactor::DstAlpha:
        return GL_DST_ALPHA;
    case BlendFactor::OneMinusDstAlpha:
        return GL_ONE_MINUS_DST_ALPHA;
    case BlendFactor::SrcAlphaSaturate:
        return GL_SRC_ALPHA_SATURATE;
    case BlendFactor::OneMinusSrcAlpha:
        return GL_ONE_MINUS_SRC_ALPHA;
    }
    // Reached only by a value outside the listed factors, which then behaves as One.
    return GL_ONE;
}

// Sets every switch both ways, on or off, because GL keeps state between draws. A setting touched
// in only one branch would leak from one item into the next.
void ApplyState(const RenderState& state) {
    if (state.zTest == CompareFunction::Disabled) {
        glDisable(GL_DEPTH_TEST);
    } else {
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(Compare(state.zTest));
    }
    // A state without a depth test must not write depth either, even if zWrite is set.
    glDepthMask(state.zWrite && state.zTest != CompareFunction::Disabled ? GL_TRUE : GL_FALSE);
    if (state.cull == CullMode::Off) {
        glDisable(GL_CULL_FACE);
    } else {
        glEnable(GL_CULL_FACE);
        // Which side counts as the front depends on the clockwise winding chosen in RenderFrame.
        glCullFace(state.cull == CullMode::Front ? GL_FRONT : GL_BACK);
    }
    if (state.IsBlended()) {
        glEnable(GL_BLEND);
        glBlendFunc(Factor(state.srcBlend), Factor(state.dstBlend));
    } else {
        glDisable(GL_BLEND);
    }
    const GLboolean color = state.colorWrite ? GL_TRUE : GL_FALSE;
    glColorMask(color, color, color, color);
    const StencilState& stencil = state.stencil;
    if (stencil.IsActive()) {
        glEnable(GL_STENCIL_TEST);
        glStencilFunc(Compare(stencil.compare), stencil.ref, static_cast<GLuint>(stencil.readMask));
        glStencilOp(Operation(stencil.fail), Operation(stencil.zFail), Operation(stencil.pass));
        glStencilMask(static_cast<GLuint>(stencil.writeMask));
    } else {
        glDisable(GL_STENCIL_TEST);
        // The full mask comes back so that a narrow write mask from an earlier item does not limit
        // a later stencil clear.
        glStencilMask(0xff);
    }
    if (state.offsetFactor != 0.0f || state.offsetUnits != 0.0f) {
        glEnable(GL_POLYGON_OFFSET_FILL);
        glPolygonOffset(state.offsetFactor, state.offsetUnits);
    } else {
        glDisable(GL_POLYGON_OFFSET_FILL);
    }
}

/// Restores what clears need: every buffer writable.
void ResetWrites() {
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_TRUE);
    glStencilMask(0xff);
}

// Gathers what the draws of one camera need, so that collectors and Draw do not ask the scene
// again. Without a main light the defaults remain: light from straight above with black colour,
// leaving only the other lighting terms.
CameraView MakeView(const Camera& camera) {
    CameraView view;
    view.view = camera.GetWorldToCameraMatrix();
    view.projection = camera.GetProjectionMatrix();
    const Transform& transform = camera.GetTransform();
    view.position = transform.GetPosition();
    view.forward = transform.Forward();
    view.right = transform.Right();
    view.up = transform.Up();
    view.mask = camera.cullingMask;
    if (const Light* light = Light::Main()) {
        // The light's direction points away from it, whereas the view stores the way back towards
        // it, hence the minus sign.
        view.toLight = -glm::normalize(light->GetDirection());
        view.lightColor = Vector3(light->color.r, light->color.g, light->color.b) * light->intensity;
    }
    view.environment = RenderSettings::Current();
    const Vector4 pixels = camera.GetPixelRect();
    // Held at 1 or more on each axis, so a tiny or empty rectangle never hands the shaders a zero
    // size.
    view.viewportSize = Vector2(std::max(1.0f, pixels.z), std::max(1.0f, pixels.w));
    const Matrix4 m = view.projection * view.view;
    // GLM matrices are indexed by column first, so a row is gathered from the same element of all
    // four columns.
    auto row = [&m](int index) {
        return Vector4(m[0][index], m[1][index], m[2][index], m[3][index]);
    };
    // A clip-space point is inside when -w <= x <= w, and likewise for y and z. Each inequality
    // becomes one plane: row 3 plus row 0 is the left side, row 3 minus row 0 the right, followed
    // by bottom, top, near and far.
    view.planes = {row(3) + row(0), row(3) - row(0), row(3) + row(1),
                   row(3) - row(1), row(3) + row(2), row(3) - row(2)};
    for (Vector4& plane : view.planes) {
        const float length = glm::length(Vector3(plane));
        // Unit normals make the plane value a true distance. A plane with a zero normal is left
        // alone to avoid dividing by zero.
        if (length > 0.0f) {
            plane /= length;
        }
    }
    return view;
}

/// Adds a quad (corners in order around it) wound to face along `normal`.
void AppendQuad(DrawItem& item, const std::array<Vector3, 4>& corners, const Vector3& normal,
                const std::array<Vector4, 4>& colors, const std::array<Vector2, 4>& uvs) {
    // Indices are relative to the item's whole vertex list, so the quad starts at the current
    // count. With four vertices already there, the kept order gives 4, 5, 6 and 4, 6, 7.
    const auto base = static_cast<std::uint32_t>(item.vertices.size());
    for (int index = 0; index < 4; ++index) {
        GpuVertex vertex;
        vertex.position = corners[index];
        vertex.normal = normal;
        vertex.uv = uvs[index];
        vertex.color = colors[index];
        item.vertices.push_back(vertex);
    }
    // The cross product tells which way the given corner order faces. Corners (-1,-1,0), (-1,1,0),
    // (1,1,0) give (0,0,-4); with normal (0,0,-1) the dot product is 4, so the order is kept. The
    // opposite normal swaps two indices in each triangle, so back-face culling sees the side the
    // caller meant.
    const Vector3 face = glm::cross(corners[1] - corners[0], corners[2] - corners[0]);
    if (glm::dot(face, normal) >= 0.0f) {
        item.indices.insert(item.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    } else {
        item.indices.insert(item.indices.end(), {base, base + 2, base + 1, base, base + 3, base + 2});
    }
}

Vector4 ToVector(const Color& color) {
    return Vector4(color.r, color.g, color.b, color.a);
}

// Folds bytes into a running hash by xor and multiply, wrapping at 64 bits. The result of one call
// is passed into the next, so both the values and their order count.
std::uint64_t Mix(std::uint64_t hash, const void* data, std::size_t size) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    for (std::size_t index = 0; index < size; ++index) {
        hash = (hash ^ bytes[index]) * 1099511628211ull;
    }
    return hash;
}

// Hashes what the cached level vertices and their material groups are built from, so CollectLevels
// can see a change without being told. An input added to the shapes must be hashed here too, or
// edits to it will not rebuild the geometry. Material properties are left out because Draw reads
// them afresh for each item.
std::uint64_t Fingerprint(const LevelGeometry& level) {
    std::uint64_t hash = 1469598103934665603ull;
    const std::uint64_t version = level.GetTransform().Version();
    hash = Mix(hash, &version, sizeof(version));
    for (const LevelShape& shape : level.Shapes()) {
        // Copied into a plain array of floats so that no padding bytes, whose contents are not
        // defined, get into the hash.
        const float values[] = {shape.center.x,   shape.center.y, shape.center.z,   shape.size.x,
                                shape.size.y,     shape.size.z,   shape.rotation.x, shape.rotation.y,
                                shape.rotation.z, shape.color.r,  shape.color.g,    shape.color.b,
                                shape.color.a};
        hash = Mix(hash, values, sizeof(values));
        const int kind = static_cast<int>(shape.kind);
        hash = Mix(hash, &kind, sizeof(kind));
        const ObjectId material = shape.material.Id();
        hash = Mix(hash, &material, sizeof(material));
    }
    return hash;
}

// Makes a white square whose alpha fades from the middle to nothing at the inscribed circle.
std::unique_ptr<Texture> MakeSoftDot() {
    auto texture = std::make_unique<Texture>(kSoftDotSize, kSoftDotSize);
    texture->SetName("Default-Particle");
    // The middle of 64 pixels numbered 0 to 63 lies between two of them, at 31.5, which keeps the
    // dot symmetric.
    const float centre = (kSoftDotSize - 1) * 0.5f;
    for (int y = 0; y < kSoftDotSize; ++y) {
        for (int x = 0; x < kSoftDotSize; ++x) {
            const float distance = std::hypot(x - centre, y - centre) / centre;
            const float alpha = std::clamp(1.0f - distance, 0.0f, 1.0f);
            // Squaring softens the edge: halfway out the alpha is 0.5 * 0.5 = 0.25. Corner pixels
            // lie beyond distance 1 and are clamped to 0.
            texture->SetPixel(x, y, Color{1.0f, 1.0f, 1.0f, alpha * alpha});
        }
    }
    texture->Apply();
    return texture;
}

} // namespace

FrameRenderer::FrameRenderer()
    : defaultMaterial(std::make_unique<Material>("Lit")),
      particleMaterial(std::make_unique<Material>("UnlitTransparent")),
      decalMaterial(std::make_unique<Material>("UnlitTransparent")),
      lineMaterial(std::make_unique<Material>("UnlitTransparent")),
      debugLineMaterial(std::make_unique<Material>("Unlit")), particleTexture(MakeSoftDot()) {
    defaultMaterial->SetName("Default-Material");
    particleMaterial->SetName("Default-Particle");
    // The material is given a plain pointer, while the renderer keeps ownership of the texture.
    particleMaterial->SetMainTexture(particleTexture.get());
    particleMaterial->State().cull = CullMode::Off;
    decalMaterial->SetName("Default-Decal");
    lineMaterial->SetName("Default-Line");
    lineMaterial->State().cull = CullMode::Off;
    debugLineMaterial->SetName("Debug-Line");
    debugLineMaterial->State().cull = CullMode::Off;
}

// Level geometry and the screen target are released by hand here, so a new member that needs an
// explicit Release has to be added as well.
FrameRenderer::~FrameRenderer() {
    for (auto& [id, entry] : levels) {
        entry.geometry.Release();
    }
    screen.Release();
}

bool FrameRenderer::Initialize(bool gles) {
    return shaders.Build(gles);
}

void FrameRenderer::RenderFrame(int width, int height) {
    if (width <= 0 || height <= 0) {
        return;
    }
    // The target is rebuilt only when the size changes or none exists yet. If that fails the frame
    // is dropped and not counted.
    if ((screen.width != width || screen.height != height || screen.framebuffer == 0) &&
        !screen.Resize(width, height)) {
        return;
    }
    // Front faces are clockwise on screen. AppendQuad's winding and the culling in ApplyState both
    // depend on this.
    glFrontFace(GL_CW);
    // The scissor box and the write masks limit glClear too, so both are opened up before the
    // whole target is cleared.
    glDisable(GL_SCISSOR_TEST);
    glBindFramebuffer(GL_FRAMEBUFFER, screen.framebuffer);
    glViewport(0, 0, width, height);
    ResetWrites();
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);

    // Cameras draw in list order, each over the ones before. One that renders into a texture must
    // come before the cameras showing that texture if they are to see this frame's picture.
    for (Camera* camera : Camera::AllCameras()) {
        if (RenderTexture* target = camera->targetTexture.Get()) {
            GpuTarget* gpu = resources.GetTarget(*target);
            if (gpu != nullptr) {
                RenderCamera(*camera, gpu->framebuffer);
            }
        } else {
            RenderCamera(*camera, screen.framebuffer);
        }
    }
    DrawOverlay(width, height);
    Present(width, height);
    frames += 1;
    // Every 120 drawn frames the caches are checked for owners that no longer exist. Between
    // checks, the geometry of a destroyed level stays allocated but is not drawn.
    if (frames % 120 == 0) {
        resources.Sweep();
        for (auto entry = levels.begin(); entry != levels.end();) {
            if (ResolveObject(entry->first) != nullptr) {
                ++entry;
                continue;
            }
            entry->second.geometry.Release();
            // Erasing invalidates the iterator, so the loop carries on from the one returned and
            // advances by hand only when an entry is kept.
            entry = levels.erase(entry);
        }
    }
}

// Draws one camera's view into its rectangle of the given framebuffer. The clear comes first, then
// collecting, sorting and drawing, and finally the state that could disturb the next camera is
// reset.
void FrameRenderer::RenderCamera(Camera& camera, unsigned int framebuffer) {
    const Vector4 pixels = camera.GetPixelRect();
    const auto x = static_cast<GLint>(std::lround(pixels.x));
    const auto y = static_cast<GLint>(std::lround(pixels.y));
    const auto w = static_cast<GLsizei>(std::lround(pixels.z));
    const auto h = static_cast<GLsizei>(std::lround(pixels.w));
    if (w <= 0 || h <= 0) {
        return;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glViewport(x, y, w, h);
    // The viewport does not limit glClear, so the scissor box keeps a split-screen camera from
    // wiping its neighbours.
    glEnable(GL_SCISSOR_TEST);
    glScissor(x, y, w, h);
    ResetWrites();
    if (camera.clearFlags == CameraClearFlags::SolidColor) {
        const Color& background = camera.backgroundColor;
        glClearColor(background.r, background.g, background.b, background.a);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    } else if (camera.clearFlags == CameraClearFlags::Depth) {
        glClear(GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    }
    glDisable(GL_SCISSOR_TEST);

    const CameraView view = MakeView(camera);
    std::vector<DrawItem> items;
    Collect(view, items);
    // Lower queues draw first. Within the transparent queues the farther item goes first, so one
    // at distance 8 is blended before one at 3. Below those queues distance is ignored and
    // collection order decides.
    std::stable_sort(items.begin(), items.end(), [](const DrawItem& a, const DrawItem& b) {
        if (a.queue != b.queue) {
            return a.queue < b.queue;
        }
        if (a.queue >= kTransparentQueue && a.distance != b.distance) {
            return a.distance > b.distance;
        }
        return a.sequence < b.sequence;
    });
    for (const DrawItem& item : items) {
        Draw(view, item);
    }
    ResetWrites();
    glDisable(GL_STENCIL_TEST);
    glDisable(GL_POLYGON_OFFSET_FILL);
}

// The order of these calls is the tie-breaker in the sort: for equal keys, levels draw before
// meshes, then decals, particles and lines. Numbering waits until the end because every collector
// appends to the same list.
void FrameRenderer::Collect(const CameraView& view, std::vector<DrawItem>& items) {
    CollectLevels(view, items);
    CollectMeshes(view, items);
    CollectDecals(view, items);
    CollectParticles(view, items);
    CollectLines(view, items);
    for (std::size_t index = 0; index < items.size(); ++index) {
        items[index].sequence = index;
    }
}

// Reuses each level's uploaded geometry until its fingerprint changes, then rebuilds it as one
// vertex buffer with a sub-mesh per material. Levels are filtered by layer only, not against the
// frustum.
void FrameRenderer::CollectLevels(const CameraView& view, std::vector<DrawItem>& items) {
    for (LevelGeometry* level : LevelGeometry::All()) {
        if (!view.SeesLayer(level->GetSceneObject().GetLayer()) || level->Shapes().empty()) {
            continue;
        }
        // Creates an empty entry the first time a level is seen. Its vertex array is 0, which
        // forces the build below.
        LevelEntry& entry = levels[level->GetInstanceId()];
        const std::uint64_t fingerprint = Fingerprint(*level);
        if (entry.fingerprint != fingerprint || entry.geometry.vao == 0) {
            entry.fingerprint = fingerprint;
            const LevelTriangles triangles = level->BuildTriangles();
            const auto& shapes = level->Shapes();
            std::vector<GpuVertex> vertices(triangles.vertices.size());
            std::vector<std::vector<std::uint32_t>> groups;
            entry.materials.clear();
            for (std::size_t triangle = 0; triangle < triangles.triangleShape.size(); ++triangle) {
                const LevelShape& shape = shapes[triangles.triangleShape[triangle]];
                // An empty reference, or an asset that is not a Material, gives null. Those shapes
                // share one group, which is drawn with the default material.
                auto* material = dynamic_cast<Material*>(shape.material.Get());
                auto group =
                    std::find(entry.materials.begin(), entry.materials.end(), Ref<Material>(material));
                if (group == entry.materials.end()) {
                    entry.materials.emplace_back(material);
                    groups.emplace_back();
                    // Adding to the vector may move its storage, so the iterator is taken again.
                    // The materials and the groups grow together and share their index.
                    group = entry.materials.end() - 1;
                }
                auto& indices = groups[static_cast<std::size_t>(group - entry.materials.begin())];
                // A shape with a material takes its colour from the material alone.
                const Vector4 tint = material != nullptr ? Vector4(1.0f) : ToVector(shape.color);
                for (int corner = 0; corner < 3; ++corner) {
                    // Triangles hold three indices each, so triangle 2 reads entries 6, 7 and 8.
                    // The tint is stored per vertex, so triangles that share a vertex should agree
                    // on it.
                    const std::uint32_t index = triangles.indices[triangle * 3 + corner];
                    vertices[index].position = triangles.vertices[index];
                    vertices[index].normal = triangles.normals[index];
                    vertices[index].color = tint;
                    indices.push_back(index);
                }
            }
            std::vector<std::uint32_t> all;
            entry.geometry.subMeshes.clear();
            for (const auto& indices : groups) {
                // Each range starts where the previous group ended: groups of 6 and 12 indices
                // become first 0, count 6 and first 6, count 12.
                entry.geometry.subMeshes.push_back(
                    {static_cast<std::uint32_t>(all.size()), static_cast<std::uint32_t>(indices.size())});
                all.insert(all.end(), indices.begin(), indices.end());
            }
            entry.geometry.Upload(vertices, all);
        }
        for (std::size_t group = 0; group < entry.materials.size(); ++group) {
            DrawItem item;
            // Checked for every camera because a material can disappear after the geometry was
            // built; its group then falls back to the default.
            item.material = entry.materials[group] ? entry.materials[group].Get() : defaultMaterial.get();
            item.state = item.material->GetState();
            item.queue = item.material->GetRenderQueue();
            // The item keeps this address while further levels are added to the cache, so the
            // container must not move its entries when it grows.
            item.geometry = &entry.geometry;
            item.range = entry.geometry.subMeshes[group];
            items.push_back(std::move(item));
        }
    }
}

// Turns each visible mesh into one item per material slot, with at least one even when no slots
// exist.
void FrameRenderer::CollectMeshes(const CameraView& view, std::vector<DrawItem>& items) {
    for (MeshRenderer* renderer : FindObjectsOfType<MeshRenderer>()) {
        if (!renderer->IsEnabled() || !view.SeesLayer(renderer->GetSceneObject().GetLayer())) {
            continue;
        }
        const MeshFilter* filter = renderer->GetComponent<MeshFilter>();
        const Mesh* mesh = filter != nullptr ? filter->GetSharedMesh() : nullptr;
        if (mesh == nullptr) {
            continue;
        }
        const GpuGeometry* geometry = resources.GetMesh(*mesh);
        const Bounds bounds = renderer->GetBounds();
        if (geometry == nullptr || !view.Sees(bounds)) {
            continue;
        }
        const Matrix4 model = renderer->GetTransform().LocalToWorldMatrix();
        // Measured to the middle of the bounds and not to the pivot, which may lie far from the
        // visible shape. All slots of a mesh share it.
        const float distance = glm::length(bounds.center - view.position);
        const std::size_t passes = std::max<std::size_t>(1, renderer->sharedMaterials.size());
        for (std::size_t pass = 0; pass < passes; ++pass) {
            const Material* material =
                pass < renderer->sharedMaterials.size() ? renderer->sharedMaterials[pass].Get() : nullptr;
            if (material == nullptr) {
                material = defaultMaterial.get();
            }
            // Slots beyond the last sub-mesh draw that sub-mesh again, which layers materials: two
            // sub-meshes with three materials draw 0, 1, 1. With fewer materials than sub-meshes,
            // the remaining ones are not drawn. The subtraction relies on the geometry having at
            // least one sub-mesh.
            const std::size_t subMesh = std::min(pass, geometry->subMeshes.size() - 1);
            DrawItem item;
            item.material = material;
            item.state = material->GetState();
            item.queue = material->GetRenderQueue();
            item.distance = distance;
            item.model = model;
            item.geometry = geometry;
            item.range = geometry->subMeshes[subMesh];
            if (item.range.count > 0) {
                items.push_back(std::move(item));
            }
        }
    }
}

// Builds each decal as a flat quad in its transform's XY plane, facing along its forward axis.
// Disabled, faded-out, masked and out-of-view decals are dropped before any vertices are made.
void FrameRenderer::CollectDecals(const CameraView& view, std::vector<DrawItem>& items) {
    for (DecalRenderer* decal : FindObjectsOfType<DecalRenderer>()) {
        const float opacity = decal->GetOpacity();
        if (!decal->IsEnabled() || opacity <= 0.0f || !view.SeesLayer(decal->GetSceneObject().GetLayer()) ||
            !view.Sees(decal->GetBounds())) {
            continue;
        }
        const Material* material = decal->GetSharedMaterial();
        if (material == nullptr) {
            material = decalMaterial.get();
        }
        const Transform& transform = decal->GetTransform();
        const Vector3 normal = glm::normalize(transform.Forward());
        const Matrix4 toWorld = transform.LocalToWorldMatrix();
        const float hx = decal->size.x * 0.5f;
        const float hy = decal->size.y * 0.5f;
        auto corner = [&](float x, float y) {
            // Lifted a few millimetres off the surface it lies on.
            return Vector3(toWorld * Vector4(x, y, 0.0f, 1.0f)) + normal * 0.002f;
        };
        Color tint = decal->color;
        // Fading multiplies the decal's own alpha, so 0.8 at half opacity becomes 0.4.
        tint.a *= opacity;
        const Vector4 color = ToVector(tint);
        DrawItem item;
        item.material = material;
        item.state = material->GetState();
        // A negative offset pulls the quad towards the camera in depth, which prevents flicker
        // against the surface where the small lift is too little. A material that sets its own
        // offset keeps it.
        if (item.state.offsetFactor == 0.0f && item.state.offsetUnits == 0.0f) {
            item.state.offsetFactor = -1.0f;
            item.state.offsetUnits = -4.0f;
        }
        // After the opaque surfaces it lies on, whatever the material's queue.
        item.queue = std::max(material->GetRenderQueue(), kTransparentQueue - 50);
        item.distance = glm::length(transform.GetPosition() - view.position);
        AppendQuad(item, {corner(-hx, -hy), corner(-hx, hy), corner(hx, hy), corner(hx, -hy)}, normal,
                   {color, color, color, color},
                   {Vector2(0, 0), Vector2(0, 1), Vector2(1, 1), Vector2(1, 0)});
        items.push_back(std::move(item));
    }
}

// Builds each particle system as one item of quads that face the camera. Sorting happens on two
// levels: particles within a system here, and whole systems by their transform's position in
// RenderCamera, so particles of two overlapping systems are not interleaved.
void FrameRenderer::CollectParticles(const CameraView& view, std::vector<DrawItem>& items) {
    for (ParticleSystem* system : FindObjectsOfType<ParticleSystem>()) {
        if (!system->IsEnabled() || system->GetParticleCount() == 0 ||
            !view.SeesLayer(system->GetSceneObject().GetLayer())) {
            continue;
        }
        const Material* material = system->material.Get();
        if (material == nullptr) {
            material = particleMaterial.get();
        }

        struct Billboard {
            Vector3 centre;
            float distance;
            float size;
            Vector4 color;
        };

        std::vector<Billboard> billboards;
        billboards.reserve(system->GetParticles().size());
        for (const Particle& particle : system->GetParticles()) {
            const Vector3 centre = system->GetWorldPosition(particle);
            // Depth along the view direction is used here because all quads lie parallel to the
            // screen. The value may be negative for particles behind the camera, and the sort
            // handles that as well.
            billboards.push_back({centre, glm::dot(centre - view.position, view.forward),
                                  system->GetSize(particle), ToVector(system->GetColor(particle))});
        }
        // Far particles come first because the whole system is one draw call, in which triangles
        // blend in index order.
        std::stable_sort(billboards.begin(), billboards.end(),
                         [](const Billboard& a, const Billboard& b) { return a.distance > b.distance; });
        DrawItem item;
        item.material = material;
        item.state = material->GetState();
        item.queue = material->GetRenderQueue();
        item.distance = glm::length(system->GetTransform().GetPosition() - view.position);
        const Vector3 facing = -view.forward;
        for (const Billboard& billboard : billboards) {
            // Half the size goes to each side of the centre, so a particle of size 2 reaches 1
            // unit along the camera's right and up axes.
            const Vector3 r = view.right * (billboard.size * 0.5f);
            const Vector3 u = view.up * (billboard.size * 0.5f);
            const Vector3 c = billboard.centre;
            AppendQuad(item, {c - r - u, c - r + u, c + r + u, c + r - u}, facing,
                       {billboard.color, billboard.color, billboard.color, billboard.color},
                       {Vector2(0, 0), Vector2(0, 1), Vector2(1, 1), Vector2(1, 0)});
        }
        items.push_back(std::move(item));
    }
}

// Builds each line as a ribbon of quads, one per segment, turned towards the camera, and then adds
// the debug segments as true GL lines. Both are rebuilt per camera, since the ribbon's direction
// depends on where it is seen from.
void FrameRenderer::CollectLines(const CameraView& view, std::vector<DrawItem>& items) {
    for (LineRenderer* line : FindObjectsOfType<LineRenderer>()) {
        if (!line->IsEnabled() || line->positions.size() < 2 ||
            !view.SeesLayer(line->GetSceneObject().GetLayer())) {
            continue;
        }
        const Material* material = line->GetSharedMaterial();
        if (material == nullptr) {
            material = lineMaterial.get();
        }
        std::vector<Vector3> points = line->GetWorldPositions();
        if (line->loop) {
            // Repeating the first point closes the loop with one more segment. The end width and
            // colour are then reached back at the start.
            points.push_back(points.front());
        }
        DrawItem item;
        item.material = material;
        item.state = material->GetState();
        item.queue = material->GetRenderQueue();
        item.distance = glm::length(line->GetBounds().center - view.position);
        // Width and colour follow the point's index, not the length travelled. Three points give t
        // = 0, 0.5 and 1, so widths of 0.2 to 0.4 pass through 0.3 at the middle one however the
        // points are spaced. The check for two points keeps this divisor from being 0.
        const float last = static_cast<float>(points.size() - 1);
        auto widthAt = [&](float t) {
            return line->startWidth + (line->endWidth - line->startWidth) * t;
        };
        auto colorAt = [&](float t) {
            const Color& a = line->startColor;
            const Color& b = line->endColor;
            return Vector4(a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
                           a.a + (b.a - a.a) * t);
        };
        for (std::size_t index = 0; index + 1 < points.size(); ++index) {
            const Vector3 from = points[index];
            const Vector3 to = points[index + 1];
            const Vector3 toCamera = view.position - (from + to) * 0.5f;
            // Perpendicular to both the segment and the direction to the camera, so the ribbon
            // shows its full width.
            Vector3 side = glm::cross(to - from, toCamera);
            const float length = glm::length(side);
            // The cross product vanishes when the two points coincide or the segment points
            // straight at the camera. There is no usable side direction then, so the segment is
            // left out.
            if (length < 1e-8f) {
                continue;
            }
            side /= length;
            const float t0 = static_cast<float>(index) / last;
            const float t1 = static_cast<float>(index + 1) / last;
            const Vector3 s0 = side * (widthAt(t0) * 0.5f);
            const Vector3 s1 = side * (widthAt(t1) * 0.5f);
            const Vector4 c0 = colorAt(t0);
            const Vector4 c1 = colorAt(t1);
            AppendQuad(item, {from - s0, from + s0, to + s1, to - s1}, glm::normalize(toCamera),
                       {c0, c0, c1, c1}, {Vector2(t0, 0), Vector2(t0, 1), Vector2(t1, 1), Vector2(t1, 0)});
        }
        // Every segment may have been skipped, and an item without indices would have nothing to
        // draw.
        if (!item.indices.empty()) {
            items.push_back(std::move(item));
        }
    }
    const std::vector<LineSegment>& debug = Render::DebugLines();
    if (!debug.empty()) {
        DrawItem item;
        item.material = debugLineMaterial.get();
        item.state = debugLineMaterial->GetState();
        // A fixed queue that sorts these after items with lower queues. They have no layer test,
        // so each camera draws them.
        item.queue = 4000;
        item.lines = true;
        for (const LineSegment& segment : debug) {
            const auto base = static_cast<std::uint32_t>(item.vertices.size());
            GpuVertex vertex;
            vertex.color = ToVector(segment.color);
            vertex.position = segment.from;
            item.vertices.push_back(vertex);
            vertex.position = segment.to;
            item.vertices.push_back(vertex);
            item.indices.insert(item.indices.end(), {base, base + 1});
        }
        items.push_back(std::move(item));
    }
}

// Issues one item: program and fixed state first, then uniforms, texture and geometry. The program
// is bound before the uniforms because glUniform calls write to the program in use.
void FrameRenderer::Draw(const CameraView& view, const DrawItem& item) {
    const Material& material = *item.material;
    const ShaderKind shader = material.GetShader();
    // Kinds other than Lit and Outline share the unlit program. Whether such an item blends
    // depends on its render state.
    const ProgramKind kind = shader == ShaderKind::Lit       ? ProgramKind::Lit
                             : shader == ShaderKind::Outline ? ProgramKind::Outline
                                                             : ProgramKind::Unlit;
    const Program& program = shaders.Get(kind);
    glUseProgram(program.id);
    ApplyState(item.state);
    glUniformMatrix4fv(program.model, 1, GL_FALSE, &item.model[0][0]);
    glUniformMatrix4fv(program.view, 1, GL_FALSE, &view.view[0][0]);
    glUniformMatrix4fv(program.projection, 1, GL_FALSE, &view.projection[0][0]);
    // The inverse transpose keeps normals perpendicular under uneven scale: a model scaled by (2,
    // 1, 1) scales its normals by (0.5, 1, 1).
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(item.model)));
    glUniformMatrix3fv(program.normalMatrix, 1, GL_FALSE, &normalMatrix[0][0]);
    const char* colorName =
        shader == ShaderKind::Outline && material.HasProperty("_OutlineColor") ? "_OutlineColor" : "_Color";
    const Color color = material.HasProperty(colorName) ? material.GetColor(colorName) : Color{};
    glUniform4f(program.color, color.r, color.g, color.b, color.a);
    // Tiling in x and y, offset in z and w; the fallback leaves the texture coordinates unchanged.
    const Vector4 st = material.HasProperty("_MainTex_ST") ? material.GetVector("_MainTex_ST")
                                                           : Vector4(1.0f, 1.0f, 0.0f, 0.0f);
    glUniform4f(program.mainTexST, st.x, st.y, st.z, st.w);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, resources.GetTexture(material.GetMainTexture()));

    const EnvironmentSettings& environment = view.environment;
    glUniform3f(program.lightDirection, view.toLight.x, view.toLight.y, view.toLight.z);
    glUniform3f(program.lightColor, view.lightColor.x, view.lightColor.y, view.lightColor.z);
    const Color& ambient = environment.ambientLight;
    glUniform3f(program.ambient, ambient.r, ambient.g, ambient.b);
    const Color& fog = environment.fogColor;
    glUniform4f(program.fogColor, fog.r, fog.g, fog.b, fog.a);
    // The first component is 0 when fog is off and the mode plus one otherwise, so a mode numbered
    // 0 is not mistaken for no fog.
    glUniform4f(program.fogParams, environment.fog ? static_cast<float>(environment.fogMode) + 1.0f : 0.0f,
                environment.fogStartDistance, environment.fogEndDistance, environment.fogDensity);
    glUniform1f(program.outlineWidth, material.GetFloat("_OutlineWidth"));
    glUniform2f(program.viewportSize, view.viewportSize.x, view.viewportSize.y);

    if (item.geometry != nullptr) {
        glBindVertexArray(item.geometry->vao);
        // GL expects a byte offset into the bound index buffer, passed as a pointer. A range
        // starting at index 6 begins at byte 6 * 4 = 24.
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(item.range.count), GL_UNSIGNED_INT,
                       reinterpret_cast<const void*>(static_cast<std::uintptr_t>(item.range.first) *
                                                     sizeof(std::uint32_t)));
        glBindVertexArray(0);
    } else {
        resources.DrawStream(item.vertices, item.indices, item.lines);
    }
}

// Draws the 2D quads over the finished scene in list order, so later quads cover earlier ones.
// Neighbouring quads with the same texture and clip are merged into one draw; quads are never
// reordered to merge more.
void FrameRenderer::DrawOverlay(int width, int height) {
    const std::vector<Quad2D>& quads = DrawList2D::Quads();
    if (quads.empty()) {
        return;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, screen.framebuffer);
    glViewport(0, 0, width, height);
    RenderState state;
    state.zTest = CompareFunction::Disabled;
    state.zWrite = false;
    state.cull = CullMode::Off;
    state.srcBlend = BlendFactor::SrcAlpha;
    state.dstBlend = BlendFactor::OneMinusSrcAlpha;
    ApplyState(state);
    const Program& program = shaders.Get(ProgramKind::Overlay);
    glUseProgram(program.id);
    glUniform2f(program.screenSize, static_cast<float>(width), static_cast<float>(height));
    glActiveTexture(GL_TEXTURE0);

    std::vector<GpuVertex> vertices;
    std::vector<std::uint32_t> indices;
    const Texture* batchTexture = nullptr;
    Vector4 batchClip(0.0f);
    auto flush = [&] {
        // The first quad usually differs from the starting texture or clip and triggers a flush
        // before anything is gathered, so an empty batch simply returns.
        if (indices.empty()) {
            return;
        }
        // A clip without positive width and height means no clipping. GL measures the scissor box
        // from the bottom left in whole pixels, so the origin is rounded down and the size up: x
        // 10.4 with width 20.2 becomes 10 and 21.
        if (batchClip.z > 0.0f && batchClip.w > 0.0f) {
            glEnable(GL_SCISSOR_TEST);
            glScissor(
                static_cast<GLint>(std::floor(batchClip.x)), static_cast<GLint>(std::floor(batchClip.y)),
                static_cast<GLsizei>(std::ceil(batchClip.z)), static_cast<GLsizei>(std::ceil(batchClip.w)));
        } else {
            glDisable(GL_SCISSOR_TEST);
        }
        glBindTexture(GL_TEXTURE_2D, resources.GetTexture(batchTexture));
        resources.DrawStream(vertices, indices, false);
        vertices.clear();
        indices.clear();
    };
    for (const Quad2D& quad : quads) {
        if (quad.texture != batchTexture || quad.clip != batchClip) {
            // The old batch has to be drawn before its texture and clip are replaced, because
            // flush reads both.
            flush();
            batchTexture = quad.texture;
            batchClip = quad.clip;
        }
        const auto base = static_cast<std::uint32_t>(vertices.size());
        for (int corner = 0; corner < 4; ++corner) {
            GpuVertex vertex;
            vertex.position = Vector3(quad.corners[corner], 0.0f);
            vertex.uv = quad.uv[corner];
            vertex.color = ToVector(quad.color);
            vertices.push_back(vertex);
        }
        indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    // The last batch has no following change to trigger it, so it is drawn here.
    flush();
    glDisable(GL_SCISSOR_TEST);
    // The overlay state switched depth writes off, and a later depth clear would have no effect
    // without this.
    ResetWrites();
}

// Copies the finished picture into the default framebuffer at the same size, pixel for pixel. A
// scissor box would cut the copy, so the earlier stages leave it disabled. Nothing is swapped
// here; the picture appears when the window's buffers are swapped.
void FrameRenderer::Present(int width, int height) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, screen.framebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// Reads the off-screen target and not the window, so it works after the frame has been presented.
// It returns false before the first drawn frame, and otherwise whatever WritePng reports.
bool FrameRenderer::SaveScreenshot(const std::filesystem::path& path) {
    if (frames == 0 || screen.framebuffer == 0) {
        Log::Error(
            fmt::format("Renderer: no frame has been drawn yet, so '{}' was not written", path.string()));
        return false;
    }
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(screen.width) * screen.height * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, screen.framebuffer);
    // Rows are packed without padding, matching the buffer of width * height * 4 bytes. GL returns
    // the bottom row first.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, screen.width, screen.height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    // Blending leaves partial alpha in the frame; the picture on screen is opaque.
    for (std::size_t index = 3; index < pixels.size(); index += 4) {
        pixels[index] = 255;
    }
    return WritePng(path, screen.width, screen.height, pixels);
}

// Copies a render texture's picture from the GPU into its CPU-side pixels, and returns false when
// it has no GPU target. The read waits for drawing to finish, so it is costly within a frame.
// Alpha is kept as rendered, unlike in a screenshot.
bool FrameRenderer::ReadPixels(RenderTexture& texture) {
    GpuTarget* target = resources.GetTarget(texture);
    if (target == nullptr) {
        return false;
    }
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(target->width) * target->height * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, target->framebuffer);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, target->width, target->height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    texture.SetPixels(target->width, target->height, std::move(pixels));
    return true;
}

} // namespace engine::detail
