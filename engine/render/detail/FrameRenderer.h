#pragma once

#include "engine/core/ObjectId.h"
#include "engine/core/Ref.h"
#include "engine/render/Material.h"
#include "engine/render/detail/GpuResources.h"
#include "engine/render/detail/ShaderLibrary.h"

#include <filesystem>
#include <memory>
#include <unordered_map>
#include <vector>

namespace engine {
class Camera;
class LevelGeometry;
class RenderTexture;
class Texture;
} // namespace engine

namespace engine::detail {

struct DrawItem;
struct CameraView;

/// Draws a frame with the current OpenGL context: every camera into its target, the 2D draw list over
/// the screen, then shows the result in the window. The frame is drawn into an off-screen target of
/// the window's size and copied to the window, so the last frame can still be read back afterwards.
class FrameRenderer {
public:
    FrameRenderer();
    ~FrameRenderer();
    FrameRenderer(const FrameRenderer&) = delete;
    FrameRenderer& operator=(const FrameRenderer&) = delete;

    /// Compiles the programs for the context's dialect; false when the driver refuses them.
    bool Initialize(bool gles);
    void RenderFrame(int width, int height);
    bool SaveScreenshot(const std::filesystem::path& path);
    bool ReadPixels(RenderTexture& texture);

    long long FramesRendered() const { return frames; }

private:
    struct LevelEntry {
        GpuGeometry geometry;
        std::uint64_t fingerprint = 0;
        std::vector<Ref<Material>> materials;
    };

    void RenderCamera(Camera& camera, unsigned int framebuffer);
    void Collect(const CameraView& view, std::vector<DrawItem>& items);
    void CollectLevels(const CameraView& view, std::vector<DrawItem>& items);
    void CollectMeshes(const CameraView& view, std::vector<DrawItem>& items);
    void CollectDecals(const CameraView& view, std::vector<DrawItem>& items);
    void CollectParticles(const CameraView& view, std::vector<DrawItem>& items);
    void CollectLines(const CameraView& view, std::vector<DrawItem>& items);
    void Draw(const CameraView& view, const DrawItem& item);
    void DrawOverlay(int width, int height);
    void Present(int width, int height);

    GpuResources resources;
    ShaderLibrary shaders;
    GpuTarget screen;
    std::unordered_map<ObjectId, LevelEntry> levels;
    std::unique_ptr<Material> defaultMaterial;
    std::unique_ptr<Material> particleMaterial;
    std::unique_ptr<Material> decalMaterial;
    std::unique_ptr<Material> lineMaterial;
    std::unique_ptr<Material> debugLineMaterial;
    std::unique_ptr<Texture> particleTexture;
    long long frames = 0;
};

} // namespace engine::detail
