/*
 * Runs the frame loop over one process-wide state: the configuration, the registered systems and
 * the time left over for fixed steps. RunFrame advances the shared clock, then hands control in
 * turn to the systems, the component hooks, the routine scheduler and the delayed calls.
 * Initialize must come before AddSystem, because it replaces the whole state and drops systems
 * registered earlier. The physics-step, frame and late-frame hooks go through
 * ForEachRunningComponent, which builds a fresh object list for each pass, so a later stage sees
 * what an earlier one created or deactivated.
 */
#include "engine/core/Engine.h"

#include "engine/core/Hooks.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/detail/Invocations.h"
#include "engine/core/detail/SceneGraph.h"
#include "engine/core/detail/SceneRequests.h"
#include "engine/core/detail/Scheduler.h"
#include "engine/core/detail/TimeState.h"

#include <algorithm>

#include <string_view>

namespace engine {
namespace {

struct EngineState {
    bool initialized = false;
    bool quitRequested = false;
    bool quitting = false;
    EngineConfig config;
    // Scaled seconds not yet consumed by fixed steps, carried from frame to frame. It can dip just
    // below zero, because a step may run up to 1e-9 early.
    double fixedAccumulator = 0.0;
    std::vector<std::shared_ptr<EngineSystem>> systems;
};

EngineState& State() {
    static EngineState state;
    return state;
}

/// Calls `hook` on every enabled, started component of the live active objects, in scene order.
/// What is added during the pass starts in the next one.
template <typename Hook> void ForEachRunningComponent(Hook&& hook) {
    // The object list is copied (hooks may create objects) into a buffer kept between passes; a pass
    // takes the buffer while it runs, so one started from inside a hook gets a fresh list.
    static std::vector<SceneObject*> kept;
    // Moving leaves `kept` empty, so a nested pass with the same hook fills its own list and
    // cannot disturb this one.
    std::vector<SceneObject*> objects = std::move(kept);
    SceneGraph::LiveObjects(objects);
    for (SceneObject* object : objects) {
        if (!object->ActiveInHierarchy()) {
            continue;
        }
        // The count is taken once so that components added by a hook wait for the next pass; the
        // second bound in the loop covers a list that shrinks meanwhile.
        const std::size_t count = object->Components().size();
        for (std::size_t index = 0; index < count && index < object->Components().size(); ++index) {
            Component& component = *object->Components()[index];
            // Activity is tested again for each component, since the hook of an earlier one may
            // have deactivated the object.
            if (component.IsEnabled() && component.HasStarted() && object->ActiveInHierarchy()) {
                hook(component);
            }
        }
    }
    // Hands the buffer back so the next pass reuses its capacity; the stale pointers in it are not
    // read.
    kept = std::move(objects);
}

void RunFixedSteps() {
    EngineState& state = State();
    detail::TimeState& clock = detail::Clock();
    if (clock.timeScale <= 0.0f) {
        // Paused: what is left of a capped frame waits until time runs again.
        return;
    }
    // With a step of 0.02, a scaled frame of 0.05 s runs two steps and leaves 0.01 s for the next
    // frame.
    state.fixedAccumulator += clock.deltaTime;
    int steps = 0;
    const double step = clock.fixedDeltaTime;
    // A small tolerance so that 3 frames of 1/150 s make one step of 0.02 s despite rounding.
    while (state.fixedAccumulator + 1e-9 >= step && steps < state.config.maximumFixedStepsPerFrame) {
        clock.inFixedStep = true;
        clock.fixedTime += step;
        ForEachRunningComponent([](Component& component) { Hooks::FixedStep(component); });
        // Iterates over a copy, so a system may add or remove systems during the call; the copied
        // shared pointers keep a removed one alive until the loop ends.
        for (const auto& system : std::vector(state.systems)) {
            system->FixedStep(clock.fixedDeltaTime);
        }
        detail::Scheduler::Get().RunFixedStepQueue();
        clock.inFixedStep = false;
        state.fixedAccumulator -= step;
        ++steps;
    }
    // For example, a frame of 0.333 s with a step of 0.02 and a cap of 8 uses 0.16 s; the
    // remaining 0.173 s is cut to 0.02, so the next unpaused frame starts with one step due. A
    // remainder already below one step is kept.
    if (steps == state.config.maximumFixedStepsPerFrame) {
        // Behind by more than the cap: drop the backlog instead of spiralling.
        state.fixedAccumulator = std::min(state.fixedAccumulator, step);
    }
}

// Replaces the whole clock, so the frame count, elapsed times and time scale return to their
// defaults before the two configured values are applied.
void ResetClock(const EngineConfig& config) {
    detail::TimeState& clock = detail::Clock();
    clock = detail::TimeState{};
    clock.fixedDeltaTime = config.fixedDeltaTime;
    clock.maximumDeltaTime = config.maximumDeltaTime;
}

} // namespace

namespace Engine {

void Initialize(const EngineConfig& config) {
    if (State().initialized) {
        Shutdown();
    }
    EngineState& state = State();
    // Also clears the quit flags, which otherwise stay set after Shutdown.
    state = EngineState{};
    state.config = config;
    state.initialized = true;
    ResetClock(config);
    Random::Seed(config.seed);
    detail::Scheduler::Get().Clear();
    detail::Invocations::Get().Clear();
    SceneGraph::ResetPending();
    detail::ResetScenes();
    Log::SetFrameSource([] { return Time::FrameCount(); });
}

void Shutdown() {
    EngineState& state = State();
    if (!state.initialized) {
        return;
    }
    // Set before the scenes unload, so code that runs during the unloading already reads
    // IsQuitting() as true. The systems are released only after the scenes are gone.
    state.quitting = true;
    detail::UnloadAllScenes();
    detail::Scheduler::Get().Clear();
    detail::Invocations::Get().Clear();
    SceneGraph::ResetPending();
    state.systems.clear();
    state.initialized = false;
}

bool IsInitialized() {
    return State().initialized;
}

void RunFrame(float realDeltaSeconds) {
    EngineState& state = State();
    detail::TimeState& clock = detail::Clock();
    const float realDelta = std::max(0.0f, realDeltaSeconds);
    clock.frameCount += 1;
    clock.realtime += realDelta;
    clock.unscaledDeltaTime = realDelta;
    clock.unscaledTime += realDelta;
    // The cap applies before the scale: 0.5 s of real time with a maximum of 1/3 gives 0.333 at
    // scale 1 and 0.167 at scale 0.5, while the unscaled values keep the full 0.5.
    clock.deltaTime = std::min(realDelta, clock.maximumDeltaTime) * clock.timeScale;
    clock.time += clock.deltaTime;

    detail::ProcessSceneRequests();
    for (const auto& system : std::vector(state.systems)) {
        system->PollDevices();
    }
    // Must precede the fixed steps and frame hooks, because ForEachRunningComponent skips
    // components that have not started.
    SceneGraph::RunPendingStarts();
    RunFixedSteps();
    ForEachRunningComponent([](Component& component) { Hooks::Update(component); });
    detail::Scheduler::Get().RunFrameQueue();
    detail::Invocations::Get().RunDue();
    for (const auto& system : std::vector(state.systems)) {
        system->Animate(clock.deltaTime);
    }
    ForEachRunningComponent([](Component& component) { Hooks::LateUpdate(component); });
    for (const auto& system : std::vector(state.systems)) {
        system->Render();
    }
    detail::Scheduler::Get().RunEndOfFrameQueue();
    // Stays last: the passes above hold raw object pointers, so destroyed objects may be freed
    // only once no stage is using them.
    SceneGraph::FlushDestroyed();
}

void AddSystem(std::shared_ptr<EngineSystem> system) {
    if (system == nullptr) {
        return;
    }
    auto& systems = State().systems;
    // This view belongs to the new system, so it has to be compared before `system` is moved from.
    const std::string_view kind = system->Kind();
    if (!kind.empty()) {
        for (auto& existing : systems) {
            if (existing->Kind() == kind) {
                existing = std::move(system);
                return;
            }
        }
    }
    systems.push_back(std::move(system));
}

void RemoveSystem(const EngineSystem* system) {
    // Matches by address, not by kind; a pointer that is not registered removes nothing.
    std::erase_if(State().systems, [&](const auto& owned) { return owned.get() == system; });
}

// The pointer is borrowed: the system list keeps ownership, so it may dangle once the system is
// removed or replaced.
EngineSystem* FindSystem(std::string_view kind) {
    for (const auto& system : State().systems) {
        if (system->Kind() == kind) {
            return system.get();
        }
    }
    return nullptr;
}

const std::vector<std::shared_ptr<EngineSystem>>& Systems() {
    return State().systems;
}

void Quit() {
    State().quitRequested = true;
}

bool IsQuitRequested() {
    return State().quitRequested;
}

bool IsQuitting() {
    return State().quitting;
}

void SetQuitting() {
    State().quitting = true;
}

} // namespace Engine
} // namespace engine
