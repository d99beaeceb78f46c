/*
 * Stateless helpers for scalars, vectors and rotations; the one value carried between calls is the
 * velocity that SmoothDamp updates through its reference. Degenerate input, such as a zero-length
 * axis or a near-zero plane normal, gets a fixed fallback instead of a division by zero. Angles
 * enter and leave in degrees and become radians only around the trigonometric calls. The rotation
 * functions build on one another: RotateTowards measures with Angle and then steps with Slerp.
 */
#include "engine/core/Math.h"

#include <glm/gtc/quaternion.hpp>

namespace engine {

float InverseLerp(float a, float b, float value) {
    if (a == b) {
        return 0.0f;
    }
    // Also works for a descending range: a = 20, b = 10, value = 15 gives -5 / -10 = 0.5.
    return std::clamp((value - a) / (b - a), 0.0f, 1.0f);
}

float MoveTowards(float current, float target, float maxDelta) {
    if (std::abs(target - current) <= maxDelta) {
        return target;
    }
    return current + std::copysign(maxDelta, target - current);
}

Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDistance) {
    const Vector3 delta = target - current;
    const float distance = glm::length(delta);
    // Returning the target itself makes repeated steps end exactly on it, and the zero test keeps
    // the division below defined.
    if (distance <= maxDistance || distance == 0.0f) {
        return target;
    }
    return current + delta / distance * maxDistance;
}

float Repeat(float t, float length) {
    if (length <= 0.0f) {
        return 0.0f;
    }
    // Floor, unlike fmod, keeps negative input in range: t = -30 with length 360 gives -30 + 360 =
    // 330. The clamp absorbs rounding at the ends, so length itself can come back.
    return std::clamp(t - std::floor(t / length) * length, 0.0f, length);
}

// Signed shortest turn in (-180, 180]: from 350 to 10 the difference -340 repeats to 20, while
// from 10 to 350 it is 340 and becomes -20.
float DeltaAngle(float current, float target) {
    float delta = Repeat(target - current, 360.0f);
    if (delta > 180.0f) {
        delta -= 360.0f;
    }
    return delta;
}

float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime) {
    // Keeps omega finite when smoothTime is zero or negative.
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    // Polynomial approximation of exp(-x), which stays between 0 and 1 for any non-negative step.
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - target;
    const float temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * decay;
    float result = target + (change + temp) * decay;
    // Never overshoot the target.
    if ((target - current > 0.0f) == (result > target)) {
        result = target;
        // Result already equals target here, so the velocity becomes 0 and the next call starts
        // from rest.
        velocity = deltaTime > 0.0f ? (result - target) / deltaTime : 0.0f;
    }
    return result;
}

Quaternion AngleAxis(float degrees, const Vector3& axis) {
    const float length = glm::length(axis);
    if (length == 0.0f) {
        return IdentityRotation();
    }
    return glm::angleAxis(degrees * kDeg2Rad, axis / length);
}

Quaternion EulerToRotation(const Vector3& eulerDegrees) {
    // Applied z first, then x, then y: q = qy * qx * qz.
    return AngleAxis(eulerDegrees.y, Vectors::Up) * AngleAxis(eulerDegrees.x, Vectors::Right) *
           AngleAxis(eulerDegrees.z, Vectors::Forward);
}

namespace {

float WrapDegrees(float degrees) {
    float wrapped = std::fmod(degrees, 360.0f);
    // fmod keeps the sign of its input, so -90 stays -90 and is moved to 270 here.
    if (wrapped < 0.0f) {
        wrapped += 360.0f;
    }
    // Values that round to 360 read as 0.
    if (wrapped >= 359.9999f) {
        wrapped = 0.0f;
    }
    return wrapped;
}

} // namespace

Vector3 RotationToEuler(const Quaternion& rotation) {
    const glm::mat3 m = glm::mat3_cast(glm::normalize(rotation));
    // m = Ry * Rx * Rz; column-major: m[col][row].
    const float sinX = std::clamp(-m[2][1], -1.0f, 1.0f);
    // asin keeps x within -90 to 90 degrees, where cos x is not negative; the atan2 calls below
    // rely on that, since both of their arguments carry cos x as a factor.
    const float x = std::asin(sinX);
    float y = 0.0f;
    float z = 0.0f;
    if (std::abs(sinX) < 0.99999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Gimbal lock: fold z into y.
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.0f;
    }
    return {WrapDegrees(x * kRad2Deg), WrapDegrees(y * kRad2Deg), WrapDegrees(z * kRad2Deg)};
}

Quaternion LookRotation(const Vector3& forward, const Vector3& up) {
    const float length = glm::length(forward);
    if (length < 1e-6f) {
        return IdentityRotation();
    }
    const Vector3 f = forward / length;
    Vector3 r = glm::cross(up, f);
    if (glm::length(r) < 1e-6f) {
        // Forward parallel to up: pick any perpendicular right axis.
        r = glm::cross(std::abs(f.y) < 0.9f ? Vectors::Up : Vectors::Right, f);
    }
    r = glm::normalize(r);
    // f and r are perpendicular unit vectors, so u is already of unit length, and this operand
    // order keeps the basis a rotation rather than a mirror image.
    const Vector3 u = glm::cross(f, r);
    glm::mat3 basis;
    basis[0] = r;
    basis[1] = u;
    basis[2] = f;
    return glm::normalize(glm::quat_cast(basis));
}

Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t) {
    return glm::normalize(glm::slerp(a, b, std::clamp(t, 0.0f, 1.0f)));
}

float Angle(const Quaternion& a, const Quaternion& b) {
    // q and -q are the same rotation, so the sign of the dot product is dropped; the cap keeps
    // rounding from pushing acos out of its domain.
    const float dot = std::min(std::abs(glm::dot(glm::normalize(a), glm::normalize(b))), 1.0f);
    // The threshold makes rotations less than about 0.16 degrees apart read as equal, which also
    // lets RotateTowards snap to its goal.
    return dot > 0.999999f ? 0.0f : 2.0f * std::acos(dot) * kRad2Deg;
}

Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegrees) {
    const float angle = Angle(from, to);
    if (angle == 0.0f) {
        return to;
    }
    // With 90 degrees to go and maxDegrees = 30, t is 1/3; the cap prevents overshoot.
    return Slerp(from, to, std::min(1.0f, maxDegrees / angle));
}

float Angle(const Vector3& a, const Vector3& b) {
    const float denominator = std::sqrt(glm::dot(a, a) * glm::dot(b, b));
    if (denominator < 1e-15f) {
        return 0.0f;
    }
    return std::acos(std::clamp(glm::dot(a, b) / denominator, -1.0f, 1.0f)) * kRad2Deg;
}

Vector3 ProjectOnPlane(const Vector3& vector, const Vector3& planeNormal) {
    const float squared = glm::dot(planeNormal, planeNormal);
    if (squared < 1e-12f) {
        return vector;
    }
    // Dividing by the squared length means the normal need not be a unit vector: (3, 4, 0) with
    // normal (0, 2, 0) loses 2 times the normal and gives (3, 0, 0).
    return vector - planeNormal * (glm::dot(vector, planeNormal) / squared);
}

Vector3 ClampMagnitude(const Vector3& vector, float maxLength) {
    const float length = glm::length(vector);
    if (length > maxLength && length > 0.0f) {
        return vector / length * maxLength;
    }
    return vector;
}

} // namespace engine
