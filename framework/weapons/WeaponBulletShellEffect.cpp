/*
 * Ejects spent shells by taking a pooled copy of a template, turning it with a random tilt and
 * throwing it from the throw point. In Fire mode, creation hooks ThrowShell to the fire callback
 * of the WeaponShootingSystem found beside it; in Custom mode a throw waits for an outside call.
 * The mode is read only at creation, so a later SetCallEvent neither adds nor removes the hook.
 */
#include "framework/weapons/WeaponBulletShellEffect.h"

#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/data/Reflection.h"
#include "framework/core/pool/PoolManager.h"
#include "framework/weapons/WeaponShootingSystem.h"

namespace VeltraFPSRuntime {

void WeaponBulletShellEffect::OnCreate() {
    if (callEvent != CallEvent::Fire) {
        return;
    }
    if (auto* shooting = GetComponent<WeaponShootingSystem>()) {
        // Capturing a Ref instead of a raw this lets a shot fired after the effect is gone find
        // null and throw nothing.
        const engine::Ref<WeaponBulletShellEffect> self(this);
        shooting->OnFireCallback.Add([self] {
            if (WeaponBulletShellEffect* effect = self.Get()) {
                effect->ThrowShell();
            }
        });
    }
}

engine::Vector3 WeaponBulletShellEffect::GetRandomizedThrowDirection() const {
    const engine::Transform* point = throwPoint.Get();
    const engine::Vector3 forward = point != nullptr ? point->Forward() : GetTransform().Forward();
    // Draws of 0.5 and -0.5 turn a forward of (0, 0, 1) into (0.5, -0.5, 1); the sum is not
    // normalized.
    return forward +
           engine::Vector3{engine::Random::Range(-0.5f, 0.5f), engine::Random::Range(-0.5f, 0.5f), 0.0f};
}

void WeaponBulletShellEffect::ThrowShell() {
    BulletShell* original = bulletShell.Get();
    engine::Transform* point = throwPoint.Get();
    PoolManager* pool = PoolManager::Instance();
    if (original == nullptr || point == nullptr || pool == nullptr) {
        return;
    }
    const engine::Quaternion rotation =
        engine::LookRotation(GetRandomizedThrowDirection()) * engine::EulerToRotation({180.0f, 90.0f, 0.0f});
    engine::SceneObject* copy = pool->CreateOrPop(original, point->GetPosition(), rotation);
    if (BulletShell* shell = copy != nullptr ? copy->GetComponent<BulletShell>() : nullptr) {
        // The random tilt shapes only the starting rotation; the throw itself gets the point's
        // untilted forward.
        shell->Throw(point->Forward(), throwForce);
    }
}

void WeaponBulletShellEffect::Register() {
    engine::EnumBuilder<CallEvent>("WeaponBulletShellEffect.CallEvent")
        .Value("Fire", CallEvent::Fire)
        .Value("Custom", CallEvent::Custom);
    engine::TypeBuilder<WeaponBulletShellEffect>("WeaponBulletShellEffect")
        .Base<engine::Component>()
        .Field("callEvent", &WeaponBulletShellEffect::callEvent)
        .Field("bulletShell", &WeaponBulletShellEffect::bulletShell)
        .Field("throwPoint", &WeaponBulletShellEffect::throwPoint)
        .Field("throwForce", &WeaponBulletShellEffect::throwForce)
        .Operation("ThrowShell", &WeaponBulletShellEffect::ThrowShell);
}

} // namespace VeltraFPSRuntime
