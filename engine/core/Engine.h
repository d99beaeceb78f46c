#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Scene;

/// An engine module that takes part in the frame (physics, animation, rendering, input...).
/// Each stage is called in the frame order below; modules are called in registration order.
class EngineSystem {
public:
    virtual ~EngineSystem() = default;

    /// The module this system serves ("render", "audio"...). Adding a system of a kind that is already
    /// there replaces the old one in its place, so a test can swap in another output. Empty: never replaced.
    virtual const char* Kind() const { return ""; }

    /// Step 2: poll devices and dispatch interface pointer events (also at time scale 0).
    virtual void PollDevices() {}

    /// Step 4, once per fixed step after the physics-step hooks: step the world, deliver callbacks.
    virtual void FixedStep(float /*fixedDeltaTime*/) {}

    /// Step 6: animators, root motion, IK pass, bone writes.
    virtual void Animate(float /*deltaTime*/) {}

    /// Step 8: the 3D view, the interface and the GUI pass.
    virtual void Render() {}

    /// A scene is about to be unloaded (its objects are still alive).
    virtual void SceneUnloading(Scene& /*scene*/) {}

    /// A scene has been loaded and its creation and enable hooks have run.
    virtual void SceneLoaded(Scene& /*scene*/) {}
};

struct EngineConfig {
    std::uint64_t seed = 0;
    float fixedDeltaTime = 0.02f;
    float maximumDeltaTime = 1.0f / 3.0f;
    /// Cap on fixed steps run in one frame, against a spiral of death.
    int maximumFixedStepsPerFrame = 8;
};

/// The frame loop. One frame, in this order:
///  1. a scene load requested earlier switches (old objects get disable and destroy hooks, the new
///     scene's objects are created, then their creation and enable hooks run);
///  2. devices are polled, interface pointer events dispatched;
///  3. first-frame hooks of components enabled since the last frame, in scene order;
///  4. zero or more fixed steps: physics-step hooks, the world step and its callbacks, then routines
///     waiting for the physics step (none while the time scale is 0);
///  5. frame hooks, then routines waiting a frame, seconds or a wait object, then delayed calls;
///  6. animation; 7. late-frame hooks; 8. rendering; 9. routines waiting for the end of the frame;
///  10. objects destroyed during the frame get their disable and destroy hooks and are freed.
namespace Engine {
/// Resets all engine state (scenes, objects, time, routines, log capture kept) and applies `config`.
void Initialize(const EngineConfig& config = {});
void Shutdown();
bool IsInitialized();

/// Runs one frame of `realDeltaSeconds` of real time.
void RunFrame(float realDeltaSeconds);

/// Adds a system, or replaces the one of the same kind where it stands.
void AddSystem(std::shared_ptr<EngineSystem> system);
void RemoveSystem(const EngineSystem* system);
/// The system of a kind, or null.
EngineSystem* FindSystem(std::string_view kind);
const std::vector<std::shared_ptr<EngineSystem>>& Systems();

/// Asks the loop to end (the application quit request); hooks see IsQuitting() from then on.
void Quit();
bool IsQuitRequested();
bool IsQuitting();
void SetQuitting();
} // namespace Engine

} // namespace engine
