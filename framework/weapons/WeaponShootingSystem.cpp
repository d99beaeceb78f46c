/*
 * Runs a weapon's trigger as a coroutine: the loop of the current fire mode polls the attack
 * button, asks the reload system whether a shot may start, and then fires or raises the dry-fire
 * callback. Shot spreads the fire point, lets the subclass fire, restores the angle, takes a
 * cartridge and raises OnFireCallback. Animation, effects, sound and designer events hang on the
 * callbacks wired in OnCreate, not on the loops. Two flags join shots into a series: the fire
 * callbacks set isShooting, and LoopEnd clears it and closes the series after a pass without a
 * shot.
 */
#include "framework/weapons/WeaponShootingSystem.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/data/Reflection.h"
#include "engine/render/Camera.h"
#include "framework/core/INC.h"
#include "framework/core/VeltraExtension.h"
#include "framework/input/AInput.h"

#include <fmt/format.h>

namespace VeltraFPSRuntime {

engine::Ref<WeaponShootingSystem> WeaponShootingSystem::Instance;

WeaponShootingSystem::WeaponShootingSystem() : fireModeCoroutine(this) {
}

WeaponShootingSystem::~WeaponShootingSystem() = default;

void WeaponShootingSystem::OnCreate() {
    Instance = this;
    animator = GetComponent<engine::Animator>();
    weaponReloadSystem = GetComponent<WeaponReloadSystem>();
    weaponAnimationSystem = GetComponent<WeaponAnimationSystem>();
    audioSource = GetComponent<engine::AudioSource>();
    controller = GetTransform().Root().GetSceneObject().GetComponent<FPController>();
    if (!weaponReloadSystem) {
        engine::Log::Warning(
            fmt::format("WeaponShootingSystem '{}': no WeaponReloadSystem on the weapon, so it never fires",
                        GetSceneObject().GetName()));
    }
    // An assigned fire point is kept. The fallback has to exist before the statement after it,
    // which dereferences the point and stores the angles that each later reset returns to.
    if (!firePoint) {
        firePoint = CreateFirePoint();
    }
    originalFirePointRotation = firePoint->GetLocalEulerAngles();

    OnFireCallback.Add([this] { PlayFireAnimation(); });
    OnFireCallback.Add([this] { PlayFireEffects(); });
    OnFireCallback.Add([this] { PlayFireSound(); });
    // LoopEnd reads this flag to tell a pass with a shot from an idle one; without it the series
    // would be closed right after its first shot.
    OnFireCallback.Add([this] { isShooting = true; });
    OnDryFireCallback.Add([this] { PlayDryFireSound(); });
    OnDryFireCallback.Add([this] { PlayDryFireAnimation(); });
    // An empty click keeps an open series open for that pass but cannot open one, because
    // isShootingStarted is set in Shot alone.
    OnDryFireCallback.Add([this] { isShooting = true; });
    // The event carries the mode as its enum number, so a change to Queue arrives as 2.
    OnFireModeChangedCallback.Add(
        [this](FireMode mode) { onFireModeChangedEvent.Invoke(static_cast<int>(mode)); });
    OnFireCallback.Add([this] { onFireEvent.Invoke(); });
    OnDryFireCallback.Add([this] { onDryFireEvent.Invoke(); });
    OnStartShootingCallback.Add([this] { onStartShootingEvent.Invoke(); });
    OnStopShootingCallback.Add([this] { onStopShootingEvent.Invoke(); });
    // The recoil is returned when a series ends, not after each shot, so the AddRecoil calls of
    // one series follow each other without a return between them.
    OnStopShootingCallback.Add([this] {
        if (CameraControl* camera = CameraLook()) {
            camera->ReturnRecoil();
        }
    });
}

// Calls SetFireModeCoroutine directly: ChangeFireMode would return early for the mode already
// stored, and the loop stopped by OnDisable would not start again.
void WeaponShootingSystem::OnEnable() {
    SetFireModeCoroutine(fireMode);
}

void WeaponShootingSystem::OnDisable() {
    fireModeCoroutine.Stop();
}

void WeaponShootingSystem::OnUpdate() {
    if (AInput::GetButtonDown(INC::ChangeFireMode)) {
        AutoChangeFireMode();
    }
}

// The lambdas call virtual methods, so a subclass that overrides one of the loops gets its own
// version started here.
void WeaponShootingSystem::SetFireModeCoroutine(FireMode mode) {
    switch (mode) {
    case FireMode::Single:
        fireModeCoroutine.Start([this] { return SingleFireModeProcessing(); }, true);
        break;
    case FireMode::Queue:
        fireModeCoroutine.Start([this] { return QueueFireModeProcessing(); }, true);
        break;
    case FireMode::Free:
        fireModeCoroutine.Start([this] { return FreeFireModeProcessing(); }, true);
        break;
    case FireMode::Mute:
        break;
    }
}

void WeaponShootingSystem::ChangeFireMode(FireMode mode) {
    if (mode == fireMode) {
        return;
    }
    SetFireModeCoroutine(mode);
    // Stored before the callback is raised, so a listener that calls GetCurrentFireMode already
    // sees the new mode.
    fireMode = mode;
    OnFireModeChangedCallback.Raise(mode);
}

// Each case picks a mode other than the current one, so ChangeFireMode does not take its early
// return here. Repeated presses from Mute give Single, Queue, Free, then Single again; the cycle
// does not lead back to Mute.
WeaponShootingSystem::FireMode WeaponShootingSystem::AutoChangeFireMode() {
    FireMode next = FireMode::Mute;
    switch (fireMode) {
    case FireMode::Mute:
    case FireMode::Free:
        next = FireMode::Single;
        break;
    case FireMode::Single:
        next = FireMode::Queue;
        break;
    case FireMode::Queue:
        next = FireMode::Free;
        break;
    }
    ChangeFireMode(next);
    return next;
}

// The loops make this check before they look at the ammunition. A missing reload system therefore
// leaves the weapon silent, although AmmoCount returns 0 for it and would otherwise turn each
// press into a dry fire.
bool WeaponShootingSystem::ShotsBlocked() const {
    const WeaponReloadSystem* reload = weaponReloadSystem.Get();
    return reload == nullptr || reload->IsReloading();
}

int WeaponShootingSystem::AmmoCount() const {
    const WeaponReloadSystem* reload = weaponReloadSystem.Get();
    return reload != nullptr ? reload->GetAmmoCount() : 0;
}

void WeaponShootingSystem::Shot() {
    // Raised once per series, before its first shot; the flag stays set until LoopEnd closes the
    // series.
    if (!isShootingStarted) {
        OnStartShootingCallback.Raise();
        isShootingStarted = true;
    }
    // The spread has to be on the fire point while FireProcessing runs and gone afterwards, so
    // these three calls must stay in this order.
    ApplyRecoilPattern();
    FireProcessing();
    ResetRecoilChanges();
    // The cartridge is taken before the callback, so listeners run after the subtraction.
    if (WeaponReloadSystem* reload = weaponReloadSystem.Get()) {
        reload->AmmoSubtraction();
    }
    OnFireCallback.Raise();
}

// Expects one call per loop pass. After a single shot the first call finds isShooting true and
// just clears it; if the next pass brings no shot, the second call finds it false and raises the
// stop callback. A new shot in that next pass sets the flag again, and the series goes on.
void WeaponShootingSystem::LoopEnd() {
    if (!isShooting && isShootingStarted) {
        OnStopShootingCallback.Raise();
        isShootingStarted = false;
    }
    isShooting = false;
}

engine::Routine WeaponShootingSystem::SingleFireModeProcessing() {
    // Read once when the routine starts, so a value given to SetSingleFireRate applies from the
    // next start, such as a mode change or re-enabling. The other two loops treat their rates the
    // same way.
    const float rate = singleFireRate;
    for (;;) {
        // The loop keeps no record of a press made during a reload or during the wait below, so
        // such a press is not fired later.
        if (!ShotsBlocked() && AInput::GetButtonDown(INC::Attack)) {
            if (AmmoCount() <= 0) {
                OnDryFireCallback.Raise();
            } else {
                Shot();
            }
            co_await engine::WaitForSeconds{rate};
        }
        LoopEnd();
        // An idle pass has no other suspension point; without this one the loop would spin forever
        // inside the coroutine.
        co_await engine::NextFrame{};
    }
}

engine::Routine WeaponShootingSystem::QueueFireModeProcessing() {
    const float rate = queueFireRate;
    for (;;) {
        if (!ShotsBlocked() && AInput::GetButtonDown(INC::Attack)) {
            // The burst runs to its end without further input.
            int remaining = queueCount;
            // Ammunition is checked again before each shot. With queueCount 3 and two cartridges
            // left, the burst gives two shots and one dry fire, and setting remaining to 0 then
            // ends it. A queueCount of 0 or less makes a press do nothing.
            while (remaining > 0) {
                if (AmmoCount() <= 0) {
                    OnDryFireCallback.Raise();
                    remaining = 0;
                } else {
                    Shot();
                    --remaining;
                }
                co_await engine::WaitForSeconds{rate};
            }
        }
        LoopEnd();
        co_await engine::NextFrame{};
    }
}

engine::Routine WeaponShootingSystem::FreeFireModeProcessing() {
    const float rate = freeFireRate;
    for (;;) {
        if (!ShotsBlocked()) {
            // Shots follow the held button, but the dry fire needs a new press, so holding the
            // trigger on an empty magazine does not repeat the click every frame.
            if (AmmoCount() > 0 && AInput::GetButton(INC::Attack)) {
                Shot();
                co_await engine::WaitForSeconds{rate};
            } else if (AmmoCount() <= 0 && AInput::GetButtonDown(INC::Attack)) {
                OnDryFireCallback.Raise();
            }
        }
        // The frame wait comes before LoopEnd here, so the button is polled right after the flag
        // is cleared and a held trigger keeps the series open. The gap between held shots is the
        // wait of freeFireRate, 0.09 s by default, plus this frame.
        co_await engine::NextFrame{};
        LoopEnd();
    }
}

CameraControl* WeaponShootingSystem::CameraLook() const {
    const FPController* player = controller.Get();
    return player != nullptr ? player->GetCameraControl() : nullptr;
}

void WeaponShootingSystem::ApplyRecoilPattern() {
    const RecoilMapping* mapping = recoilMapping.Get();
    const FPController* player = controller.Get();
    // Read in place: a copy of the pattern would build its shake curves on every shot.
    const RecoilPattern* found =
        mapping != nullptr && player != nullptr ? mapping->GetMapping().Find(player->GetState()) : nullptr;
    // Without a mapping, a controller or a pattern for the player's state the shot still goes out,
    // at the fire point's unspread angle and with no camera recoil or kickback.
    if (found == nullptr) {
        return;
    }
    const RecoilPattern& pattern = *found;
    ApplyFirePointAccuracy(pattern.GetVerticalBulletSpread(), pattern.GetHorizontalBulletSpread());
    if (CameraControl* camera = CameraLook()) {
        camera->AddRecoil(pattern);
    }
    // A weapon without an animation system gets no kick.
    if (WeaponAnimationSystem* animation = weaponAnimationSystem.Get()) {
        animation->AddKickback(pattern.GetWeaponKickbackProperty());
    }
}

void WeaponShootingSystem::ResetRecoilChanges() {
    // ApplyRecoilPattern needs the same two references before it turns the fire point, so without
    // them there is no spread to undo.
    if (recoilMapping && controller) {
        ResetFirePointToOriginalAngle();
    }
}

void WeaponShootingSystem::ResetFirePointToOriginalAngle() {
    if (engine::Transform* point = firePoint.Get()) {
        point->SetLocalEulerAngles(originalFirePointRotation);
    }
}

void WeaponShootingSystem::ApplyFirePointAccuracy(const RangedFloat& vertical,
                                                  const RangedFloat& horizontal) {
    engine::Transform* point = firePoint.Get();
    if (point == nullptr) {
        return;
    }
    // The offsets add to the present angles, so calls without a reset between them accumulate.
    // With a pitch of 10 and a vertical range of -1 to 2, the result lies between 9 and 12.
    engine::Vector3 angles = point->GetLocalEulerAngles();
    angles.x += engine::Random::Range(vertical.GetMin(), vertical.GetMax());
    angles.y += engine::Random::Range(horizontal.GetMin(), horizontal.GetMax());
    point->SetLocalEulerAngles(angles);
}

void WeaponShootingSystem::PlayFireSound() {
    engine::AudioSource* source = audioSource.Get();
    engine::AudioClip* clip = fireSounds.GetRandomNormalFireSound();
    if (source != nullptr && clip != nullptr) {
        source->PlayOneShot(clip);
    }
}

void WeaponShootingSystem::PlayDryFireSound() {
    engine::AudioSource* source = audioSource.Get();
    engine::AudioClip* clip = fireSounds.GetRandomDryFireSound();
    if (source != nullptr && clip != nullptr) {
        source->PlayOneShot(clip);
    }
}

void WeaponShootingSystem::PlayFireEffects() {
    for (const engine::Ref<engine::ParticleSystem>& effect : fireEffects) {
        if (engine::ParticleSystem* particles = effect.Get()) {
            particles->Play();
        }
    }
}

void WeaponShootingSystem::PlayFireAnimation() {
    if (engine::Animator* target = animator.Get()) {
        // The zoom state needs a camera control that reports zooming; a weapon with no player
        // controller at its root falls back to the normal state.
        const CameraControl* camera = CameraLook();
        VeltraExtension::CrossFadeInFixedTime(
            *target, camera != nullptr && camera->IsZooming() ? zoomFireState : fireState);
    }
}

void WeaponShootingSystem::PlayDryFireAnimation() {
    if (engine::Animator* target = animator.Get()) {
        const CameraControl* camera = CameraLook();
        VeltraExtension::CrossFadeInFixedTime(
            *target, camera != nullptr && camera->IsZooming() ? zoomDryFireState : dryFireState);
    }
}

engine::Transform* WeaponShootingSystem::CreateFirePoint() {
    engine::SceneObject* point = engine::SceneObject::Create(
        fmt::format("Fire point [{}]", GetSceneObject().GetName()), GetSceneObject().GetScene());
    engine::Transform& transform = point->GetTransform();
    // Parented first, so that the local values written below are relative to the weapon. With no
    // main camera the position is not set here.
    transform.SetParent(&GetTransform(), false);
    if (const engine::Camera* camera = engine::Camera::Main()) {
        transform.SetLocalPosition(camera->GetTransform().GetLocalPosition());
    }
    transform.SetLocalRotation(GetTransform().GetLocalRotation());
    transform.SetLocalScale({1.0f, 1.0f, 1.0f});
    return &transform;
}

// Calls the three methods directly instead of raising OnFireCallback, so isShooting, the recoil
// and onFireEvent stay untouched.
void WeaponShootingSystem::shoot() {
    PlayFireAnimation();
    PlayFireSound();
    PlayFireEffects();
}

void WeaponShootingSystem::Register() {
    engine::EnumBuilder<FireMode>("WeaponShootingSystem.FireMode")
        .Value("Mute", FireMode::Mute)
        .Value("Single", FireMode::Single)
        .Value("Queue", FireMode::Queue)
        .Value("Free", FireMode::Free);
    // Covers the configurable fields and events. The component references and the two flags are
    // left out, since OnCreate and the loops fill them at run time.
    engine::TypeBuilder<WeaponShootingSystem>("WeaponShootingSystem")
        .Base<engine::Component>()
        .Field("fireMode", &WeaponShootingSystem::fireMode)
        .Field("singleFireRate", &WeaponShootingSystem::singleFireRate)
        .Field("freeFireRate", &WeaponShootingSystem::freeFireRate)
        .Field("queueFireRate", &WeaponShootingSystem::queueFireRate)
        .Field("queueCount", &WeaponShootingSystem::queueCount)
        .Field("firePoint", &WeaponShootingSystem::firePoint)
        .Field("recoilMapping", &WeaponShootingSystem::recoilMapping)
        .Field("fireSounds", &WeaponShootingSystem::fireSounds)
        .Field("fireEffects", &WeaponShootingSystem::fireEffects)
        .Field("fireState", &WeaponShootingSystem::fireState)
        .Field("dryFireState", &WeaponShootingSystem::dryFireState)
        .Field("zoomFireState", &WeaponShootingSystem::zoomFireState)
        .Field("zoomDryFireState", &WeaponShootingSystem::zoomDryFireState)
        .Field("onFireModeChangedEvent", &WeaponShootingSystem::onFireModeChangedEvent)
        .Field("onFireEvent", &WeaponShootingSystem::onFireEvent)
        .Field("onDryFireEvent", &WeaponShootingSystem::onDryFireEvent)
        .Field("onStartShootingEvent", &WeaponShootingSystem::onStartShootingEvent)
        .Field("onStopShootingEvent", &WeaponShootingSystem::onStopShootingEvent)
        .Operation("shoot", &WeaponShootingSystem::shoot);
}

} // namespace VeltraFPSRuntime
