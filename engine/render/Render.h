#pragma once

#include "engine/core/Math.h"

#include <filesystem>
#include <memory>
#include <vector>

namespace engine {

class EngineSystem;
class RenderTexture;

enum class RenderMode {
    /// Draws into the window (opened with Window::Open beforehand, or here with default settings).
    Window,
    /// Draws with a real OpenGL context but no visible window (SDL's offscreen driver), for tests and
    /// screenshots on machines without a display.
    Offscreen,
    /// No SDL and no OpenGL: cameras, materials and renderers exist as data, nothing is drawn.
    Headless,
};

/// A world-space line segment drawn for one frame (debug views such as collider wireframes).
struct LineSegment {
    Vector3 from{0.0f};
    Vector3 to{0.0f};
    Color color;
};

/// Registers cameras, lights, meshes, materials, renderers, particles, decals, lines and sprites, and the
/// ".png", ".gltf" and ".glb" resource loaders.
void RegisterRenderTypes();

/// The engine system that draws each frame in step 8: every camera's 3D view, debug lines, then the
/// 2D draw list over it, which it then clears (Headless only clears it). Creating one makes it the
/// module's renderer for the functions below. In Window mode without an open window it opens one
/// (1280 x 720); when that fails it logs why and draws nothing. Offscreen opens (and later closes) its
/// own hidden window at Screen::Width x Screen::Height unless one is open already.
std::shared_ptr<EngineSystem> CreateRenderSystem(RenderMode mode);

namespace Render {
/// Whether a renderer with a graphics context exists.
bool IsAvailable();
/// Writes the last rendered frame (the whole window) as a PNG. False, with an error logged, headless,
/// before the first frame, or when the file cannot be written.
bool SaveScreenshot(const std::filesystem::path& path);
/// Copies a render texture's pixels from the graphics card into its CPU-side pixels (Texture::Pixels).
bool ReadPixels(RenderTexture& texture);
/// Frames drawn by the current renderer.
long long FramesRendered();

/// Queues a line for the next frame the renderer draws (depth tested, unlit).
void DrawLine(const Vector3& from, const Vector3& to, const Color& color);
/// The lines queued for the coming frame.
const std::vector<LineSegment>& DebugLines();
} // namespace Render

} // namespace engine
