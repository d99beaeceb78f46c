/*
 * Locks two bodies together with a Bullet fixed constraint at the context's two frames; it adds no
 * settings to those of the base joint.
 */
#include "engine/physics/FixedJoint.h"

#include "engine/data/Reflection.h"
#include "engine/physics/internal/WorldObjects.h"

namespace engine {

void FixedJoint::BuildConstraint(bullet::JointContext& context) const {
    context.constraint =
        std::make_unique<btFixedConstraint>(*context.bodyA, *context.bodyB, context.frameA, context.frameB);
}

void FixedJoint::Register() {
    TypeBuilder<FixedJoint>("FixedJoint").Base<Joint>();
}

} // namespace engine
