#include "framework/core/pool/PoolObject.h"

#include "engine/data/Reflection.h"
#include "framework/core/VeltraExtension.h"
#include "framework/core/pool/PoolManager.h"

namespace VeltraFPSRuntime {

namespace {
constexpr int kPoolObjectIDLength = 7;
}

PoolObject::PoolObject() : poolObjectID(VeltraExtension::GenerateID(kPoolObjectIDLength)) {
}

void PoolObject::Push() {
    // The manager taken on creation is gone (the application quits, or it was destroyed by hand): ask
    // for the current one.
    if (!poolManager) {
        poolManager = PoolManager::Instance();
    }
    if (PoolManager* manager = poolManager.Get()) {
        manager->Push(this);
    }
}

void PoolObject::OnCreate() {
    poolManager = PoolManager::Instance();
    onBeforePushCallback.Add([this] { onBeforePushEvent.Invoke(); });
    onAfterPushCallback.Add([this] { onAfterPushEvent.Invoke(); });
}

void PoolObject::OnEnable() {
    if (delayedTime >= 0.0f) {
        delayedPushCoroutine.Start([this](float time) { return DelayedPush(time); }, delayedTime);
    }
}

void PoolObject::OnDisable() {
    // Stopped whatever delayedTime says now, so a value changed while active leaves no stale handle.
    delayedPushCoroutine.Stop();
}

engine::Routine PoolObject::DelayedPush(float time) {
    co_await engine::WaitForSeconds{time};
    onBeforePushCallback.Raise();
    Push();
    onAfterPushCallback.Raise();
}

void PoolObject::Register() {
    engine::TypeBuilder<PoolObject>("PoolObject")
        .Base<engine::Component>()
        .Field("poolObjectID", &PoolObject::poolObjectID)
        .Field("delayedTime", &PoolObject::delayedTime)
        .Field("onBeforePushEvent", &PoolObject::onBeforePushEvent)
        .Field("onAfterPushEvent", &PoolObject::onAfterPushEvent)
        .Operation("Push", &PoolObject::Push);
}

} // namespace VeltraFPSRuntime
