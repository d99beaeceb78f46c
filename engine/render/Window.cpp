/*
 * Opens and closes a single SDL window with its OpenGL context, keeping everything in one static
 * State that the free functions share. Open picks the video driver, starts SDL video, creates the
 * window and then the context, and checks the version the driver gave. A failure after SDL video
 * has started goes through TearDown, so a later Open begins from a closed state. SyncSize is the
 * one place that copies the drawable size into State and on to Screen, so it has to run again
 * after the window changes size.
 */
#include "engine/render/Window.h"

#include "engine/core/Log.h"
#include "engine/core/Screen.h"

#include <SDL.h>
#include <algorithm>
#include <epoxy/gl.h>
#include <fmt/format.h>

#include <cstdlib>

namespace engine::Window {
namespace {

struct State {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    bool gles = false;
    bool vsync = false;
    bool fullscreen = false;
    bool driverHinted = false;
    int width = 0;
    int height = 0;
    // TearDown leaves this count alone, so a window opened again gets a new number and objects
    // cached for the old context can be told apart.
    std::uint64_t generation = 0;
};

State& Get() {
    static State state;
    return state;
}

bool IsSet(const char* variable) {
    const char* value = std::getenv(variable);
    return value != nullptr && value[0] != '\0';
}

Result<bool> Fail(std::string message) {
    Log::Error(message);
    return Result<bool>::Failure(std::move(message));
}

// Removes the driver hint only if Open set it. Left in place, it would also decide the driver of a
// later Open that asks for none.
void ReleaseDriverHint() {
    State& state = Get();
    if (state.driverHinted) {
        SDL_ResetHint(SDL_HINT_VIDEODRIVER);
        state.driverHinted = false;
    }
}

/// Undoes a half-made window after a failure.
void TearDown() {
    State& state = Get();
    // The context goes before the window it was created for, and both before the video subsystem
    // that owns them. The null checks let this run after any step of Open that failed.
    if (state.context != nullptr) {
        SDL_GL_DeleteContext(state.context);
        state.context = nullptr;
    }
    if (state.window != nullptr) {
        SDL_DestroyWindow(state.window);
        state.window = nullptr;
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    ReleaseDriverHint();
    state.width = 0;
    state.height = 0;
}

} // namespace

Result<bool> Open(std::string_view title, int width, int height, const WindowOptions& options) {
    State& state = Get();
    if (state.window != nullptr) {
        return Fail("Window: already open");
    }
    if (options.videoDriver.empty() && !IsSet("SDL_VIDEODRIVER") && !IsSet("DISPLAY") &&
        !IsSet("WAYLAND_DISPLAY")) {
        return Fail("Window: no display to open a window on (DISPLAY and WAYLAND_DISPLAY are not set); run "
                    "with --headless, or set SDL_VIDEODRIVER to choose a video driver");
    }
    if (!options.videoDriver.empty()) {
        // Override priority makes the option win over an SDL_VIDEODRIVER variable. The hint must
        // be set before the video subsystem starts, because that is when SDL picks its driver.
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, options.videoDriver.c_str(), SDL_HINT_OVERRIDE);
        state.driverHinted = true;
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        // The text is copied at once because SDL_GetError returns a shared buffer that the
        // clean-up calls below may overwrite.
        const std::string reason = SDL_GetError();
        ReleaseDriverHint();
        return Fail(fmt::format("Window: SDL video could not start: {}", reason));
    }
    // SDL reads these attributes when it creates the window and the context, so they are set
    // before both. The reset drops values left by an earlier attempt.
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK,
                        options.gles ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, options.gles ? 0 : 3);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    // The frame is drawn into an off-screen target and copied here, so no depth buffer is needed.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    flags |= options.resizable ? SDL_WINDOW_RESIZABLE : 0;
    flags |= options.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    flags |= options.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0;
    // A string_view need not end in a zero byte, which SDL requires.
    const std::string titleText(title);
    state.window = SDL_CreateWindow(titleText.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                    std::max(1, width), std::max(1, height), flags);
    if (state.window == nullptr) {
        const std::string reason = SDL_GetError();
        TearDown();
        return Fail(fmt::format("Window: the window could not be created: {}", reason));
    }
    state.context = SDL_GL_CreateContext(state.window);
    if (state.context == nullptr) {
        const std::string reason = SDL_GetError();
        TearDown();
        return Fail(
            fmt::format("Window: no OpenGL {} context: {}", options.gles ? "ES 3.0" : "3.3 core", reason));
    }
    SDL_GL_MakeCurrent(state.window, state.context);
    const int version = epoxy_gl_version();
    const bool desktop = epoxy_is_desktop_gl();
    // Epoxy reports the version as major times ten plus minor, so 3.3 is 33. The first test
    // refuses the wrong family: with gles set, a desktop context makes both sides true and fails.
    if (desktop == options.gles || version < (options.gles ? 30 : 33)) {
        TearDown();
        return Fail(fmt::format("Window: the driver gave OpenGL{} {}.{}, which is too old",
                                desktop ? "" : " ES", version / 10, version % 10));
    }
    state.gles = options.gles;
    state.fullscreen = options.fullscreen;
    // Counted only once the context has passed the checks. SetVSync and SyncSize come after it
    // because they need the window, and the swap interval applies to the current context.
    state.generation += 1;
    SetVSync(options.vsync);
    SyncSize();
    Log::Info(fmt::format("Window: {} x {} on '{}', {}", state.width, state.height, VideoDriver(),
                          ContextDescription()));
    return true;
}

