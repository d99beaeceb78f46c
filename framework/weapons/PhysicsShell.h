#pragma once

#include "engine/audio/AudioSource.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/data/EventList.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "framework/core/CallbackList.h"
#include "framework/core/pool/PoolObject.h"
#include "framework/weapons/BulletItem.h"

namespace VeltraFPSRuntime {

/// Base of the pooled bodies a weapon fires or throws: it hurts health components and pushes rigid
/// bodies it strikes, and comes back to its pool with its velocity cleared.
class PhysicsShell : public PoolObject {
public:
    using Callback = std::function<void(engine::Transform*)>;

    /// Calls TakeDamage on `other`'s health component, if any, and then the health-hit callbacks.
    virtual void SendDamage(engine::Transform* other, int damage);
    /// Pushes `other`'s rigid body, if any, along this shell's forward direction.
    virtual void SendImpulse(engine::Transform* other, float impulse);
    virtual CallbackId SubscribeOnAnyHitCallback(Callback callback) = 0;
    virtual bool UnsubscribeOnAnyHitCallback(CallbackId subscription) = 0;

    BulletItem* GetShellItem() const { return shellItem.Get(); }

    void SetShellItem(BulletItem* value) { shellItem = value; }

    engine::Rigidbody* GetShellRigidbody() const { return shellRigidbody.Get(); }

    void SetShellRigidbody(engine::Rigidbody* value) { shellRigidbody = value; }

    engine::Collider* GetShellCollider() const { return shellCollider.Get(); }

    void SetShellCollider(engine::Collider* value) { shellCollider = value; }

    engine::AudioSource* GetAudioSource() const { return audioSource.Get(); }

    void SetAudioSource(engine::AudioSource* value) { audioSource = value; }

    /// Argument: the damaged transform.
    CallbackList<engine::Transform*> OnHealthHitCallback;

    static void Register();

protected:
    void OnCreate() override;

    const engine::EventList& OnAnyHitEvent() const { return onAnyHitEvent; }

    void OnAnyHitEvent(engine::EventList value) { onAnyHitEvent = std::move(value); }

    const engine::EventList& OnHealthHitEvent() const { return onHealthHitEvent; }

    void OnHealthHitEvent(engine::EventList value) { onHealthHitEvent = std::move(value); }

private:
    engine::Ref<BulletItem> shellItem;
    engine::EventList onAnyHitEvent;
    engine::EventList onHealthHitEvent;
    engine::Ref<engine::Rigidbody> shellRigidbody;
    engine::Ref<engine::Collider> shellCollider;
    engine::Ref<engine::AudioSource> audioSource;
};

} // namespace VeltraFPSRuntime
