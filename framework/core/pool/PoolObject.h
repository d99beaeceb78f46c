#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/data/EventList.h"
#include "framework/core/CallbackList.h"
#include "framework/core/CoroutineObject.h"
#include "framework/core/pool/IPoolObject.h"

#include <string>

namespace VeltraFPSRuntime {

class PoolManager;

/// Marks a template as poolable; every copy carries it. An active copy hands itself back to its pool
/// after `delayedTime` seconds of game time.
class PoolObject : public engine::Component, public IPoolObject {
public:
    /// A random 7-character pool id.
    PoolObject();

    /// Hands this object to its pool manager. The push callbacks are not run.
    void Push() override;

    /// The key of the template's container; copies carry their template's id.
    const std::string& GetPoolObjectID() const { return poolObjectID; }

    void SetPoolObjectID(std::string value) { poolObjectID = std::move(value); }

    /// Seconds an active copy lives before it returns itself; negative turns the automatic return off.
    float GetDelayedTime() const { return delayedTime; }

    void SetDelayedTime(float value) { delayedTime = value; }

    /// Raised before the automatic return.
    CallbackList<>& OnBeforePushCallback() { return onBeforePushCallback; }

    /// Raised after the automatic return.
    CallbackList<>& OnAfterPushCallback() { return onAfterPushCallback; }

    static void Register();

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

    /// Waits `time` seconds of game time, then runs the before-push callbacks, Push and the after-push
    /// callbacks.
    virtual engine::Routine DelayedPush(float time);

    const engine::EventList& GetOnBeforePushEvent() const { return onBeforePushEvent; }

    void SetOnBeforePushEvent(engine::EventList value) { onBeforePushEvent = std::move(value); }

    const engine::EventList& GetOnAfterPushEvent() const { return onAfterPushEvent; }

    void SetOnAfterPushEvent(engine::EventList value) { onAfterPushEvent = std::move(value); }

private:
    std::string poolObjectID;
    float delayedTime = 7.0f;
    engine::EventList onBeforePushEvent;
    engine::EventList onAfterPushEvent;
    engine::Ref<PoolManager> poolManager;
    CoroutineObject<float> delayedPushCoroutine{this};
    CallbackList<> onBeforePushCallback;
    CallbackList<> onAfterPushCallback;
};

} // namespace VeltraFPSRuntime
