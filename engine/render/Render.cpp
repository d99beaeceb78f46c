/*
 * Builds the engine system that draws each frame and gives the free functions in the Render
 * namespace something to talk to. CreateRenderSystem chooses between a system that only empties
 * the frame's queues and one that owns a FrameRenderer and publishes it through ActiveRenderer.
 * Render's functions reach that renderer through the pointer, so they depend on a system being
 * alive. Debug lines gather in one static list, and both systems empty it, along with the 2D draw
 * list, when their Render ends.
 */
#include "engine/render/Render.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/data/Resources.h"
#include "engine/render/Camera.h"
#include "engine/render/DecalRenderer.h"
#include "engine/render/DrawList2D.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Sprite.h"
#include "engine/render/Window.h"
#include "engine/render/detail/FrameRenderer.h"
#include "engine/render/detail/GltfLoader.h"
#include "engine/render/detail/ImageFiles.h"

#include <fmt/format.h>

namespace engine {
namespace {

// Names a file relative to the assets root with forward slashes, so ui/a.png below the root
// becomes "assets/ui/a.png". The error_code overload reports trouble instead of throwing, and the
// full path is used then or when no relative path exists.
std::string Shown(const std::filesystem::path& file) {
    std::error_code error;
    const auto relative = std::filesystem::relative(file, Resources::AssetsRoot(), error);
    return error || relative.empty() ? file.string() : "assets/" + relative.generic_string();
}

// On failure the decoder's problems are passed on unchanged; on success ownership moves out of the
// typed result into a pointer to the Asset base, the form shared by both loaders here.
Result<std::unique_ptr<Asset>> LoadImageAsset(const std::filesystem::path& file) {
    auto texture = detail::LoadImageFile(file, Shown(file));
    if (!texture) {
        return Result<std::unique_ptr<Asset>>::Failure(texture.Problems());
    }
    return std::unique_ptr<Asset>(std::move(texture.Value()));
}

Result<std::unique_ptr<Asset>> LoadMeshAsset(const std::filesystem::path& file) {
    auto mesh = detail::LoadGltfMesh(file, Shown(file));
    if (!mesh) {
        return Result<std::unique_ptr<Asset>>::Failure(mesh.Problems());
    }
    return std::unique_ptr<Asset>(std::move(mesh.Value()));
}

// The list is built on first use, so lines can be queued before a render system exists; they wait
// there until a system's Render clears them.
std::vector<LineSegment>& QueuedLines() {
    static std::vector<LineSegment> lines;
    return lines;
}

/// The renderer the module's functions talk to (the most recently created one with a context).
detail::FrameRenderer*& ActiveRenderer() {
    // Returned by reference so that the systems can reassign it. It does not own the renderer; the
    // GlRenderSystem that set it does.
    static detail::FrameRenderer* active = nullptr;
    return active;
}

// Must come after drawing, because both queues hold a single frame's content and would otherwise
// grow and be drawn again.
void EndFrame() {
    DrawList2D::Clear();
    QueuedLines().clear();
}

// Still has to empty the queues, since callers may go on adding lines and 2D items when nothing is
// drawn.
class HeadlessRenderSystem final : public EngineSystem {
public:
    const char* Kind() const override { return "render"; }

    void Render() override { EndFrame(); }
};

class GlRenderSystem final : public EngineSystem {
public:
    const char* Kind() const override { return "render"; }

    // Remembers which context the renderer is built in. If Initialize fails, the renderer member
    // stays null, the active pointer is left as it was, and Render only clears the queues.
    GlRenderSystem(bool closeWindowAtEnd)
        : ownsWindow(closeWindowAtEnd), generation(Window::ContextGeneration()) {
        auto made = std::make_unique<detail::FrameRenderer>();
        if (made->Initialize(Window::IsGles())) {
            renderer = std::move(made);
            previous = ActiveRenderer();
            ActiveRenderer() = renderer.get();
        } else {
            Log::Error("Renderer: the shaders could not be built; nothing will be drawn");
        }
    }

    // A system that is no longer the active one leaves the pointer alone, so a newer renderer
    // stays in use.
    ~GlRenderSystem() override {
        if (renderer != nullptr && ActiveRenderer() == renderer.get()) {
            ActiveRenderer() = previous;
        }
        // An open window is not proof enough: it may have been closed and opened again with a new
        // context, which the generation number reveals.
        if (Window::IsOpen() && Window::ContextGeneration() == generation) {
            renderer.reset();
        } else {
            // The context that owned these objects is gone, and them with it.
            (void)renderer.release();
        }
        // Comes last because closing the window ends the context that the renderer's destruction
        // above relies on.
        if (ownsWindow) {
            Window::Close();
        }
    }