void Close() {
    if (Get().window != nullptr) {
        TearDown();
    }
}

bool IsOpen() {
    return Get().window != nullptr;
}

void SetFullscreen(bool fullscreen) {
    State& state = Get();
    if (state.window == nullptr) {
        return;
    }
    if (SDL_SetWindowFullscreen(state.window, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        Log::Warning(fmt::format("Window: fullscreen change refused: {}", SDL_GetError()));
        return;
    }
    // The flag changes only after SDL has agreed, so a refused change leaves IsFullscreen and the
    // next toggle as they were.
    state.fullscreen = fullscreen;
    SyncSize();
}

bool IsFullscreen() {
    return Get().fullscreen;
}

void ToggleFullscreen() {
    SetFullscreen(!Get().fullscreen);
}

bool SetVSync(bool vsync) {
    State& state = Get();
    if (state.window == nullptr) {
        return false;
    }
    const bool accepted = SDL_GL_SetSwapInterval(vsync ? 1 : 0) == 0;
    // When the driver refuses, the interval really in force is read back, so IsVSync reports what
    // happens and not what was asked for.
    state.vsync = accepted ? vsync : SDL_GL_GetSwapInterval() != 0;
    return accepted;
}

bool IsVSync() {
    return Get().vsync;
}

void SetTitle(std::string_view title) {
    if (Get().window != nullptr) {
        SDL_SetWindowTitle(Get().window, std::string(title).c_str());
    }
}

int DrawableWidth() {
    return Get().width;
}

int DrawableHeight() {
    return Get().height;
}

bool SyncSize() {
    State& state = Get();
    if (state.window == nullptr) {
        return false;
    }
    int width = 0;
    int height = 0;
    SDL_GL_GetDrawableSize(state.window, &width, &height);
    // An empty size is ignored and the last usable one kept. TearDown zeroes the stored size, so
    // the first call after opening sees a change and informs Screen even if the new window is as
    // large as the old.
    if (width <= 0 || height <= 0 || (width == state.width && height == state.height)) {
        return false;
    }
    state.width = width;
    state.height = height;
    Screen::SetSize(width, height);
    return true;
}

std::string VideoDriver() {
    const char* driver = Get().window != nullptr ? SDL_GetCurrentVideoDriver() : nullptr;
    return driver != nullptr ? driver : "";
}

bool IsGles() {
    return Get().gles;
}

std::string ContextDescription() {
    if (Get().context == nullptr) {
        return "";
    }
    const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    return fmt::format("{} / {}", renderer != nullptr ? renderer : "?", version != nullptr ? version : "?");
}

std::uint64_t ContextGeneration() {
    return Get().generation;
}

void Present() {
    if (Get().window != nullptr) {
        SDL_GL_SwapWindow(Get().window);
    }
}

} // namespace engine::Window
