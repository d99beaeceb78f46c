#pragma once

#include "engine/physics/Joint.h"

namespace engine {

/// The ragdoll joint: a ball socket whose twist about `axis` stays within [lowTwistLimit, highTwistLimit] and
/// whose swing stays within swing1Limit about `swingAxis` and swing2Limit about the third axis (degrees).
/// Swing limits are held below 90 degrees.
class CharacterJoint : public Joint {
public:
    Vector3 GetSwingAxis() const { return swingAxis; }

    void SetSwingAxis(const Vector3& value);

    float GetLowTwistLimit() const { return lowTwistLimit; }

    void SetLowTwistLimit(float degrees);

    float GetHighTwistLimit() const { return highTwistLimit; }

    void SetHighTwistLimit(float degrees);

    float GetSwing1Limit() const { return swing1Limit; }

    void SetSwing1Limit(float degrees);

    float GetSwing2Limit() const { return swing2Limit; }

    void SetSwing2Limit(float degrees);

    static void Register();

protected:
    void BuildConstraint(bullet::JointContext& context) const override;

    Vector3 SecondaryAxis() const override { return swingAxis; }

private:
    Vector3 swingAxis{0.0f, 1.0f, 0.0f};
    float lowTwistLimit = -20.0f;
    float highTwistLimit = 70.0f;
    float swing1Limit = 40.0f;
    float swing2Limit = 40.0f;
};

} // namespace engine
