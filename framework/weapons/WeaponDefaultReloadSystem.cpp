/*
 * Runs a reload as one timed wait followed by a single transfer of cartridges. The magazine count
 * at the start picks the announcement and the wait, and listeners added at creation turn that
 * announcement into an animation. The inherited start and end callbacks bracket the routine and
 * drive the base class's reloading flag.
 */
#include "framework/weapons/WeaponDefaultReloadSystem.h"

#include "engine/core/SceneObject.h"
#include "engine/data/Reflection.h"
#include "framework/core/VeltraExtension.h"

namespace VeltraFPSRuntime {

void WeaponDefaultReloadSystem::OnCreate() {
    // The base call adds the listeners that set and clear the reloading flag, so leaving it out
    // would let a reload run unmarked.
    WeaponReloadSystem::OnCreate();
    animator = GetComponentInChildren<engine::Animator>(true);
    OnBaseReloadCallback.Add([this] {
        if (engine::Animator* target = animator.Get()) {
            VeltraExtension::CrossFadeInFixedTime(*target, baseReloadState);
        }
    });
    OnFullReloadCallback.Add([this] {
        if (engine::Animator* target = animator.Get()) {
            VeltraExtension::CrossFadeInFixedTime(*target, fullReloadState);
        }
    });
}

engine::Routine WeaponDefaultReloadSystem::ReloadProcessing() {
    OnStartReloadCallback.Raise();
    if (ammoCount <= 0) {
        OnFullReloadCallback.Raise();
        co_await engine::WaitForSeconds{fullReloadTime};
    } else {
        OnBaseReloadCallback.Raise();
        co_await engine::WaitForSeconds{baseReloadTime};
    }
    // Counts change only after the wait, so a reload stopped by OnDisable during it leaves
    // magazine and reserve as they were.
    if (reloadType == ReloadType::Default) {
        DefaultCalculate();
    } else {
        RealisticCalculate();
    }
    OnEndReloadCallback.Raise();
}

void WeaponDefaultReloadSystem::Register() {
    engine::EnumBuilder<ReloadType>("WeaponDefaultReloadSystem.ReloadType")
        .Value("Default", ReloadType::Default)
        .Value("Realistic", ReloadType::Realistic);
    engine::TypeBuilder<WeaponDefaultReloadSystem>("WeaponDefaultReloadSystem")
        .Base<WeaponReloadSystem>()
        .Field("reloadType", &WeaponDefaultReloadSystem::reloadType)
        .Field("baseReloadTime", &WeaponDefaultReloadSystem::baseReloadTime)
        .Field("fullReloadTime", &WeaponDefaultReloadSystem::fullReloadTime)
        .Field("baseReloadState", &WeaponDefaultReloadSystem::baseReloadState)
        .Field("fullReloadState", &WeaponDefaultReloadSystem::fullReloadState);
}

} // namespace VeltraFPSRuntime
