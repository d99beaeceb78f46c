#include "framework/weapons/WeaponDefaultReloadSystem.h"

#include "engine/core/SceneObject.h"
#include "engine/data/Reflection.h"
#include "framework/core/VeltraExtension.h"

namespace VeltraFPSRuntime {

void WeaponDefaultReloadSystem::OnCreate() {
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
    if (reloadType == ReloadType::Default) {
        DefaultCalculate();
    } else {
        RealisticCalculate();
    }
    OnEndReloadCallback.Raise();
}

CallbackId WeaponDefaultReloadSystem::SubscribeOnStartReloadCallback(Callback callback) {
    return OnStartReloadCallback.Add(std::move(callback));
}

bool WeaponDefaultReloadSystem::UnsubscribeOnStartReloadCallback(CallbackId subscription) {
    return OnStartReloadCallback.Remove(subscription);
}

CallbackId WeaponDefaultReloadSystem::SubscribeOnEndReloadCallback(Callback callback) {
    return OnEndReloadCallback.Add(std::move(callback));
}

bool WeaponDefaultReloadSystem::UnsubscribeOnEndReloadCallback(CallbackId subscription) {
    return OnEndReloadCallback.Remove(subscription);
}

CallbackId WeaponDefaultReloadSystem::SubscribeOnBaseReloadCallback(Callback callback) {
    return OnBaseReloadCallback.Add(std::move(callback));
}

bool WeaponDefaultReloadSystem::UnsubscribeOnBaseReloadCallback(CallbackId subscription) {
    return OnBaseReloadCallback.Remove(subscription);
}

CallbackId WeaponDefaultReloadSystem::SubscribeOnFullReloadCallback(Callback callback) {
    return OnFullReloadCallback.Add(std::move(callback));
}

bool WeaponDefaultReloadSystem::UnsubscribeOnFullReloadCallback(CallbackId subscription) {
    return OnFullReloadCallback.Remove(subscription);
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
