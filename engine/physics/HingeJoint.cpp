/*
 * Builds a Bullet hinge and drives its motor and spring. BuildConstraint sets up the axis and
 * limits, while DriveStep works on the existing constraint, applying the current motor and spring
 * values for one time step. Settings are in degrees and are converted to radians where they reach
 * Bullet.
 */
#include "engine/physics/HingeJoint.h"

#include "engine/data/Reflection.h"
#include "engine/physics/internal/WorldObjects.h"

namespace engine {

namespace {

/// Bullet hinges turn about the frame's z axis; ours about its x axis.
btTransform HingeFrame(const btTransform& frame) {
    // A quarter turn about y carries z onto x, so Bullet's hinge axis falls on the frame's own x
    // axis.
    return frame * btTransform(btQuaternion(btVector3(0, 1, 0), SIMD_HALF_PI));
}

} // namespace

void JointLimits::Register() {
    TypeBuilder<JointLimits>("JointLimits").Field("min", &JointLimits::min).Field("max", &JointLimits::max);
}

void JointMotor::Register() {
    TypeBuilder<JointMotor>("JointMotor")
        .Field("targetVelocity", &JointMotor::targetVelocity)
        .Field("force", &JointMotor::force);
}

void JointSpring::Register() {
    TypeBuilder<JointSpring>("JointSpring")
        .Field("spring", &JointSpring::spring)
        .Field("damper", &JointSpring::damper)
        .Field("targetPosition", &JointSpring::targetPosition);
}

void HingeJoint::SetUseLimits(bool value) {
    useLimits = value;
    SettingsChanged();
}

void HingeJoint::SetLimits(const JointLimits& value) {
    limits = value;
    SettingsChanged();
}

void HingeJoint::SetUseMotor(bool value) {
    useMotor = value;
    SettingsChanged();
}

void HingeJoint::SetMotor(const JointMotor& value) {
    // No rebuild is requested, because DriveStep reads the motor values each time it runs.
    motor = value;
}

float HingeJoint::GetAngle() const {
    const bullet::JointState* jointState = PhysicsState();
    if (jointState == nullptr || jointState->constraint == nullptr) {
        return 0.0f;
    }
    return static_cast<btHingeConstraint*>(jointState->constraint.get())->getHingeAngle() * kRad2Deg;
}

void HingeJoint::BuildConstraint(bullet::JointContext& context) const {
    auto hinge = std::make_unique<btHingeConstraint>(
        *context.bodyA, *context.bodyB, HingeFrame(context.frameA), HingeFrame(context.frameB), false);
    if (useLimits) {
        // Limits given in reverse are swapped: min 90 and max -45 allow -45 to 90.
        const float low = std::clamp(std::min(limits.min, limits.max), -180.0f, 180.0f);
        const float high = std::clamp(std::max(limits.min, limits.max), -180.0f, 180.0f);
        hinge->setLimit(low * kDeg2Rad, high * kDeg2Rad);
    }
    context.constraint = std::move(hinge);
}

void HingeJoint::DriveStep(bullet::JointContext& context) const {
    auto* hinge = static_cast<btHingeConstraint*>(context.current);
    if (hinge == nullptr) {
        return;
    }
    if (useMotor) {
        // Bullet takes the largest impulse per step, not a torque, so a force of 100 over 0.02 s
        // passes 2.
        hinge->enableAngularMotor(true, motor.targetVelocity * kDeg2Rad, motor.force * context.deltaTime);
    } else {
        hinge->enableMotor(false);
    }
    if (!useSpring) {
        return;
    }
    btRigidBody& a = *context.bodyA;
    btRigidBody& b = *context.bodyB;
    // Column 0 is the frame's x axis, turned into world space by body A's rotation.
    const btVector3 hingeAxis = a.getWorldTransform().getBasis() * context.frameA.getBasis().getColumn(0);
    const float angle = hinge->getHingeAngle();
    const float rate = (a.getAngularVelocity() - b.getAngularVelocity()).dot(hingeAxis);
    // A damped spring in radians. With spring 10, damper 1, target 0, an angle of 30 degrees
    // (0.524) and a rate of 2, the torque is -5.24 - 2 = -7.24, back towards the target.
    const float torque = -spring.spring * (angle - spring.targetPosition * kDeg2Rad) - spring.damper * rate;
    a.applyTorque(hingeAxis * torque);
    // A sleeping body would not respond to the torque, so it is woken.
    a.activate(true);
    // Bullet's shared fixed body stands for the world and takes no torque; a real second body gets
    // the opposite one.
    if (&b != &btTypedConstraint::getFixedBody()) {
        b.applyTorque(-hingeAxis * torque);
        b.activate(true);
    }
    // Holds the spring's torque on body A only; the motor's share is not included.
    context.driveTorque = hingeAxis * torque;
}

void HingeJoint::Register() {
    TypeBuilder<HingeJoint>("HingeJoint")
        .Base<Joint>()
        .Field("useLimits", &HingeJoint::useLimits)
        .Field("limits", &HingeJoint::limits)
        .Field("useMotor", &HingeJoint::useMotor)
        .Field("motor", &HingeJoint::motor)
        .Field("useSpring", &HingeJoint::useSpring)
        .Field("spring", &HingeJoint::spring);
}

} // namespace engine
