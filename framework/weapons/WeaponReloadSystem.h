#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "framework/character/FPController.h"
#include "framework/core/CallbackList.h"
#include "framework/core/CoroutineObject.h"
#include "framework/weapons/WeaponAmmoSystem.h"

#include <functional>

namespace VeltraFPSRuntime {

/// A firearm's ammunition: the inherited counter is the magazine, `clipCount` of `maxClipCount` the
/// reserve, all in cartridges. A reload runs as a routine; while it runs the weapon does not fire.
class WeaponReloadSystem : public WeaponAmmoSystem {
public:
    using Callback = std::function<void()>;

    WeaponReloadSystem();
    ~WeaponReloadSystem() override;

    /// Adds to the reserve, up to its maximum.
    void AddAmmo(int value) override;
    /// The reserve is full.
    bool IsFull() const override;

    bool IsReloading() const { return isReloading; }

    int GetClipCount() const { return clipCount; }

    int GetMaxClipCount() const { return maxClipCount; }

    void SetMaxClipCount(int value) { maxClipCount = value; }

    bool ClipsIsEmpty() const { return clipCount <= 0; }

    bool AmmoIsEmpty() const { return ammoCount <= 0; }

    /// Smart reloading is off, or the magazine is not full.
    bool CheckSmartReloading() const { return !smartReloading || ammoCount < maxAmmoCount; }

    /// Auto reloading is on and the magazine is empty.
    bool CheckAutoReloading() const { return autoReloading && ammoCount <= 0; }

    bool SmartReloading() const { return smartReloading; }

    void SmartReloading(bool value) { smartReloading = value; }

    bool AutoReloading() const { return autoReloading; }

    void AutoReloading(bool value) { autoReloading = value; }

    /// The reload announcements every reload kind makes; the kinds raise them from their routines.
    virtual CallbackId SubscribeOnStartReloadCallback(Callback callback);
    virtual bool UnsubscribeOnStartReloadCallback(CallbackId subscription);
    virtual CallbackId SubscribeOnEndReloadCallback(Callback callback);
    virtual bool UnsubscribeOnEndReloadCallback(CallbackId subscription);
    virtual CallbackId SubscribeOnBaseReloadCallback(Callback callback);
    virtual bool UnsubscribeOnBaseReloadCallback(CallbackId subscription);
    virtual CallbackId SubscribeOnFullReloadCallback(Callback callback);
    virtual bool UnsubscribeOnFullReloadCallback(CallbackId subscription);

    static void Register();

protected:
    void OnCreate() override;
    void OnUpdate() override;
    void OnDisable() override;

    virtual engine::Routine ReloadProcessing() = 0;

    CallbackList<> OnStartReloadCallback;
    CallbackList<> OnEndReloadCallback;
    CallbackList<> OnBaseReloadCallback;
    CallbackList<> OnFullReloadCallback;

    void IsReloading(bool value) { isReloading = value; }

    /// Capped at the reserve's maximum.
    void SetClipCount(int value);

    /// Tops the magazine up from the reserve, keeping the cartridges it holds.
    void DefaultCalculate();
    /// Exchanges the magazine for a full one from the reserve; the cartridges of the old one are lost.
    void RealisticCalculate();

    int clipCount = 256;
    int maxClipCount = 512;
    bool smartReloading = true;
    bool autoReloading = false;

private:
    /// The camera control of the player controller at the root, or null.
    CameraControl* CameraLook() const;

    bool isReloading = false;
    engine::Ref<FPController> controller;
    CoroutineObject<> reloadCoroutine;
};

} // namespace VeltraFPSRuntime
