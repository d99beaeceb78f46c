/*
 * Builds a ball socket with limited rotation from a Bullet six-degree-of-freedom constraint.
 * Setters store raw degrees and report the change; ordering, clamping and conversion to radians
 * wait until BuildConstraint, so getters return what was set. The finished constraint is handed
 * over through the joint context.
 */
#include "engine/physics/CharacterJoint.h"

#include "engine/data/Reflection.h"
#include "engine/physics/internal/WorldObjects.h"

#include <algorithm>

namespace engine {

namespace {

// The second rotation of Bullet's x-y-z order must stay below a right angle.
constexpr float kMaxSwing = 89.0f;
// Stops short of 180 degrees, where the twist angle would wrap round.
constexpr float kMaxTwist = 177.0f;

} // namespace

void CharacterJoint::SetSwingAxis(const Vector3& value) {
    swingAxis = value;
    SettingsChanged();
}

void CharacterJoint::SetLowTwistLimit(float degrees) {
    lowTwistLimit = degrees;
    SettingsChanged();
}

void CharacterJoint::SetHighTwistLimit(float degrees) {
    highTwistLimit = degrees;
    SettingsChanged();
}

void CharacterJoint::SetSwing1Limit(float degrees) {
    swing1Limit = degrees;
    SettingsChanged();
}

void CharacterJoint::SetSwing2Limit(float degrees) {
    swing2Limit = degrees;
    SettingsChanged();
}

void CharacterJoint::BuildConstraint(bullet::JointContext& context) const {
    auto joint = std::make_unique<btGeneric6DofSpring2Constraint>(*context.bodyA, *context.bodyB,
                                                                  context.frameA, context.frameB, RO_XYZ);
    // Equal lower and upper limits lock an axis in Bullet, so the anchor points cannot drift
    // apart.
    joint->setLinearLowerLimit(btVector3(0, 0, 0));
    joint->setLinearUpperLimit(btVector3(0, 0, 0));
    // Limits given in reverse still form a valid range: low 70 and high -20 become -20 to 70.
    const float low = std::clamp(std::min(lowTwistLimit, highTwistLimit), -kMaxTwist, kMaxTwist);
    const float high = std::clamp(std::max(lowTwistLimit, highTwistLimit), -kMaxTwist, kMaxTwist);
    // Swing is symmetric, so only the size counts: -100 becomes 100, then 89, and allows -89 to
    // 89.
    const float swing1 = std::clamp(std::abs(swing1Limit), 0.0f, kMaxSwing);
    const float swing2 = std::clamp(std::abs(swing2Limit), 0.0f, kMaxSwing);
    joint->setAngularLowerLimit(btVector3(low, -swing1, -swing2) * kDeg2Rad);
    joint->setAngularUpperLimit(btVector3(high, swing1, swing2) * kDeg2Rad);
    context.constraint = std::move(joint);
}

void CharacterJoint::Register() {
    TypeBuilder<CharacterJoint>("CharacterJoint")
        .Base<Joint>()
        .Field("swingAxis", &CharacterJoint::swingAxis)
        .Field("lowTwistLimit", &CharacterJoint::lowTwistLimit)
        .Field("highTwistLimit", &CharacterJoint::highTwistLimit)
        .Field("swing1Limit", &CharacterJoint::swing1Limit)
        .Field("swing2Limit", &CharacterJoint::swing2Limit);
}

} // namespace engine
