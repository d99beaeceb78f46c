#pragma once

#include "engine/core/Result.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

struct WindowOptions {
    bool resizable = true;
    /// Fullscreen at the desktop's resolution.
    bool fullscreen = false;
    /// Waits for the display's refresh when presenting (where the driver allows it).
    bool vsync = true;
    bool hidden = false;
    /// An OpenGL ES 3.0 context instead of desktop OpenGL 3.3 core (the renderer runs on both).
    bool gles = false;
    /// The SDL video driver ("x11", "wayland", "offscreen"...); empty leaves the choice to SDL and
    /// the SDL_VIDEODRIVER variable.
    std::string videoDriver;
};

/// The game's one window and its OpenGL context. The renderer draws into it; the input module pumps its
/// events. Screen::Width/Height follow its drawable size.
namespace Window {
/// Opens the window and makes its context current. Fails (with the reason, also logged) when SDL or the
/// context cannot start, or when no display is reachable: without DISPLAY or WAYLAND_DISPLAY and no
/// video driver asked for, SDL would fall back to an invisible window, so this refuses instead.
Result<bool> Open(std::string_view title, int width, int height, const WindowOptions& options = {});
/// Destroys the context and the window and shuts SDL's video down.
void Close();
bool IsOpen();

void SetFullscreen(bool fullscreen);
bool IsFullscreen();
void ToggleFullscreen();
/// Returns whether the driver accepted the change.
bool SetVSync(bool vsync);
bool IsVSync();
void SetTitle(std::string_view title);

/// Drawable size in pixels (0 when closed).
int DrawableWidth();
int DrawableHeight();
/// Reads the drawable size and passes a change on to Screen::SetSize; returns whether it changed.
bool SyncSize();

/// The SDL video driver in use ("x11", "offscreen"...), empty when closed.
std::string VideoDriver();
/// Whether the context is OpenGL ES.
bool IsGles();
/// GL_RENDERER and GL_VERSION of the context, for logs.
std::string ContextDescription();
/// Bumped on every context creation, so that caches of graphics objects from an older one are dropped.
std::uint64_t ContextGeneration();

/// Shows what was drawn into the default framebuffer.
void Present();
} // namespace Window

} // namespace engine
