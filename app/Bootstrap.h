#pragma once

#include <cstdint>
#include <filesystem>

namespace veltra {

enum class Display {
    Headless,  ///< no window, no GL, no audio device
    Window,    ///< a real window, the sound device, SDL input devices
    Offscreen, ///< a real GL context without a visible window (screenshots without a display), no audio
               ///< device
};

struct StartOptions {
    Display display = Display::Headless;
    std::uint64_t seed = 0;
    float fixedDeltaTime = 0.02f;
    /// Settings database and logs.
    std::filesystem::path dataDir;
    std::filesystem::path assetsDir = "assets";
    /// Report no network whatever the interfaces say.
    bool offline = false;
};

/// Registers every reflected type (once per process): engine, framework and game.
void RegisterAllTypes();
/// Starts the engine with every module, the settings store and the scene list.
/// Problems (a missing scene list, a settings database moved aside) are logged; it always starts.
void StartEngine(const StartOptions& options);
void StopEngine();

} // namespace veltra
