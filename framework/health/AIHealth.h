#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "framework/core/AnimatorState.h"
#include "framework/health/CharacterHealth.h"

#include <functional>

namespace engine {
class Animator;
}

namespace VeltraFPSRuntime::AI {

class AICore;

/// An agent's health: every hit plays the hit reaction, death switches the agent's core off and wake-up
/// switches it back on. Carries the kill-tally operations that scene data binds to agent deaths; they
/// forward to hooks the game layer sets at start-up.
class AIHealth : public CharacterHealth {
public:
    /// The wave tally: writes "Test" to the debug log, then calls the game layer's hook.
    void enemydead();

    /// The enemy-side tally of team deathmatch: calls the game layer's hook.
    void enemydeadTDm();

    /// The friend-side tally of team deathmatch: calls the game layer's hook.
    void friendlykill();

    /// Destroys the agent's scene object 3 seconds of game time from now.
    void Des();

    const AnimatorState& GetHitReactionState() const { return hitReactionState; }

    void SetHitReactionState(const AnimatorState& value) { hitReactionState = value; }

    /// The game layer's handlers of the tally operations; an empty one makes its operation do nothing.
    static void SetEnemyDeadHook(std::function<void()> hook) { enemyDeadHook = std::move(hook); }

    static void SetEnemyDeadTDmHook(std::function<void()> hook) { enemyDeadTDmHook = std::move(hook); }

    static void SetFriendlyKillHook(std::function<void()> hook) { friendlyKillHook = std::move(hook); }

    static void Register();

protected:
    /// After every component's creation step: finds the animator and the core and subscribes the hit
    /// reaction and the core's switching.
    void OnStart() override;

private:
    static inline std::function<void()> enemyDeadHook;
    static inline std::function<void()> enemyDeadTDmHook;
    static inline std::function<void()> friendlyKillHook;

    engine::Routine ww();

    /// Layer 0, played 0.1 s into the state.
    AnimatorState hitReactionState{"Hit Reaction"};
    engine::Ref<engine::Animator> animator;
    engine::Ref<AICore> core;
};

} // namespace VeltraFPSRuntime::AI
