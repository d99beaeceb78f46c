#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "framework/weapons/BulletShell.h"

namespace VeltraFPSRuntime {

/// Ejects a pooled spent shell from `throwPoint`: on every shot of the shooting system beside it, or
/// only when `ThrowShell` is called (from an animation event, say).
class WeaponBulletShellEffect : public engine::Component {
public:
    enum class CallEvent { Fire = 0, Custom = 1 };

    /// Takes a shell from the pool at the throw point and throws it; nothing without a template or point.
    virtual void ThrowShell();
    /// The throw point's forward tilted by up to half a unit sideways and up.
    virtual engine::Vector3 GetRandomizedThrowDirection() const;

    CallEvent GetCallEvent() const { return callEvent; }

    void SetCallEvent(CallEvent value) { callEvent = value; }

    BulletShell* GetBulletShell() const { return bulletShell.Get(); }

    void SetBulletShell(BulletShell* value) { bulletShell = value; }

    engine::Transform* GetThrowPoint() const { return throwPoint.Get(); }

    void SetThrowPoint(engine::Transform* value) { throwPoint = value; }

    float GetThrowForce() const { return throwForce; }

    void SetThrowForce(float value) { throwForce = value; }

    static void Register();

protected:
    void OnCreate() override;

private:
    CallEvent callEvent = CallEvent::Fire;
    engine::Ref<BulletShell> bulletShell;
    engine::Ref<engine::Transform> throwPoint;
    float throwForce = 1.5f;
};

} // namespace VeltraFPSRuntime
