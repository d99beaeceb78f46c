/*
 * Holds the reserve and the rules shared by the reload kinds. Each update decides whether a reload
 * may begin and, if so, starts the derived class's ReloadProcessing as a coroutine. That routine
 * raises the start and end callbacks, whose listeners added in OnCreate set and clear the
 * reloading flag and keep the camera from zooming meanwhile. A derived class must therefore call
 * this OnCreate and raise both callbacks, and can use the two calculate methods to move
 * cartridges.
 */
#include "framework/weapons/WeaponReloadSystem.h"

#include "engine/core/SceneObject.h"
#include "engine/data/Reflection.h"
#include "framework/core/INC.h"
#include "framework/input/AInput.h"

#include <algorithm>

namespace VeltraFPSRuntime {

WeaponReloadSystem::WeaponReloadSystem() : reloadCoroutine(this) {
}

WeaponReloadSystem::~WeaponReloadSystem() = default;

void WeaponReloadSystem::OnCreate() {
    controller = GetTransform().Root().GetSceneObject().GetComponent<FPController>();
    SubscribeOnStartReloadCallback([this] { isReloading = true; });
    SubscribeOnStartReloadCallback([this] {
        CameraControl* camera = CameraLook();
        if (camera != nullptr && camera->IsZooming()) {
            camera->ZoomOut();
        }
    });
    // One more condition joins the camera's list at every reload start; none is removed.
    SubscribeOnStartReloadCallback([this] {
        if (CameraControl* camera = CameraLook()) {
            // The condition sits in the camera's list and may outlast this weapon, hence the Ref.
            // A weapon that is gone yields true and so does not block zooming.
            const engine::Ref<WeaponReloadSystem> self(this);
            camera->ZoomCondition().Add([self] {
                const WeaponReloadSystem* reload = self.Get();
                return reload == nullptr || !reload->IsReloading();
            });
        }
    });
    SubscribeOnEndReloadCallback([this] { isReloading = false; });
}

CameraControl* WeaponReloadSystem::CameraLook() const {
    const FPController* player = controller.Get();
    return player != nullptr ? player->GetCameraControl() : nullptr;
}

void WeaponReloadSystem::OnUpdate() {
    // An empty reserve blocks automatic and manual reloads alike; with smart reloading on, so does
    // a full magazine.
    if (clipCount <= 0 || !CheckSmartReloading()) {
        return;
    }
    if (CheckAutoReloading() || AInput::GetButtonDown(INC::Reload)) {
        reloadCoroutine.Start([this] { return ReloadProcessing(); });
    }
}

void WeaponReloadSystem::OnDisable() {
    if (reloadCoroutine.IsProcessing()) {
        reloadCoroutine.Stop();
        // A stopped routine never reaches its end callback, so the flag is cleared here; otherwise
        // the weapon would still count as reloading when enabled again.
        isReloading = false;
    }
}

void WeaponReloadSystem::AddAmmo(int value) {
    // With a maximum of 512, adding 20 to 500 gives 512 and the surplus is dropped.
    clipCount = std::min(clipCount + value, maxClipCount);
}

bool WeaponReloadSystem::IsFull() const {
    return clipCount == maxClipCount;
}

void WeaponReloadSystem::SetClipCount(int value) {
    // Only the upper end is limited; a negative value is stored as given.
    clipCount = std::min(value, maxClipCount);
}

void WeaponReloadSystem::DefaultCalculate() {
    // For a magazine of 30 holding 10, 20 are missing: a reserve of 15 gives 25 and 0, a reserve
    // of 100 gives 30 and 80.
    const int missing = maxAmmoCount - ammoCount;
    if (clipCount < missing) {
        ammoCount += clipCount;
        clipCount = 0;
    } else {
        ammoCount = maxAmmoCount;
        clipCount -= missing;
    }
}

void WeaponReloadSystem::RealisticCalculate() {
    // The old count is overwritten, not added to. For a magazine of 30, a reserve of 100 leaves 30
    // and 70; a reserve of 15 leaves 15 and 0, even if the magazine held 20.
    if (clipCount >= maxAmmoCount) {
        ammoCount = maxAmmoCount;
        clipCount -= maxAmmoCount;
    } else {
        // A short reserve fills the new magazine as far as it goes.
        ammoCount = clipCount;
        clipCount = 0;
    }
}

// The returned id is what the matching unsubscribe call takes, so a subscriber that wants to leave
// must keep it.
CallbackId WeaponReloadSystem::SubscribeOnStartReloadCallback(Callback callback) {
    return OnStartReloadCallback.Add(std::move(callback));
}

bool WeaponReloadSystem::UnsubscribeOnStartReloadCallback(CallbackId subscription) {
    return OnStartReloadCallback.Remove(subscription);
}

CallbackId WeaponReloadSystem::SubscribeOnEndReloadCallback(Callback callback) {
    return OnEndReloadCallback.Add(std::move(callback));
}

bool WeaponReloadSystem::UnsubscribeOnEndReloadCallback(CallbackId subscription) {
    return OnEndReloadCallback.Remove(subscription);
}

CallbackId WeaponReloadSystem::SubscribeOnBaseReloadCallback(Callback callback) {
    return OnBaseReloadCallback.Add(std::move(callback));
}

bool WeaponReloadSystem::UnsubscribeOnBaseReloadCallback(CallbackId subscription) {
    return OnBaseReloadCallback.Remove(subscription);
}

CallbackId WeaponReloadSystem::SubscribeOnFullReloadCallback(Callback callback) {
    return OnFullReloadCallback.Add(std::move(callback));
}

bool WeaponReloadSystem::UnsubscribeOnFullReloadCallback(CallbackId subscription) {
    return OnFullReloadCallback.Remove(subscription);
}

void WeaponReloadSystem::Register() {
    engine::TypeBuilder<WeaponReloadSystem>("WeaponReloadSystem")
        .Base<WeaponAmmoSystem>()
        .Field("clipCount", &WeaponReloadSystem::clipCount)
        .Field("maxClipCount", &WeaponReloadSystem::maxClipCount)
        .Field("smartReloading", &WeaponReloadSystem::smartReloading)
        .Field("autoReloading", &WeaponReloadSystem::autoReloading);
}

} // namespace VeltraFPSRuntime
