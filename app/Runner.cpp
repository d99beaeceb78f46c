/*
 * Carries one run of the game from parsed options to exit code. Run loads the scenario, opens a
 * window if needed, starts the engine, loads a scene, loops over frames, then writes the requested
 * screenshot, dump and statistics before it stops the engine. The exit code is 2 for a script,
 * window or scene name that cannot be used, 1 for an empty scene list or a failed output file, and
 * otherwise 0.
 */
#include "app/Runner.h"

#include "app/Bootstrap.h"
#include "app/Dump.h"
#include "app/FrameStatistics.h"
#include "app/Scenario.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/PhysicsDebugView.h"
#include "engine/render/Render.h"
#include "engine/render/Window.h"
#include "game/Ids.h"

#include <fmt/format.h>

#include <chrono>
#include <cstdio>

namespace veltra {
namespace {

// At the default delta of 1/60 s this is 60 seconds of frame time.
constexpr long long kDefaultHeadlessFrames = 3600;

bool CheckScene(const std::string& name) {
    if (engine::SceneManager::BuildIndexOf(name) >= 0) {
        return true;
    }
    std::string known;
    for (const auto& scene : engine::SceneManager::BuildList()) {
        known += (known.empty() ? "" : ", ") + scene;
    }
    std::fprintf(stderr, "veltra: --scene '%s': no such scene in assets/build.json (scenes: %s)\n",
                 name.c_str(), known.c_str());
    return false;
}

} // namespace

int Run(const CommandLine& line) {
    std::optional<Scenario> scenario;
    // Read first, so a faulty script ends the run before a window opens or the engine starts.
    if (line.script) {
        auto loaded = Scenario::Load(*line.script);
        if (!loaded) {
            std::fprintf(stderr, "veltra: %s\n", loaded.Message().c_str());
            return 2;
        }
        scenario = std::move(loaded.Value());
    }
    Ids::UseTestUnits(line.ads == AdUnits::Test);
    StartOptions options;
    if (!line.headless) {
        const auto opened = engine::Window::Open("Veltra", 1280, 720);
        if (!opened) {
            std::fprintf(stderr, "veltra: %s\n", opened.Message().c_str());
            return 2;
        }
        options.display = Display::Window;
    } else if (line.screenshot) {
        // A screenshot needs a GL context; without a window it draws offscreen.
        options.display = Display::Offscreen;
    }
    // The --fixed-dt value is not passed here: it becomes the delta given to RunFrame, while
    // StartOptions::fixedDeltaTime keeps its default of 0.02.
    options.seed = line.seed;
    options.dataDir = line.dataDir;
    options.offline = line.offline;
    StartEngine(options);
    // LoadScene(0) below needs a first scene to load.
    if (engine::SceneManager::BuildList().empty()) {
        StopEngine();
        return 1;
    }
    if (line.scene) {
        if (!CheckScene(*line.scene)) {
            StopEngine();
            return 2;
        }
        engine::SceneManager::LoadScene(*line.scene);
    } else {
        engine::SceneManager::LoadScene(0);
    }

    if (line.physicsDebug) {
        engine::SceneObject* view =
            engine::SceneObject::Create("Physics Debug View", &engine::SceneManager::PersistentScene());
        view->AddComponent<engine::PhysicsDebugView>();
    }

    FrameStatistics statistics;
    // Windowed games run until they quit; headless runs have a frame budget.
    const long long frames = line.frames.value_or(line.headless ? kDefaultHeadlessFrames : -1);
    auto previous = std::chrono::steady_clock::now();
    for (long long frame = 0; (frames < 0 || frame < frames) && !engine::Engine::IsQuitRequested(); ++frame) {
        // Steps act before the frame they are numbered for, and outside the measured time.
        if (scenario) {
            scenario->Apply(frame);
        }
        const auto start = std::chrono::steady_clock::now();
        // Headless frames advance by a constant however long they take, so 60 of them at 1/60 make
        // one second; windowed frames advance by the time between two starts.
        const float delta =
            line.headless ? line.frameDelta : std::chrono::duration<float>(start - previous).count();
        previous = start;
        engine::Engine::RunFrame(delta);
        statistics.Add(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }

    int exitCode = 0;
    // Both outputs must precede StopEngine. A failure sets the exit code but lets the remaining
    // outputs follow.
    if (line.screenshot && !engine::Render::SaveScreenshot(*line.screenshot)) {
        exitCode = 1;
    }
    if (line.dump &&
        !WriteDump(*line.dump, scenario ? scenario->Snapshots() : std::map<std::string, engine::Value>{})) {
        exitCode = 1;
    }
    if (line.bench) {
        std::printf("%s\n", statistics.Report().c_str());
    }
    StopEngine();
    engine::Window::Close();
    return exitCode;
}

} // namespace veltra
