#pragma once

#include "engine/core/Math.h"

#include <array>

namespace engine {

class Transform;

/// The shortest rotation that turns direction `from` onto direction `to`.
Quaternion FromToRotation(const Vector3& from, const Vector3& to);

/// Analytic two-bone IK: turns `upper` and `middle` so that `end` comes to `target` (blended from where it is
/// by `weight`), as near as the limb's length allows (an unreachable target gets a straight limb pointing at
/// it). The limb keeps the plane it is bent in; a straight limb bends its middle joint towards `bendHint`.
void SolveTwoBoneIK(Transform& upper, Transform& middle, Transform& end, const Vector3& target, float weight,
                    const Vector3& bendHint);

/// The bones a look-at turns, with each one's bind rotation relative to the character (so its look direction
/// is its rotation times the inverse of that, applied to forward). Missing bones are null.
struct LookAtBones {
    /// Spine, chest and upper chest, parent first.
    std::array<Transform*, 3> body{};
    Transform* neck = nullptr;
    Transform* head = nullptr;
    std::array<Transform*, 2> eyes{};
    Quaternion headRest = IdentityRotation();
    std::array<Quaternion, 2> eyesRest{IdentityRotation(), IdentityRotation()};
};

struct LookAtWeights {
    float weight = 0.0f;
    float body = 0.0f;
    float head = 1.0f;
    float eyes = 0.0f;
    float clamp = 0.5f;
};

/// Turns the spine (by body), then neck and head (by head), then the eyes (by eyes), each that share of the
/// way towards `target`, all scaled by the overall weight. Directions are kept within 180 x (1 - clamp)
/// degrees of the head's animated look direction.
void SolveLookAt(const LookAtBones& bones, const Vector3& target, const LookAtWeights& weights);

} // namespace engine
