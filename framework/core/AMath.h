#pragma once

#include "engine/core/Layers.h"
#include "engine/core/Math.h"
#include "framework/core/ClipPlanePoints.h"
#include "framework/core/RangedFloat.h"

#include <cstdint>
#include <span>

namespace engine {
class Camera;
struct RaycastHit;
class SceneObject;
class Transform;
} // namespace engine

/// Numeric and geometric helpers of the framework. Angles in degrees.
namespace VeltraFPSRuntime::AMath {

/// `value` clamped to [range.min, range.max]; the range's limits play no part.
float Clamp(float value, const RangedFloat& range);

/// Brings `angle` into [-360, 360] by whole turns, then clamps it to [min, max]: 725 in [-90, 90] is 5.
float ClampAngle(float angle, float min, float max);

/// Clamps the rotation about x of `rotation` (w scaled to 1) to [min, max] degrees.
engine::Quaternion ClampRotation(engine::Quaternion rotation, float min, float max);

/// Each component above 180 loses a turn, each below -180 gains one.
engine::Vector3 NormalizeAngle(engine::Vector3 eulerAngle);

/// min <= value <= max.
bool InRange(float value, float min, float max);
bool InRange(int value, int min, int max);

/// |a - b| < tolerance.
bool Approximately(float a, float b, float tolerance);

/// `min` once `value` reaches `max`, else `value`.
float Loop(float value, float min, float max);
int Loop(int value, int min, int max);

/// b - a.
float Difference(float a, float b);

/// `value` snapped to a multiple of 1/part; halves go to the even multiple (AllocatePart(0.25, 2) = 0).
float AllocatePart(float value, float part);

/// value / maxValue in percent, rounded exactly with halves to even (1 of 8 is 12); 0 when maxValue is 0.
int GetPersent(int value, int maxValue);
/// 100 / maxValue * value.
float GetPersent(float value, float maxValue);

/// x mod n is 0; false when n is 0.
bool IsDivisble(int x, int n);

/// The number of set bits.
int GetSettedBitCount(std::int64_t value);

/// Sets the own active flag of each direct child of `object`.
void SetActiveChildren(engine::SceneObject& object, bool value);

/// The mean point; zero for none. Null transforms are skipped.
engine::Vector3 CenterOfVectors(std::span<const engine::Vector3> points);
engine::Vector3 CenterOfVectors(std::span<engine::Transform* const> transforms);
/// The mean of x and z with y = 0; zero for none. Null transforms are skipped.
engine::Vector3 HorizontalCenterOfVectors(std::span<const engine::Vector3> points);
engine::Vector3 HorizontalCenterOfVectors(std::span<engine::Transform* const> transforms);

/// The point nearest to `center`, the earlier one on ties; zero for none.
engine::Vector3 GetNearestVector(const engine::Vector3& center, std::span<const engine::Vector3> points);
/// The transform nearest to `center`, the earlier one on ties; null for none. Null entries are skipped.
engine::Transform* GetNearestTransform(const engine::Vector3& center,
                                       std::span<engine::Transform* const> transforms);

/// A uniform random point of the disc of `radius` around `center` in the horizontal plane, at its height.
engine::Vector3 RandomPositionInCircle(const engine::Vector3& center, float radius);
/// A uniform random point of the rectangle `weight` wide (x) and `length` long (z) around `center`.
engine::Vector3 RandomPositionInRectangle(const engine::Vector3& center, float length, float weight);

/// The navigation-mesh point nearest to a uniform random point of the sphere of `maxDistance` around
/// `center`, searched within `maxDistance`; `center` itself when no mesh point lies that near.
engine::Vector3 GetRandomDestination(const engine::Vector3& center, float maxDistance);

/// The corners of `camera`'s near clip plane as seen from `pos`, widened by `clipPlaneMargin`.
ClipPlanePoints NearClipPlanePoints(const engine::Camera& camera, const engine::Vector3& pos,
                                    float clipPlaneMargin);
/// Casts from `from` towards the lower-left, lower-right, upper-left and upper-right corners of `to`, in
/// that order (length `distance`, ignoring triggers); true with the first hit. `color` is unused.
bool CullingRayCast(const engine::Vector3& from, const ClipPlanePoints& to, engine::RaycastHit& hit,
                    float distance, engine::LayerMask cullingLayer, const engine::Color& color);

} // namespace VeltraFPSRuntime::AMath
