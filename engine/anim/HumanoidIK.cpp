#include "engine/anim/HumanoidIK.h"

#include "engine/core/Transform.h"

#include <algorithm>

#include <cmath>

namespace engine {
namespace {

constexpr float kTiny = 1e-6f;

Vector3 AnyPerpendicular(const Vector3& direction) {
    const Vector3 other = std::abs(direction.y) < 0.9f ? Vectors::Up : Vectors::Right;
    return glm::normalize(glm::cross(direction, other));
}

/// Turns `bone` about its own pivot by the world rotation `turn`.
void TurnBy(Transform& bone, const Quaternion& turn) {
    bone.SetRotation(glm::normalize(turn * bone.GetRotation()));
}

Vector3 LookDirection(const Transform& bone, const Quaternion& rest) {
    return bone.GetRotation() * glm::inverse(rest) * Vectors::Forward;
}

/// `desired` turned back towards `reference` until it is at most `maxDegrees` away from it.
Vector3 ClampDirection(const Vector3& reference, const Vector3& desired, float maxDegrees) {
    const float angle = Angle(reference, desired);
    if (angle <= maxDegrees || angle <= 0.0f) {
        return desired;
    }
    const Quaternion full = FromToRotation(reference, desired);
    return Slerp(IdentityRotation(), full, maxDegrees / angle) * reference;
}

} // namespace

Quaternion FromToRotation(const Vector3& from, const Vector3& to) {
    const float fromLength = glm::length(from);
    const float toLength = glm::length(to);
    if (fromLength < kTiny || toLength < kTiny) {
        return IdentityRotation();
    }
    const Vector3 a = from / fromLength;
    const Vector3 b = to / toLength;
    const float cosine = glm::dot(a, b);
    if (cosine < -0.999999f) {
        return glm::angleAxis(kPi, AnyPerpendicular(a));
    }
    const Vector3 axis = glm::cross(a, b);
    return glm::normalize(Quaternion(1.0f + cosine, axis.x, axis.y, axis.z));
}

void SolveTwoBoneIK(Transform& upper, Transform& middle, Transform& end, const Vector3& target, float weight,
                    const Vector3& bendHint) {
    weight = std::clamp(weight, 0.0f, 1.0f);
    if (weight <= 0.0f) {
        return;
    }
    const Vector3 root = upper.GetPosition();
    const Vector3 joint = middle.GetPosition();
    const Vector3 tip = end.GetPosition();
    const Vector3 goal = Lerp(tip, target, weight);
    const float upperLength = glm::length(joint - root);
    const float lowerLength = glm::length(tip - joint);
    if (upperLength < kTiny || lowerLength < kTiny) {
        return;
    }
    // A hair short of full stretch and of full fold, where the angles lose their precision.
    const float longest = (upperLength + lowerLength) * 0.99999f;
    const float shortest = std::abs(upperLength - lowerLength) * 1.00001f + kTiny;
    const float reach = std::clamp(glm::length(goal - root), shortest, longest);

    // Bend (or open) the middle joint so that root-to-tip spans the reach.
    const Vector3 toRoot = glm::normalize(root - joint);
    const Vector3 toTip = glm::normalize(tip - joint);
    const float currentAngle = std::acos(std::clamp(glm::dot(toRoot, toTip), -1.0f, 1.0f));
    const float cosine = (upperLength * upperLength + lowerLength * lowerLength - reach * reach) /
                         (2.0f * upperLength * lowerLength);
    const float wantedAngle = std::acos(std::clamp(cosine, -1.0f, 1.0f));
    // Turning the lower limb about this axis swings the tip towards the root (closing the joint).
    Vector3 axis = glm::cross(toTip, toRoot);
    if (glm::length(axis) < 1e-4f) {
        // Straight (or folded flat): close away from the hint so that the joint itself moves towards it.
        Vector3 hint = ProjectOnPlane(bendHint, toTip);
        if (glm::length(hint) < kTiny) {
            hint = AnyPerpendicular(toTip);
        }
        axis = glm::cross(toTip, -glm::normalize(hint));
    }
    axis = glm::normalize(axis);
    TurnBy(middle, glm::angleAxis(currentAngle - wantedAngle, axis));

    // Swing the whole limb about the root so that the tip points at the goal.
    TurnBy(upper, FromToRotation(end.GetPosition() - root, goal - root));
}

void SolveLookAt(const LookAtBones& bones, const Vector3& target, const LookAtWeights& weights) {
    const float overall = std::clamp(weights.weight, 0.0f, 1.0f);
    if (overall <= 0.0f || bones.head == nullptr) {
        return;
    }
    Transform& head = *bones.head;
    const Vector3 animated = LookDirection(head, bones.headRest);
    const float maxDegrees = 180.0f * (1.0f - std::clamp(weights.clamp, 0.0f, 1.0f));
    const auto towards = [&](const Vector3& from, const Vector3& look) {
        return FromToRotation(look, ClampDirection(animated, target - from, maxDegrees));
    };

    const float body = overall * std::clamp(weights.body, 0.0f, 1.0f);
    const int bodyCount = static_cast<int>(std::count_if(
        bones.body.begin(), bones.body.end(), [](const Transform* bone) { return bone != nullptr; }));
    if (body > 0.0f && bodyCount > 0) {
        const Quaternion whole =
            Slerp(IdentityRotation(), towards(head.GetPosition(), LookDirection(head, bones.headRest)), body);
        const Quaternion share = Slerp(IdentityRotation(), whole, 1.0f / static_cast<float>(bodyCount));
        for (Transform* bone : bones.body) {
            if (bone != nullptr) {
                TurnBy(*bone, share);
            }
        }
    }

    const float headShare = overall * std::clamp(weights.head, 0.0f, 1.0f);
    if (headShare > 0.0f) {
        const Quaternion whole = Slerp(
            IdentityRotation(), towards(head.GetPosition(), LookDirection(head, bones.headRest)), headShare);
        if (bones.neck != nullptr) {
            // The neck takes half of the head's share; the head then turns the rest of that share of what is
            // left from where the neck put it, which also corrects for the head's pivot having moved.
            TurnBy(*bones.neck, Slerp(IdentityRotation(), whole, 0.5f));
            const float rest = 0.5f * headShare / (1.0f - 0.5f * headShare);
            TurnBy(head, Slerp(IdentityRotation(),
                               towards(head.GetPosition(), LookDirection(head, bones.headRest)), rest));
        } else {
            TurnBy(head, whole);
        }
    }

    const float eyes = overall * std::clamp(weights.eyes, 0.0f, 1.0f);
    if (eyes > 0.0f) {
        for (std::size_t index = 0; index < bones.eyes.size(); ++index) {
            if (Transform* eye = bones.eyes[index]) {
                TurnBy(*eye,
                       Slerp(IdentityRotation(),
                             towards(eye->GetPosition(), LookDirection(*eye, bones.eyesRest[index])), eyes));
            }
        }
    }
}

} // namespace engine
