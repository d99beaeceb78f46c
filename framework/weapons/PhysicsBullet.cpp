/*
 * Turns a collision into damage, an impulse and a decal, with the values taken from the shell
 * item, and then raises the any-hit callbacks. The bullet's return to its pool is itself one of
 * those callbacks, so a subclass can remove it.
 */
#include "framework/weapons/PhysicsBullet.h"

#include "engine/data/Reflection.h"
#include "framework/weapons/Decal.h"

namespace VeltraFPSRuntime {

void PhysicsBullet::OnCreate() {
    PhysicsShell::OnCreate();
    // The id is kept so that a subclass which must outlive its hit can cancel the push.
    pushSubscription = OnAnyHitCallback.Add([this](engine::Transform*) { Push(); });
}

void PhysicsBullet::OnCollisionEnter(const engine::Collision& collision) {
    // Collisions reach disabled components too.
    if (!IsActiveAndEnabled()) {
        return;
    }
    engine::Transform* other = collision.transform.Get();
    if (const BulletItem* item = GetShellItem()) {
        SendDamage(other, item->GetDamage());
        SendImpulse(other, item->GetImpulse());
        if (!collision.contacts.empty()) {
            Decal::Spawn(item->GetDecalMapping(), collision.contacts.front());
        }
    }
    // Raised last because Push is among the callbacks: damage, impulse and decal still need the
    // shell in place. Without an item the hit is still reported and the bullet still returns.
    OnAnyHitCallback.Raise(other);
}

CallbackId PhysicsBullet::SubscribeOnAnyHitCallback(Callback callback) {
    return OnAnyHitCallback.Add(std::move(callback));
}

bool PhysicsBullet::UnsubscribeOnAnyHitCallback(CallbackId subscription) {
    return OnAnyHitCallback.Remove(subscription);
}

void PhysicsBullet::Register() {
    engine::TypeBuilder<PhysicsBullet>("PhysicsBullet").Base<PhysicsShell>();
}

} // namespace VeltraFPSRuntime
