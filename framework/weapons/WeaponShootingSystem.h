#pragma once

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "engine/data/EventList.h"
#include "engine/render/ParticleSystem.h"
#include "framework/character/FPController.h"
#include "framework/character/RecoilMapping.h"
#include "framework/core/AnimatorState.h"
#include "framework/core/CallbackList.h"
#include "framework/core/CoroutineObject.h"
#include "framework/core/RangedFloat.h"
#include "framework/weapons/FireSounds.h"
#include "framework/weapons/WeaponAnimationSystem.h"
#include "framework/weapons/WeaponReloadSystem.h"

#include <vector>

namespace VeltraFPSRuntime {

/// The firing loop of a firearm: a routine for the current fire mode reads "Fire", checks the magazine
/// and the reload beside it on the weapon, and for each shot lets the subclass fire (`FireProcessing`),
/// takes a cartridge and announces the shot (animation, muzzle effects, sound, designer events).
class WeaponShootingSystem : public engine::Component {
public:
    /// Mute runs no loop; Single fires once per press, Queue a burst per press, Free while held.
    enum class FireMode { Mute = 0, Single = 1, Queue = 2, Free = 3 };

    using AOnFireModeChangedEvent = engine::EventList;

    WeaponShootingSystem();
    ~WeaponShootingSystem() override;

    /// The most recently created shooting component.
    static engine::Ref<WeaponShootingSystem> Instance;

    /// Restarts the loop in `mode`; nothing when it is the current mode.
    void ChangeFireMode(FireMode mode);
    /// Returns the fire point to its initial angle, when a recoil mapping and a controller are present.
    void ResetRecoilChanges();
    /// Mute and Free go to Single, Single to Queue, Queue to Free; returns the new mode.
    FireMode AutoChangeFireMode();
    /// Sets the fire point's local euler angles back to those it had at creation.
    void ResetFirePointToOriginalAngle();
    /// Adds a random pitch within `vertical` and yaw within `horizontal` (degrees) to the fire point.
    void ApplyFirePointAccuracy(const RangedFloat& vertical, const RangedFloat& horizontal);
    void PlayFireSound();
    void PlayDryFireSound();
    void PlayFireEffects();
    void PlayFireAnimation();
    void PlayDryFireAnimation();
    /// A child "Fire point [weapon name]" at the main camera's local position.
    engine::Transform* CreateFirePoint();
    /// A shot for show: animation, sound and effects, with no ray and no cartridge taken.
    void shoot();

    bool IsShooting() const { return isShooting; }

    FireMode GetCurrentFireMode() const { return fireMode; }

    float GetFreeFireRate() const { return freeFireRate; }

    void SetFreeFireRate(float value) { freeFireRate = value; }

    float GetSingleFireRate() const { return singleFireRate; }

    void SetSingleFireRate(float value) { singleFireRate = value; }

    float GetQueueFireRate() const { return queueFireRate; }

    void SetQueueFireRate(float value) { queueFireRate = value; }

    int GetQueueCount() const { return queueCount; }

    void SetQueueCount(int value) { queueCount = value; }

    engine::Transform* GetFirePoint() const { return firePoint.Get(); }

    void SetFirePoint(engine::Transform* value) { firePoint = value; }

    RecoilMapping* GetRecoilMapping() const { return recoilMapping.Get(); }

    void SetRecoilMapping(RecoilMapping* value) { recoilMapping = value; }

    const FireSounds& GetFireSounds() const { return fireSounds; }

    void SetFireSounds(FireSounds value) { fireSounds = std::move(value); }

    const std::vector<engine::Ref<engine::ParticleSystem>>& GetFireEffects() const { return fireEffects; }

    void SetFireEffects(std::vector<engine::Ref<engine::ParticleSystem>> value) {
        fireEffects = std::move(value);
    }

    const AnimatorState& GetFireState() const { return fireState; }

    void SetFireState(const AnimatorState& value) { fireState = value; }

    const AnimatorState& GetDryFireState() const { return dryFireState; }

    void SetDryFireState(const AnimatorState& value) { dryFireState = value; }

    const AnimatorState& GetZoomFireState() const { return zoomFireState; }

    void SetZoomFireState(const AnimatorState& value) { zoomFireState = value; }

    const AnimatorState& GetZoomDryFireState() const { return zoomDryFireState; }

    void SetZoomDryFireState(const AnimatorState& value) { zoomDryFireState = value; }

    WeaponReloadSystem* GetWeaponReloading() const { return weaponReloadSystem.Get(); }

    engine::AudioSource* GetAudioSource() const { return audioSource.Get(); }

    CallbackList<FireMode> OnFireModeChangedCallback;
    CallbackList<> OnFireCallback;
    CallbackList<> OnDryFireCallback;
    CallbackList<> OnStartShootingCallback;
    CallbackList<> OnStopShootingCallback;

    static void Register();

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnUpdate() override;
    void OnDisable() override;

    /// Fires one shot of the concrete weapon from the fire point.
    virtual void FireProcessing() = 0;
    virtual engine::Routine SingleFireModeProcessing();
    virtual engine::Routine QueueFireModeProcessing();
    virtual engine::Routine FreeFireModeProcessing();
    /// Starts the routine of `mode`, stopping the running one; Mute starts and stops nothing.
    virtual void SetFireModeCoroutine(FireMode mode);
    /// Spreads the fire point and kicks the camera by the pattern of the controller's current state.
    virtual void ApplyRecoilPattern();

    void IsShooting(bool value) { isShooting = value; }

    void SetWeaponReloading(WeaponReloadSystem* value) { weaponReloadSystem = value; }

    void SetAudioSource(engine::AudioSource* value) { audioSource = value; }

private:
    /// No reload component, or a reload running: no shot starts.
    bool ShotsBlocked() const;
    int AmmoCount() const;
    /// The camera control of the player controller at the root, or null.
    CameraControl* CameraLook() const;
    void Shot();
    void LoopEnd();

    FireMode fireMode = FireMode::Mute;
    /// Seconds after a single shot.
    float singleFireRate = 0.09f;
    /// Seconds between automatic shots.
    float freeFireRate = 0.09f;
    /// Seconds between the shots of a burst.
    float queueFireRate = 0.05f;
    int queueCount = 3;
    engine::Ref<engine::Transform> firePoint;
    engine::Ref<RecoilMapping> recoilMapping;
    FireSounds fireSounds;
    std::vector<engine::Ref<engine::ParticleSystem>> fireEffects;
    AnimatorState fireState{"Fire"};
    AnimatorState dryFireState{"Dry Fire"};
    AnimatorState zoomFireState{"Zoom Fire"};
    AnimatorState zoomDryFireState{"Zoom Dry Fire"};
    AOnFireModeChangedEvent onFireModeChangedEvent;
    engine::EventList onFireEvent;
    engine::EventList onDryFireEvent;
    engine::EventList onStartShootingEvent;
    engine::EventList onStopShootingEvent;

    engine::Ref<engine::Animator> animator;
    engine::Ref<FPController> controller;
    engine::Ref<WeaponAnimationSystem> weaponAnimationSystem;
    engine::Ref<WeaponReloadSystem> weaponReloadSystem;
    engine::Ref<engine::AudioSource> audioSource;
    CoroutineObject<> fireModeCoroutine;
    engine::Vector3 originalFirePointRotation{0.0f, 0.0f, 0.0f};
    bool isShooting = false;
    bool isShootingStarted = false;
};

} // namespace VeltraFPSRuntime
