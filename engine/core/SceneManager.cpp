/*
 * Keeps one loaded scene beside a persistent and a template scene, and replaces the loaded one on
 * request. Load calls only store a request; ProcessSceneRequests counts its frames down, waits for
 * permission to activate, then switches. The new scene is filled before the old one is unloaded,
 * so a failed load leaves the old one running. All of this lives in one shared state, and the
 * scene accessors create whatever scene is absent.
 */
#include "engine/core/SceneManager.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/detail/SceneGraph.h"
#include "engine/core/detail/SceneRequests.h"

#include <algorithm>
#include <fmt/format.h>

#include <optional>

namespace engine {
namespace {

struct LoadRequest {
    std::string name;
    int buildIndex = -1;
    std::shared_ptr<SceneLoadOperation> operation;
    int framesToWait = 0;
};

struct SceneState {
    std::vector<std::string> buildList;
    SceneSource source;
    std::unique_ptr<Scene> active;
    std::unique_ptr<Scene> persistent;
    std::unique_ptr<Scene> templates;
    std::optional<LoadRequest> request;
};

SceneState& State() {
    static SceneState state;
    return state;
}

// Creates only what is absent, so accessors can call it each time, even after UnloadAllScenes. The
// template scene is left not live.
void EnsureScenes() {
    SceneState& state = State();
    if (!state.active) {
        state.active = std::make_unique<Scene>("Untitled", -1, SceneKind::Loaded);
        SceneGraph::SetLive(*state.active, true);
    }
    if (!state.persistent) {
        state.persistent = std::make_unique<Scene>("DontDestroyOnLoad", -1, SceneKind::Persistent);
        SceneGraph::SetLive(*state.persistent, true);
    }
    if (!state.templates) {
        state.templates = std::make_unique<Scene>("Templates", -1, SceneKind::Templates);
    }
}

// An index inside the list wins; otherwise the name decides. With three scenes, index 3 fails
// because 0 to 2 are valid.
std::optional<int> ResolveIndex(std::string_view name, int buildIndex) {
    const auto& list = State().buildList;
    if (buildIndex >= 0 && buildIndex < static_cast<int>(list.size())) {
        return buildIndex;
    }
    const int index = SceneManager::BuildIndexOf(name);
    if (index >= 0) {
        return index;
    }
    if (name.empty()) {
        Log::Error(fmt::format("Scene with build index {} couldn't be loaded: the scene list has {} scenes",
                               buildIndex, list.size()));
    } else {
        Log::Error(fmt::format("Scene '{}' couldn't be loaded because it is not in the scene list", name));
    }
    return std::nullopt;
}

// The result is never null. For an unknown scene the operation stays at progress 0 and not done,
// and a request already waiting is kept.
std::shared_ptr<SceneLoadOperation> Request(std::string_view name, int buildIndex, int framesToWait) {
    const auto index = ResolveIndex(name, buildIndex);
    auto operation = std::make_shared<SceneLoadOperation>();
    if (!index) {
        return operation;
    }
    // There is one slot: a newer request replaces a waiting one, whose operation then never
    // finishes. The name is copied from the build list, so the caller's view need not outlive the
    // call.
    State().request = LoadRequest{State().buildList[*index], *index, operation, framesToWait};
    return operation;
}

// Returning early leaves the active scene untouched; from SceneUnloading on there is no way back.
void SwitchTo(const LoadRequest& request) {
    SceneState& state = State();
    auto next = std::make_unique<Scene>(request.name, request.buildIndex, SceneKind::Loaded);
    if (!state.source) {
        Log::Error(fmt::format("Scene '{}' couldn't be loaded: no scene source is installed", request.name));
        return;
    }
    const Result<bool> loaded = state.source(request.name, *next);
    if (!loaded) {
        // The broken scene does not load; the current one goes on.
        Log::Error(fmt::format("Scene '{}' couldn't be loaded:\n{}", request.name, loaded.Message()));
        SceneGraph::UnloadScene(*next);
        return;
    }
    // Systems are told while the old scene's objects still exist.
    for (const auto& system : Engine::Systems()) {
        system->SceneUnloading(*state.active);
    }
    SceneGraph::UnloadScene(*state.active);
    state.active = std::move(next);
    SceneGraph::SetLive(*state.active, true);
    // Only roots are needed, as activation descends to the children. RootObjects returns a copy,
    // so hooks may create objects meanwhile.
    for (SceneObject* root : state.active->RootObjects()) {
        SceneGraph::ActivateHierarchy(*root);
    }
    for (const auto& system : Engine::Systems()) {
        system->SceneLoaded(*state.active);
    }
}

} // namespace

namespace detail {

// An async load starts with 2 frames: the first call leaves 1 and reports 0.9 / 2 = 0.45, the
// second leaves 0 and reports 0.9, and the third switches if allowed. LoadScene starts with 0 and
// can switch on the first call.
void ProcessSceneRequests() {
    SceneState& state = State();
    if (!state.request) {
        return;
    }
    LoadRequest& request = *state.request;
    auto& operation = *request.operation;
    if (request.framesToWait > 0) {
        --request.framesToWait;
        operation.progress = 0.9f / static_cast<float>(request.framesToWait + 1);
        return;
    }
    if (!operation.IsSceneActivationAllowed()) {
        operation.progress = 0.9f;
        return;
    }
    // The slot is emptied before the switch, so a hook that loads another scene stores a fresh
    // request that is not wiped afterwards.
    const LoadRequest taken = std::move(request);
    state.request.reset();
    SwitchTo(taken);
    taken.operation->progress = 1.0f;
    // Done means the request was handled; SwitchTo also returns here after logging a failure.
    taken.operation->done = true;
}

// All three are emptied before any is released, so a hook asking for a scene gets the existing one
// instead of creating a new one.
void UnloadAllScenes() {
    SceneState& state = State();
    state.request.reset();
    for (Scene* scene : {state.active.get(), state.persistent.get(), state.templates.get()}) {
        if (scene != nullptr) {
            SceneGraph::UnloadScene(*scene);
        }
    }
    state.active.reset();
    state.persistent.reset();
    state.templates.reset();
}

void ResetScenes() {
    UnloadAllScenes();
    EnsureScenes();
}

} // namespace detail

namespace SceneManager {

void SetBuildList(std::vector<std::string> sceneNames) {
    State().buildList = std::move(sceneNames);
}

const std::vector<std::string>& BuildList() {
    return State().buildList;
}

int BuildIndexOf(std::string_view name) {
    const auto& list = State().buildList;
    const auto found = std::find(list.begin(), list.end(), name);
    return found == list.end() ? -1 : static_cast<int>(found - list.begin());
}

void SetSceneSource(SceneSource source) {
    State().source = std::move(source);
}

void LoadScene(std::string_view name) {
    Request(name, -1, 0);
}

void LoadScene(int buildIndex) {
    Request({}, buildIndex, 0);
}

std::shared_ptr<SceneLoadOperation> LoadSceneAsync(std::string_view name) {
    return Request(name, -1, 2);
}

std::shared_ptr<SceneLoadOperation> LoadSceneAsync(int buildIndex) {
    return Request({}, buildIndex, 2);
}

// The reference holds until the next switch or reset.
Scene& ActiveScene() {
    EnsureScenes();
    return *State().active;
}

Scene& PersistentScene() {
    EnsureScenes();
    return *State().persistent;
}

Scene& TemplateScene() {
    EnsureScenes();
    return *State().templates;
}

std::array<Scene*, 2> LiveScenes() {
    EnsureScenes();
    return {State().active.get(), State().persistent.get()};
}

// Does nothing when the root is already persistent, since MoveToScene returns early for the same
// scene.
void MarkPersistent(SceneObject& object) {
    SceneGraph::MoveToScene(object.GetTransform().Root().GetSceneObject(), PersistentScene());
}

} // namespace SceneManager
} // namespace engine
