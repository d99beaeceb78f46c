/*
 * Brings the engine up and down for one run. StartEngine registers the reflected types,
 * initialises the core, points resources and settings at their directories, then adds the systems
 * in the order in which they run; StopEngine shuts the systems down and then releases resources
 * and settings. The chosen Display decides between real and null devices for input, audio and
 * rendering.
 */
#include "app/Bootstrap.h"

#include "engine/EngineTypes.h"
#include "engine/ads/Ads.h"
#include "engine/anim/Animation.h"
#include "engine/app/App.h"
#include "engine/audio/Audio.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/data/DataFiles.h"
#include "engine/data/Resources.h"
#include "engine/input/Input.h"
#include "engine/input/WindowEvents.h"
#include "engine/nav/NavMesh.h"
#include "engine/physics/Physics.h"
#include "engine/render/Render.h"
#include "engine/settings/Settings.h"
#include "engine/ui/Ui.h"
#include "framework/FrameworkTypes.h"
#include "game/GameTypes.h"

namespace veltra {

void RegisterAllTypes() {
    static bool registered = false;
    // A second call returns here, so StartEngine can call this on each start without registering a
    // type twice.
    if (registered) {
        return;
    }
    registered = true;
    engine::RegisterEngineTypes();
    VeltraFPSRuntime::RegisterFrameworkTypes();
    RegisterGameTypes();
}

namespace {

engine::RenderMode RenderModeFor(Display display) {
    switch (display) {
    case Display::Window:
        return engine::RenderMode::Window;
    case Display::Offscreen:
        return engine::RenderMode::Offscreen;
    case Display::Headless:
        break;
    }
    // Headless lands here by its break, and so would a value outside the enum. With no default
    // label, a compiler can still warn about an enumerator left out of the switch.
    return engine::RenderMode::Headless;
}

/// Window focus and minimising drive the app's pause notifications; closing the window quits.
void ListenToWindow() {
    engine::WindowEvents::AddListener([](const engine::WindowEvent& event) {
        switch (event.type) {
        case engine::WindowEventType::QuitRequested:
            engine::Engine::Quit();
            break;
        case engine::WindowEventType::FocusLost:
        case engine::WindowEventType::Minimized:
            engine::App::NotifyPause(true);
            break;
        case engine::WindowEventType::FocusGained:
        case engine::WindowEventType::Restored:
            engine::App::NotifyPause(false);
            break;
        default:
            break;
        }
    });
}

} // namespace

void StartEngine(const StartOptions& options) {
    RegisterAllTypes();
    engine::EngineConfig config;
    config.seed = options.seed;
    config.fixedDeltaTime = options.fixedDeltaTime;
    engine::Engine::Initialize(config);
    engine::InstallDataModule();
    engine::Resources::SetAssetsRoot(options.assetsDir);
    engine::Ads::Reset();
    engine::App::Reset();
    // Comes after App::Reset, so that the reset cannot overwrite the choice.
    engine::App::SetForcedOffline(options.offline);
    const bool window = options.display == Display::Window;
    // An empty dataDir means the default directory. The result serves both the settings database
    // and the navigation cache below.
    const auto dataDir = options.dataDir.empty() ? engine::Settings::DefaultDataDir() : options.dataDir;
    engine::Settings::OpenDefault(dataDir);
    // A failed load is logged and the start goes on; Run checks for an empty build list
    // afterwards.
    if (auto list = engine::LoadBuildList(); !list) {
        engine::Log::Error(list.Message());
    }

    // Systems run in this order within each stage of the frame.
    engine::Engine::AddSystem(engine::Input::CreateInputSystem({.devices = window}));
    engine::Engine::AddSystem(engine::Ads::CreateAdsSystem());
    engine::Engine::AddSystem(engine::CreateUiSystem());
    engine::Engine::AddSystem(engine::CreatePhysicsSystem());
    engine::Engine::AddSystem(engine::CreateNavigationSystem(dataDir / "navcache"));
    engine::Engine::AddSystem(engine::CreateAnimationSystem());
    // Offscreen gets the null output too: it draws for real but plays nothing.
    engine::Engine::AddSystem(
        engine::CreateAudioSystem(window ? engine::AudioOutputMode::Device : engine::AudioOutputMode::Null));
    engine::Engine::AddSystem(engine::CreateRenderSystem(RenderModeFor(options.display)));
    if (window) {
        ListenToWindow();
    }
}

void StopEngine() {
    // The systems go first, while resources and settings are still open to them.
    engine::Engine::Shutdown();
    engine::Resources::Clear();
    engine::Settings::Store().Close();
}

} // namespace veltra
