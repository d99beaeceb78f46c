/*
 * Reloads one cartridge at a time between an opening and a closing animation, each stage being a
 * crossfade followed by a wait. Counts change inside the loop, so progress is kept step by step
 * instead of being settled at the end. An iteration callback follows each inserted cartridge,
 * while the inherited callbacks mark the start, the kind of reload and the end.
 */
#include "framework/weapons/WeaponSequentialReloadSystem.h"

#include "engine/core/SceneObject.h"
#include "engine/data/Reflection.h"
#include "framework/core/VeltraExtension.h"

#include <algorithm>

namespace VeltraFPSRuntime {

void WeaponSequentialReloadSystem::OnCreate() {
    WeaponReloadSystem::OnCreate();
    animator = GetComponentInChildren<engine::Animator>(true);
}

void WeaponSequentialReloadSystem::CrossFade(const AnimatorState& state) {
    if (engine::Animator* target = animator.Get()) {
        VeltraExtension::CrossFadeInFixedTime(*target, state);
    }
}

engine::Routine WeaponSequentialReloadSystem::ReloadProcessing() {
    OnStartReloadCallback.Raise();
    // The empty or partly filled magazine only selects the announcement; both cases go through the
    // same stages.
    if (ammoCount <= 0) {
        OnFullReloadCallback.Raise();
    } else {
        OnBaseReloadCallback.Raise();
    }
    CrossFade(startState);
    co_await engine::WaitForSeconds{startTime};
    // Counted after the opening wait. For a magazine of 8 holding 5 with 2 in reserve, 3 are
    // required but the loop ends after two passes, at 7 and 0.
    int required = maxAmmoCount - ammoCount;
    while (required > 0 && clipCount > 0) {
        CrossFade(iterationState);
        co_await engine::WaitForSeconds{iterationTime};
        --required;
        // No wait separates the two count changes, so stopping the routine cannot take a cartridge
        // from the reserve without loading it.
        clipCount = std::min(clipCount - 1, maxClipCount);
        ++ammoCount;
        OnIterationReloadCallback.Raise();
    }
    CrossFade(endState);
    co_await engine::WaitForSeconds{endTime};
    OnEndReloadCallback.Raise();
}

CallbackId WeaponSequentialReloadSystem::SubscribeOnIterationReloadCallback(Callback callback) {
    return OnIterationReloadCallback.Add(std::move(callback));
}

bool WeaponSequentialReloadSystem::UnsubscribeOnIterationReloadCallback(CallbackId subscription) {
    return OnIterationReloadCallback.Remove(subscription);
}

void WeaponSequentialReloadSystem::Register() {
    engine::TypeBuilder<WeaponSequentialReloadSystem>("WeaponSequentialReloadSystem")
        .Base<WeaponReloadSystem>()
        .Field("startTime", &WeaponSequentialReloadSystem::startTime)
        .Field("iterationTime", &WeaponSequentialReloadSystem::iterationTime)
        .Field("endTime", &WeaponSequentialReloadSystem::endTime)
        .Field("startState", &WeaponSequentialReloadSystem::startState)
        .Field("iterationState", &WeaponSequentialReloadSystem::iterationState)
        .Field("endState", &WeaponSequentialReloadSystem::endState);
}

} // namespace VeltraFPSRuntime
