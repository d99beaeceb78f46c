#pragma once

#include "engine/physics/Joint.h"

namespace engine {

/// Angles in degrees about a hinge axis.
struct JointLimits {
    float min = 0.0f;
    float max = 0.0f;

    static void Register();
};

/// Drives a hinge towards `targetVelocity` (degrees per second) with at most `force` (N m).
struct JointMotor {
    float targetVelocity = 0.0f;
    float force = 0.0f;

    static void Register();
};

/// Pulls a hinge towards `targetPosition` (degrees) with `spring` (N m per radian) and `damper` (N m s per
/// radian).
struct JointSpring {
    float spring = 0.0f;
    float damper = 0.0f;
    float targetPosition = 0.0f;

    static void Register();
};

/// Lets the body turn about `axis` through the anchor only: doors, wheels, levers.
class HingeJoint : public Joint {
public:
    bool GetUseLimits() const { return useLimits; }

    void SetUseLimits(bool value);

    JointLimits GetLimits() const { return limits; }

    void SetLimits(const JointLimits& value);

    bool GetUseMotor() const { return useMotor; }

    void SetUseMotor(bool value);

    JointMotor GetMotor() const { return motor; }

    void SetMotor(const JointMotor& value);

    bool GetUseSpring() const { return useSpring; }

    void SetUseSpring(bool value) { useSpring = value; }

    JointSpring GetSpring() const { return spring; }

    void SetSpring(const JointSpring& value) { spring = value; }

    /// Current angle from the rest pose in degrees, 0 while not connected.
    float GetAngle() const;

    static void Register();

protected:
    void BuildConstraint(bullet::JointContext& context) const override;
    void DriveStep(bullet::JointContext& context) const override;

private:
    bool useLimits = false;
    JointLimits limits{};
    bool useMotor = false;
    JointMotor motor{};
    bool useSpring = false;
    JointSpring spring{};
};

} // namespace engine
