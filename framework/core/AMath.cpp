/*
 * Implements free helpers for clamping, angles, rounding, centres, nearest picks, random positions
 * and camera probes. They keep no state here; the random ones draw from the engine's generator,
 * and the navigation and ray queries read the scene. The point and transform versions of the
 * centre helpers meet in one shared mean, which handles the empty case. NearClipPlanePoints
 * produces the corners that CullingRayCast takes as its targets.
 */
#include "framework/core/AMath.h"

#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavMesh.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "engine/render/Camera.h"

#include <algorithm>

#include <bit>
#include <cmath>
#include <vector>

namespace VeltraFPSRuntime::AMath {
namespace {

// Calls `visit` with the position of every live transform; returns how many there were.
template <typename Visit> int ForEachPosition(std::span<engine::Transform* const> transforms, Visit&& visit) {
    int count = 0;
    for (const engine::Transform* transform : transforms) {
        // Null entries stay out of the count as well, so they do not pull a mean towards zero.
        if (transform != nullptr) {
            visit(transform->GetPosition());
            ++count;
        }
    }
    return count;
}

// Below `min` gives `min`, else above `max` gives `max`; defined for any pair of bounds.
float ClampValue(float value, float min, float max) {
    // NaN fails both comparisons and comes back unchanged. With crossed bounds the lower test
    // wins: for min 10 and max 0, 5 gives 10 and 20 gives 0.
    if (value < min) {
        return min;
    }
    return value > max ? max : value;
}

engine::Vector3 Mean(const engine::Vector3& sum, int count) {
    // Without the test, an empty set would divide zero by zero and return NaN components.
    return count == 0 ? engine::Vectors::Zero : sum / static_cast<float>(count);
}

engine::Vector3 Horizontal(engine::Vector3 point) {
    point.y = 0.0f;
    return point;
}

} // namespace

float Clamp(float value, const RangedFloat& range) {
    return ClampValue(value, range.GetMin(), range.GetMax());
}

float ClampAngle(float angle, float min, float max) {
    // Whole turns at once, as many as one turn at a time would take.
    double turned = angle;
    // An infinite angle has no number of turns to remove, and the subtraction below would make it
    // NaN; clamping it directly yields a bound.
    if (!std::isfinite(turned)) {
        return ClampValue(angle, min, max);
    }
    if (turned > 360.0) {
        // Rounding up removes just enough turns to reach 360 or less: 725 loses ceil(365 / 360) =
        // 2 turns and becomes 5, while 720 loses one and stays at 360.
        turned -= 360.0 * std::ceil((turned - 360.0) / 360.0);
    } else if (turned < -360.0) {
        turned += 360.0 * std::ceil((-360.0 - turned) / 360.0);
    }
    return ClampValue(static_cast<float>(turned), min, max);
}

engine::Quaternion ClampRotation(engine::Quaternion rotation, float min, float max) {
    rotation.x /= rotation.w;
    rotation.y /= rotation.w;
    rotation.z /= rotation.w;
    rotation.w = 1.0f;
    // For a turn about x alone, x / w is the tangent of half the angle, so the arctangent doubled
    // recovers it. An x of 1 is 90 degrees; clamped to 60 it becomes tan(30), about 0.577.
    float angleX = 2.0f * engine::kRad2Deg * std::atan(rotation.x);
    angleX = ClampValue(angleX, min, max);
    rotation.x = std::tan(0.5f * engine::kDeg2Rad * angleX);
    // With w left at 1, the length is 1 only if x, y and z are all zero, so the result is
    // generally not a unit quaternion.
    return rotation;
}

engine::Vector3 NormalizeAngle(engine::Vector3 eulerAngle) {
    for (int axis = 0; axis < 3; ++axis) {
        float& angle = eulerAngle[axis];
        // At most one turn is taken off, which is enough for inputs within [-540, 540]: 270
        // becomes -90, but 900 only drops to 540. Exactly 180 and -180 stay as they are.
        if (angle > 180.0f) {
            angle -= 360.0f;
        } else if (angle < -180.0f) {
            angle += 360.0f;
        }
    }
    return eulerAngle;
}

bool InRange(float value, float min, float max) {
    return min <= value && value <= max;
}

bool InRange(int value, int min, int max) {
    return min <= value && value <= max;
}

bool Approximately(float a, float b, float tolerance) {
    // The comparison is strict, so a tolerance of 0 gives false even for equal values.
    return std::abs(a - b) < tolerance;
}

float Loop(float value, float min, float max) {
    return value >= max ? min : value;
}

int Loop(int value, int min, int max) {
    // The upper bound is exclusive, which suits cycling an index: Loop(3, 0, 3) is 0. Overshoot is
    // not carried over, so 5 also gives 0, and a value below min passes through.
    return value >= max ? min : value;
}

float Difference(float a, float b) {
    return b - a;
}

float AllocatePart(float value, float part) {
    // Scaling, rounding and scaling back does the snapping: 0.3 with part 4 becomes 1.2, rounds to
    // 1 and returns 0.25.
    return static_cast<float>(engine::RoundHalfToEven(value * part)) / part;
}

int GetPersent(int value, int maxValue) {
    if (maxValue == 0) {
        return 0;
    }
    // Widening before the multiplication matters, since a value such as 30000000 times 100 no
    // longer fits a 32-bit int.
    return static_cast<int>(engine::RoundRationalHalfToEven(static_cast<long long>(value) * 100, maxValue));
}

float GetPersent(float value, float maxValue) {
    return 100.0f / maxValue * value;
}

bool IsDivisble(int x, int n) {
    if (n == 0) {
        return false;
    }
    // -1 would overflow INT_MIN % -1.
    return n == -1 || x % n == 0;
}

int GetSettedBitCount(std::int64_t value) {
    // std::popcount accepts only unsigned types; the cast keeps the bit pattern, so -1 counts as
    // 64.
    return std::popcount(static_cast<std::uint64_t>(value));
}

void SetActiveChildren(engine::SceneObject& object, bool value) {
    // Copy: activation hooks may reparent.
    const std::vector<engine::Transform*> children = object.GetTransform().Children();
    for (engine::Transform* child : children) {
        child->GetSceneObject().SetActive(value);
    }
}

engine::Vector3 CenterOfVectors(std::span<const engine::Vector3> points) {
    engine::Vector3 sum{0.0f};
    for (const engine::Vector3& point : points) {
        sum += point;
    }
    return Mean(sum, static_cast<int>(points.size()));
}

engine::Vector3 CenterOfVectors(std::span<engine::Transform* const> transforms) {
    engine::Vector3 sum{0.0f};
    const int count = ForEachPosition(transforms, [&](const engine::Vector3& position) { sum += position; });
    return Mean(sum, count);
}

engine::Vector3 HorizontalCenterOfVectors(std::span<const engine::Vector3> points) {
    // Dropping y after averaging gives the same x and z as flattening each point first.
    return Horizontal(CenterOfVectors(points));
}

engine::Vector3 HorizontalCenterOfVectors(std::span<engine::Transform* const> transforms) {
    return Horizontal(CenterOfVectors(transforms));
}

engine::Vector3 GetNearestVector(const engine::Vector3& center, std::span<const engine::Vector3> points) {
    engine::Vector3 nearest{0.0f};
    float nearestDistance = 0.0f;
    bool found = false;
    for (const engine::Vector3& point : points) {
        const float distance = glm::distance(center, point);
        // The flag admits the first point whatever its distance; otherwise the starting distance
        // of 0 could never be beaten.
        if (!found || distance < nearestDistance) {
            nearest = point;
            nearestDistance = distance;
            found = true;
        }
    }
    return nearest;
}

engine::Transform* GetNearestTransform(const engine::Vector3& center,
                                       std::span<engine::Transform* const> transforms) {
    engine::Transform* nearest = nullptr;
    float nearestDistance = 0.0f;
    for (engine::Transform* transform : transforms) {
        if (transform == nullptr) {
            continue;
        }
        const float distance = glm::distance(center, transform->GetPosition());
        // Here the null result doubles as the "nothing found yet" flag, which works because null
        // entries were skipped above.
        if (nearest == nullptr || distance < nearestDistance) {
            nearest = transform;
            nearestDistance = distance;
        }
    }
    return nearest;
}

engine::Vector3 RandomPositionInCircle(const engine::Vector3& center, float radius) {
    const engine::Vector2 inside = engine::Random::InsideUnitCircle();
    // The disc's second coordinate goes to z, so the height of the centre is kept.
    return center + engine::Vector3(inside.x * radius, 0.0f, inside.y * radius);
}

engine::Vector3 RandomPositionInRectangle(const engine::Vector3& center, float length, float weight) {
    // Half the size lies on each side: centre x 10 with weight 4 draws from 8 to 12.
    const float x = engine::Random::Range(center.x - weight / 2.0f, center.x + weight / 2.0f);
    const float z = engine::Random::Range(center.z - length / 2.0f, center.z + length / 2.0f);
    return {x, center.y, z};
}

engine::Vector3 GetRandomDestination(const engine::Vector3& center, float maxDistance) {
    const engine::Vector3 wanted = center + engine::Random::InsideUnitSphere() * maxDistance;
    engine::NavMeshHit hit;
    if (!engine::NavMesh::SamplePosition(wanted, hit, maxDistance, engine::kAllNavAreas)) {
        // The centre is returned without being tested against the mesh itself.
        return center;
    }
    return hit.position;
}

ClipPlanePoints NearClipPlanePoints(const engine::Camera& camera, const engine::Vector3& pos,
                                    float clipPlaneMargin) {
    const engine::Transform& view = camera.GetTransform();
    const float f = std::tan(camera.fieldOfView * 0.5f * engine::kDeg2Rad);
    const float n = camera.nearClipPlane;
    // Half the plane's height at the near distance, enlarged by the margin; the width follows from
    // it, while the depth stays at n. A 90 degree view with near 0.3, margin 0.1 and aspect 2
    // gives h = 0.33 and w = 0.66.
    const float h = n * f * (1.0f + clipPlaneMargin);
    const float w = h * camera.GetAspect();
    const engine::Vector3 right = view.Right();
    const engine::Vector3 up = view.Up();
    const engine::Vector3 forward = view.Forward();
    ClipPlanePoints points;
    points.UpperLeft = pos - right * w + up * h + forward * n;
    points.UpperRight = pos + right * w + up * h + forward * n;
    points.LowerLeft = pos - right * w - up * h + forward * n;
    points.LowerRight = pos + right * w - up * h + forward * n;
    return points;
}

bool CullingRayCast(const engine::Vector3& from, const ClipPlanePoints& to, engine::RaycastHit& hit,
                    float distance, engine::LayerMask cullingLayer, const engine::Color& /*color*/) {
    for (const engine::Vector3& corner : {to.LowerLeft, to.LowerRight, to.UpperLeft, to.UpperRight}) {
        if (engine::Physics::Raycast(from, corner - from, hit, distance, cullingLayer,
                                     engine::QueryTriggerInteraction::Ignore)) {
            // The first blocked corner ends the search, so the hit belongs to that corner and need
            // not be the closest obstacle of the four.
            return true;
        }
    }
    return false;
}

} // namespace VeltraFPSRuntime::AMath
