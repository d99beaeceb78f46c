#pragma once

#include "engine/anim/Animator.h"
#include "engine/core/Ref.h"
#include "framework/core/AnimatorState.h"
#include "framework/weapons/WeaponReloadSystem.h"

namespace VeltraFPSRuntime {

/// Reloads a whole magazine after one wait: `baseReloadTime` while cartridges remain, `fullReloadTime`
/// when it is empty.
class WeaponDefaultReloadSystem : public WeaponReloadSystem {
public:
    /// Default keeps the cartridges left in the magazine; Realistic exchanges the magazine.
    enum class ReloadType { Default = 0, Realistic = 1 };

    ReloadType GetReloadType() const { return reloadType; }

    void SetReloadType(ReloadType value) { reloadType = value; }

    float GetBaseReloadTime() const { return baseReloadTime; }

    void SetBaseReloadTime(float value) { baseReloadTime = value; }

    float GetFullReloadTime() const { return fullReloadTime; }

    void SetFullReloadTime(float value) { fullReloadTime = value; }

    const AnimatorState& GetBaseReloadState() const { return baseReloadState; }

    void SetBaseReloadState(const AnimatorState& value) { baseReloadState = value; }

    const AnimatorState& GetFullReloadState() const { return fullReloadState; }

    void SetFullReloadState(const AnimatorState& value) { fullReloadState = value; }

    static void Register();

protected:
    void OnCreate() override;
    engine::Routine ReloadProcessing() override;

private:
    ReloadType reloadType = ReloadType::Default;
    /// Seconds.
    float baseReloadTime = 3.0f;
    /// Seconds.
    float fullReloadTime = 4.0f;
    AnimatorState baseReloadState{"Base Reload"};
    AnimatorState fullReloadState{"Full Reload"};
    engine::Ref<engine::Animator> animator;
};

} // namespace VeltraFPSRuntime
