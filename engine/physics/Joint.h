#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

#include <limits>

namespace engine {

class Rigidbody;

namespace bullet {
class World;
struct JointContext;
struct JointState;
} // namespace bullet

/// Break force or torque that never breaks a joint.
inline constexpr float kUnbreakable = std::numeric_limits<float>::max();

/// Base of the joints: ties the rigid body on this object to `connectedBody` (or to a fixed point in the
/// world when none). `anchor` is in this object's space; `connectedAnchor` in the connected body's space, or
/// in world space without one. The joint's axes (`axis` first) and its rest pose are taken when it first
/// enters the world. A joint whose force or torque exceeds its break value is removed and destroyed (IsBroken
/// reads true).
class Joint : public Component {
public:
    Joint();
    ~Joint() override;

    Rigidbody* GetConnectedBody() const;
    void SetConnectedBody(Rigidbody* body);

    Vector3 GetAnchor() const { return anchor; }

    void SetAnchor(const Vector3& value);

    Vector3 GetConnectedAnchor() const { return connectedAnchor; }

    void SetConnectedAnchor(const Vector3& value);

    /// While set, the connected anchor is placed where the anchor is whenever the joint is (re)connected.
    bool GetAutoConfigureConnectedAnchor() const { return autoConfigureConnectedAnchor; }

    void SetAutoConfigureConnectedAnchor(bool value);

    Vector3 GetAxis() const { return axis; }

    void SetAxis(const Vector3& value);

    float GetBreakForce() const { return breakForce; }

    /// Newtons; kUnbreakable (the default) never breaks.
    void SetBreakForce(float value) { breakForce = value; }

    float GetBreakTorque() const { return breakTorque; }

    /// Newton metres about the anchor; kUnbreakable (the default) never breaks.
    void SetBreakTorque(float value) { breakTorque = value; }

    /// Whether the two joined bodies collide with each other.
    bool GetEnableCollision() const { return enableCollision; }

    void SetEnableCollision(bool value);

    bool IsBroken() const { return broken; }

    /// Force and torque (about the anchor) the joint applied to this object's body in the last step.
    Vector3 GetCurrentForce() const { return currentForce; }

    Vector3 GetCurrentTorque() const { return currentTorque; }

    static void Register();

protected:
    void OnEnable() override;
    void OnDisable() override;

    /// Creates the constraint between the frames in `context` (x axis = `axis`).
    virtual void BuildConstraint(bullet::JointContext& context) const = 0;
    /// Runs before every world step while the joint is connected (springs and drives).
    virtual void DriveStep(bullet::JointContext& context) const;
    /// The second axis of the joint frame (made orthogonal to `axis`).
    virtual Vector3 SecondaryAxis() const;

    /// Call after changing a limit, spring or drive; the constraint is rebuilt with the same rest pose.
    void SettingsChanged();

    const bullet::JointState* PhysicsState() const { return state; }

private:
    friend class bullet::World;

    void Reconnect();

    Ref<Rigidbody> connectedBody;
    Vector3 anchor{0.0f};
    Vector3 connectedAnchor{0.0f};
    bool autoConfigureConnectedAnchor = true;
    Vector3 axis{1.0f, 0.0f, 0.0f};
    float breakForce = kUnbreakable;
    float breakTorque = kUnbreakable;
    bool enableCollision = false;
    bool broken = false;
    Vector3 currentForce{0.0f};
    Vector3 currentTorque{0.0f};
    bullet::JointState* state = nullptr;
};

} // namespace engine
