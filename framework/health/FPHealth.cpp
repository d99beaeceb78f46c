/*
 * Connects the player's health to its controller and camera switchers. Death and wake-up switch
 * the controller off and on and run the matching camera switcher. While the controller is off the
 * ground, each move records the fastest fall, and the landing hands that speed to the velocity
 * bands of CharacterHealth. The controller's callbacks capture this object, so OnDestroy has to
 * remove them.
 */
#include "framework/health/FPHealth.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/data/Reflection.h"
#include "framework/character/ControllerBase.h"
#include "framework/health/StandardCameraSwitcher.h"

#include <algorithm>
#include <fmt/format.h>

#include <cmath>

namespace VeltraFPSRuntime {

FPHealth::FPHealth()
    : onDeadCameraSwitcher(std::make_unique<StandardCameraSwitcher>()),
      onWakeUpCameraSwitcher(std::make_unique<StandardCameraSwitcher>()) {
}

void FPHealth::ControllerVelocityDamage() {
    const ControllerBase* current = controller.Get();
    if (current == nullptr) {
        return;
    }
    // A floor contact that has cut the vertical speed to -2 after a fall at 12 still lands with
    // 12. With nothing recorded, a vertical speed of -6 gives 6.
    const float landing = std::max(std::abs(current->GetVelocity().y), fallSpeed);
    // Cleared before the damage is dealt, so this fall is not counted again on the next landing
    // and callbacks run by the damage already see 0.
    fallSpeed = 0.0f;
    VelocityDamageHandler(landing);
}

void FPHealth::friendlykill() {
    if (friendlyKillHook) {
        friendlyKillHook();
    }
}

ControllerBase* FPHealth::GetController() const {
    return controller.Get();
}

void FPHealth::OnCreate() {
    CharacterHealth::OnCreate();
    controller = GetComponent<ControllerBase>();
    if (!controller) {
        engine::Log::Warning(fmt::format("FPHealth on '{}': there is no controller on the object; death and "
                                         "landings do not reach it",
                                         GetSceneObject().GetName()));
    }
    OnDeadCallback().Add([this] {
        if (ControllerBase* current = controller.Get()) {
            current->SetEnabled(false);
        }
    });
    OnWakeUpCallback().Add([this] {
        // A fall cut short by the death (a respawn moves the player) does not carry over.
        fallSpeed = 0.0f;
        if (ControllerBase* current = controller.Get()) {
            current->SetEnabled(true);
        }
    });
    // Runs once, so a switcher set after this step does not get its health from here.
    for (CameraSwitcher* switcher : {onDeadCameraSwitcher.get(), onWakeUpCameraSwitcher.get()}) {
        if (switcher != nullptr) {
            switcher->Initialize(this);
        }
    }
    // Reads the member when death happens, so a switcher replaced later is the one used, and a
    // null one is skipped.
    OnDeadCallback().Add([this] {
        if (onDeadCameraSwitcher) {
            onDeadCameraSwitcher->OnSwitch();
        }
    });
    OnWakeUpCallback().Add([this] {
        if (onWakeUpCameraSwitcher) {
            onWakeUpCameraSwitcher->OnSwitch();
        }
    });
    if (ControllerBase* current = controller.Get()) {
        groundedSubscription = current->OnGroundedCallback().Add([this] { ControllerVelocityDamage(); });
        moveSubscription = current->OnMoveCallback().Add([this](engine::Vector3 velocity) {
            const ControllerBase* mover = controller.Get();
            if (mover != nullptr && !mover->IsGrounded()) {
                // Downward speed is negative y, hence the minus sign; rising moves give a negative
                // number and never win. Airborne moves with y of 3, -4 and -9 leave 9. Moves on
                // the ground, such as walking down a slope, are left out.
                fallSpeed = std::max(fallSpeed, -velocity.y);
            }
        });
    }
}

void FPHealth::OnDestroy() {
    // A controller that is already gone is skipped, as there is nothing left to unsubscribe from.
    if (ControllerBase* current = controller.Get()) {
        current->OnGroundedCallback().Remove(groundedSubscription);
        current->OnMoveCallback().Remove(moveSubscription);
    }
    CharacterHealth::OnDestroy();
}

void FPHealth::Register() {
    engine::TypeBuilder<FPHealth>("FPHealth")
        .Base<CharacterHealth>()
        .Field("onDeadCameraSwitcher", &FPHealth::onDeadCameraSwitcher)
        .Field("onWakeUpCameraSwitcher", &FPHealth::onWakeUpCameraSwitcher)
        .Operation("ControllerVelocityDamage", &FPHealth::ControllerVelocityDamage)
        .Operation("friendlykill", &FPHealth::friendlykill);
}

} // namespace VeltraFPSRuntime
