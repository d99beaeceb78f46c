/*
 * Pulls or pushes two anchor points back into a distance band with a damped spring force computed
 * anew in each drive step. Because DriveStep reads the settings directly, the setters need not
 * rebuild anything.
 */
#include "engine/physics/SpringJoint.h"

#include "engine/data/Reflection.h"
#include "engine/physics/internal/WorldObjects.h"

#include <algorithm>

namespace engine {

void SpringJoint::SetSpring(float value) {
    spring = std::max(value, 0.0f);
}

void SpringJoint::SetDamper(float value) {
    damper = std::max(value, 0.0f);
}

void SpringJoint::SetMinDistance(float value) {
    minDistance = std::max(value, 0.0f);
}

void SpringJoint::SetMaxDistance(float value) {
    maxDistance = std::max(value, 0.0f);
}

void SpringJoint::SetTolerance(float value) {
    tolerance = std::max(value, 0.0f);
}

void SpringJoint::BuildConstraint(bullet::JointContext&) const {
    // The spring is a force applied each step, not a Bullet constraint.
}

void SpringJoint::DriveStep(bullet::JointContext& context) const {
    btRigidBody& a = *context.bodyA;
    btRigidBody& b = *context.bodyB;
    // Bullet's shared fixed body stands for the world: it counts as motionless and receives no
    // reaction force.
    const bool toWorld = &b == &btTypedConstraint::getFixedBody();
    const btVector3 pointA = a.getWorldTransform() * context.frameA.getOrigin();
    const btVector3 pointB = b.getWorldTransform() * context.frameB.getOrigin();
    const btVector3 between = pointB - pointA;
    const float distance = between.length();
    // Sorting the limits keeps the band usable when the minimum is set above the maximum.
    const float low = std::min(minDistance, maxDistance);
    const float high = std::max(minDistance, maxDistance);
    float excess = 0.0f;
    // Tolerance decides when the spring acts, but excess is measured from the band edge. With high
    // 2, tolerance 0.025 and spring 10, a distance of 2.02 gives nothing and 2.5 gives 5 N before
    // damping.
    if (distance > high + tolerance) {
        excess = distance - high;
    } else if (distance < low - tolerance) {
        // Negative here, so the force reverses and pushes the anchors apart.
        excess = distance - low;
    }
    if (excess == 0.0f) {
        return;
    }
    const btVector3 direction = distance > 1e-6f ? between / distance : btVector3(0, 1, 0);
    const btVector3 velocityA = a.getVelocityInLocalPoint(pointA - a.getCenterOfMassPosition());
    const btVector3 velocityB =
        toWorld ? btVector3(0, 0, 0) : b.getVelocityInLocalPoint(pointB - b.getCenterOfMassPosition());
    // Direction runs from A to B, so anchors moving apart give a positive damping term that
    // strengthens the pull.
    const float force = spring * excess + damper * (velocityB - velocityA).dot(direction);
    a.applyForce(direction * force, pointA - a.getCenterOfMassPosition());
    a.activate(true);
    if (!toWorld) {
        b.applyForce(-direction * force, pointB - b.getCenterOfMassPosition());
        b.activate(true);
    }
    context.driveForce = direction * force;
}

void SpringJoint::Register() {
    TypeBuilder<SpringJoint>("SpringJoint")
        .Base<Joint>()
        .Field("spring", &SpringJoint::spring)
        .Field("damper", &SpringJoint::damper)
        .Field("minDistance", &SpringJoint::minDistance)
        .Field("maxDistance", &SpringJoint::maxDistance)
        .Field("tolerance", &SpringJoint::tolerance);
}

} // namespace engine