    GlRenderSystem(const GlRenderSystem&) = delete;
    GlRenderSystem& operator=(const GlRenderSystem&) = delete;

    void Render() override {
        // The same test as in the destructor: objects from an earlier context mean nothing in the
        // present one.
        if (renderer != nullptr && Window::IsOpen() && Window::ContextGeneration() == generation) {
            // The size is synchronised first so that the drawable width and height passed to
            // RenderFrame are current.
            Window::SyncSize();
            renderer->RenderFrame(Window::DrawableWidth(), Window::DrawableHeight());
            Window::Present();
        }
        // Outside the condition, so the queues are emptied even on frames that could not be drawn.
        EndFrame();
    }

private:
    std::unique_ptr<detail::FrameRenderer> renderer;
    detail::FrameRenderer* previous = nullptr;
    bool ownsWindow;
    std::uint64_t generation;
};

} // namespace

void RegisterRenderTypes() {
    RegisterRenderStateTypes();
    Mesh::Register();
    Material::Register();
    Sprite::Register();
    MeshFilter::Register();
    Renderer::Register();
    MeshRenderer::Register();
    DecalRenderer::Register();
    LineRenderer::Register();
    Camera::Register();
    Light::Register();
    SceneLighting::Register();
    ParticleSystem::Register();
    Resources::RegisterLoader(".png", LoadImageAsset);
    // The text and binary forms of glTF share one loader.
    Resources::RegisterLoader(".gltf", LoadMeshAsset);
    Resources::RegisterLoader(".glb", LoadMeshAsset);
}

// The result is never null: if the window cannot be opened, a headless system takes its place. A
// window that is already open is used as it is, whatever the mode, and the options below are not
// applied to it.
std::shared_ptr<EngineSystem> CreateRenderSystem(RenderMode mode) {
    if (mode == RenderMode::Headless) {
        return std::make_shared<HeadlessRenderSystem>();
    }
    bool opened = false;
    if (!Window::IsOpen()) {
        WindowOptions options;
        int width = 1280;
        int height = 720;
        if (mode == RenderMode::Offscreen) {
            options.videoDriver = "offscreen";
            options.hidden = true;
            options.vsync = false;
            width = Screen::Width();
            height = Screen::Height();
        }
        if (!Window::Open("Veltra", width, height, options)) {
            Log::Error("Renderer: no window, so nothing will be drawn");
            return std::make_shared<HeadlessRenderSystem>();
        }
        opened = true;
    }
    // Only a window opened by this call is closed with the system; one the caller opened stays
    // open.
    return std::make_shared<GlRenderSystem>(opened);
}

namespace Render {

// The pointer alone is not enough, because the window can be closed while the system that set it
// lives on.
bool IsAvailable() {
    return ActiveRenderer() != nullptr && Window::IsOpen();
}

bool SaveScreenshot(const std::filesystem::path& path) {
    // This check also keeps the null active pointer from being dereferenced below.
    if (!IsAvailable()) {
        Log::Error(
            fmt::format("Renderer: no graphics context (headless), so no screenshot '{}'", path.string()));
        return false;
    }
    return ActiveRenderer()->SaveScreenshot(path);
}

bool ReadPixels(RenderTexture& texture) {
    if (!IsAvailable()) {
        Log::Error("Renderer: no graphics context (headless), so a render texture cannot be read");
        return false;
    }
    return ActiveRenderer()->ReadPixels(texture);
}

// Needs no open window, so the count can still be read after the window closes, as long as the
// system exists.
long long FramesRendered() {
    return ActiveRenderer() != nullptr ? ActiveRenderer()->FramesRendered() : 0;
}

void DrawLine(const Vector3& from, const Vector3& to, const Color& color) {
    QueuedLines().push_back(LineSegment{from, to, color});
}

// This is the live list, not a copy: DrawLine may reallocate it and the end of the frame empties
// it, so don't hold iterators or element pointers across either.
const std::vector<LineSegment>& DebugLines() {
    return QueuedLines();
}

} // namespace Render

} // namespace engine
