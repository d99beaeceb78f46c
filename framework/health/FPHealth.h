#pragma once

#include "engine/core/Ref.h"
#include "framework/core/CallbackList.h"
#include "framework/health/CameraSwitcher.h"
#include "framework/health/CharacterHealth.h"

#include <functional>
#include <memory>

namespace VeltraFPSRuntime {

class ControllerBase;

/// The player's health: death turns the controller and the cameras off through the death switcher,
/// wake-up turns them back through the wake-up switcher, and each landing deals fall damage from the
/// controller's downward speed.
class FPHealth : public CharacterHealth {
public:
    /// Both switchers start as standard camera switchers.
    FPHealth();

    /// Fall damage from the controller's downward speed: the larger of its vertical speed now and the
    /// fastest fall it moved at since it left the ground. The mover's velocity on the landing frame is
    /// cut short by the floor, so the speed before the touch is what the landing hits with.
    virtual void ControllerVelocityDamage();

    /// The friend-side kill tally of team deathmatch, bound to the player's death in scene data; it
    /// calls the hook the game layer set, and does nothing without one.
    void friendlykill();

    /// Sets the game layer's handler of `friendlykill` (empty clears it).
    static void SetFriendlyKillHook(std::function<void()> hook) { friendlyKillHook = std::move(hook); }

    CameraSwitcher* GetOnDeadCameraSwitcher() const { return onDeadCameraSwitcher.get(); }

    void SetOnDeadCameraSwitcher(std::unique_ptr<CameraSwitcher> value) {
        onDeadCameraSwitcher = std::move(value);
    }

    CameraSwitcher* GetOnWakeUpCameraSwitcher() const { return onWakeUpCameraSwitcher.get(); }

    void SetOnWakeUpCameraSwitcher(std::unique_ptr<CameraSwitcher> value) {
        onWakeUpCameraSwitcher = std::move(value);
    }

    ControllerBase* GetController() const;

    static void Register();

protected:
    /// After the character health's steps: finds the controller, subscribes its switching and the
    /// switchers to death and wake-up, and the fall damage to its landing.
    void OnCreate() override;

    void OnDestroy() override;

private:
    static inline std::function<void()> friendlyKillHook;

    std::unique_ptr<CameraSwitcher> onDeadCameraSwitcher;
    std::unique_ptr<CameraSwitcher> onWakeUpCameraSwitcher;
    engine::Ref<ControllerBase> controller;
    CallbackId groundedSubscription;
    CallbackId moveSubscription;
    /// Fastest downward speed (m/s) of the controller's moves since it last landed.
    float fallSpeed = 0.0f;
};

} // namespace VeltraFPSRuntime
