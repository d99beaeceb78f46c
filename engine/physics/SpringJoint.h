#pragma once

#include "engine/physics/Joint.h"

namespace engine {

/// Keeps the anchor and the connected anchor between minDistance and maxDistance apart with a spring: outside
/// that band (by more than `tolerance`) it pulls with `spring` N per metre of excess, damped by `damper` N
/// s/m. The spring force counts against the break force.
class SpringJoint : public Joint {
public:
    float GetSpring() const { return spring; }

    void SetSpring(float value);

    float GetDamper() const { return damper; }

    void SetDamper(float value);

    float GetMinDistance() const { return minDistance; }

    void SetMinDistance(float value);

    float GetMaxDistance() const { return maxDistance; }

    void SetMaxDistance(float value);

    float GetTolerance() const { return tolerance; }

    void SetTolerance(float value);

    static void Register();

protected:
    void BuildConstraint(bullet::JointContext& context) const override;
    void DriveStep(bullet::JointContext& context) const override;

private:
    float spring = 10.0f;
    float damper = 0.2f;
    float minDistance = 0.0f;
    float maxDistance = 0.0f;
    float tolerance = 0.025f;
};

} // namespace engine
