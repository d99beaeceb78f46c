#pragma once

#include "engine/physics/Joint.h"

namespace engine {

/// Holds two bodies in their relative pose, or a body where it is.
class FixedJoint : public Joint {
public:
    static void Register();

protected:
    void BuildConstraint(bullet::JointContext& context) const override;
};

} // namespace engine
