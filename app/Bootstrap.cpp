#include "app/Bootstrap.h"

#include "engine/EngineTypes.h"
#include "engine/ads/Ads.h"
#include "engine/app/App.h"
#include "engine/audio/Audio.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/data/DataFiles.h"
#include "engine/data/Resources.h"
#include "engine/input/Input.h"
#include "engine/nav/NavMesh.h"
#include "engine/settings/Settings.h"
#include "framework/FrameworkTypes.h"
#include "game/GameTypes.h"

namespace veltra {

void RegisterAllTypes() {
    static bool registered = false;
    if (registered) {
        return;
    }
    registered = true;
    engine::RegisterEngineTypes();
    engine::RegisterAudioTypes();
    VeltraFPSRuntime::RegisterFrameworkTypes();
    RegisterGameTypes();
}

void StartEngine(const StartOptions& options) {
    RegisterAllTypes();
    engine::EngineConfig config;
    config.seed = options.seed;
    config.fixedDeltaTime = options.fixedDeltaTime;
    engine::Engine::Initialize(config);
    engine::InstallDataModule();
    engine::Ads::Reset();
    engine::App::Reset();
    engine::App::SetForcedOffline(options.offline);
    engine::Engine::AddSystem(engine::Input::CreateInputSystem());
    engine::Engine::AddSystem(engine::CreateAudioSystem(options.headless ? engine::AudioOutputMode::Null
                                                                         : engine::AudioOutputMode::Device));
    engine::Resources::SetAssetsRoot(options.assetsDir);
    if (auto list = engine::LoadBuildList(); !list) {
        engine::Log::Error(list.Message());
    }
    const auto dataDir = options.dataDir.empty() ? engine::Settings::DefaultDataDir() : options.dataDir;
    engine::Settings::OpenDefault(dataDir);
    engine::Engine::AddSystem(engine::CreateNavigationSystem(dataDir / "navcache"));
    engine::Engine::AddSystem(engine::Ads::CreateAdsSystem());
}

void StopEngine() {
    engine::Engine::Shutdown();
    engine::Resources::Clear();
    engine::Settings::Store().Close();
}

} // namespace veltra
