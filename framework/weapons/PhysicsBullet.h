#pragma once

#include "engine/physics/Collision.h"
#include "framework/weapons/PhysicsShell.h"

namespace VeltraFPSRuntime {

/// A projectile that deals its item's damage and impulse to what it strikes and then returns to its
/// pool at once.
class PhysicsBullet : public PhysicsShell {
public:
    CallbackId SubscribeOnAnyHitCallback(Callback callback) override;
    bool UnsubscribeOnAnyHitCallback(CallbackId subscription) override;

    /// Argument: the struck transform.
    CallbackList<engine::Transform*> OnAnyHitCallback;

    static void Register();

protected:
    void OnCreate() override;
    void OnCollisionEnter(const engine::Collision& collision) override;

    /// The subscription that returns the bullet to its pool on a hit.
    CallbackId GetPushSubscription() const { return pushSubscription; }

private:
    CallbackId pushSubscription;
};

} // namespace VeltraFPSRuntime
