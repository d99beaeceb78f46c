/*
 * Declares a reload kind whose length depends on how many cartridges are loaded. The three times
 * and three animator states configure its stages, and the routine reads each when it reaches that
 * stage, so a setter called during a reload affects the stages still ahead. With the default
 * times, loading three cartridges takes 1 + 3 * 1.25 + 1 = 5.75 seconds.
 */
#pragma once

#include "engine/anim/Animator.h"
#include "engine/core/Ref.h"
#include "framework/core/AnimatorState.h"
#include "framework/weapons/WeaponReloadSystem.h"

namespace VeltraFPSRuntime {

/// Loads shell by shell: a start wait, one `iterationTime` wait per cartridge moved from the reserve,
/// an end wait. Cartridges inserted before an interruption stay in the magazine.
class WeaponSequentialReloadSystem : public WeaponReloadSystem {
public:
    float GetStartTime() const { return startTime; }

    void SetStartTime(float value) { startTime = value; }

    float GetIterationTime() const { return iterationTime; }

    void SetIterationTime(float value) { iterationTime = value; }

    float GetEndTime() const { return endTime; }

    void SetEndTime(float value) { endTime = value; }

    const AnimatorState& GetStartState() const { return startState; }

    void SetStartState(const AnimatorState& value) { startState = value; }

    const AnimatorState& GetIterationState() const { return iterationState; }

    void SetIterationState(const AnimatorState& value) { iterationState = value; }

    const AnimatorState& GetEndState() const { return endState; }

    void SetEndState(const AnimatorState& value) { endState = value; }

    // Runs once per inserted cartridge, after both counts have changed, so a listener reads the
    // new totals.
    CallbackId SubscribeOnIterationReloadCallback(Callback callback);
    bool UnsubscribeOnIterationReloadCallback(CallbackId subscription);

    static void Register();

protected:
    void OnCreate() override;
    engine::Routine ReloadProcessing() override;

private:
    // Does nothing without an animator; the waits and the loading go on regardless.
    void CrossFade(const AnimatorState& state);

    /// Seconds.
    float startTime = 1.0f;
    /// Seconds per cartridge.
    float iterationTime = 1.25f;
    /// Seconds.
    float endTime = 1.0f;
    AnimatorState startState{"Start Reload"};
    AnimatorState iterationState{"Iteration Reload"};
    AnimatorState endState{"End Reload"};
    // Looked up once in OnCreate among this object and its children.
    engine::Ref<engine::Animator> animator;
    CallbackList<> OnIterationReloadCallback;
};

} // namespace VeltraFPSRuntime
