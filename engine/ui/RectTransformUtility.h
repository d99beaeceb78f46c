#pragma once

#include "engine/core/Math.h"

namespace engine {

class Camera;
class RectTransform;

/// Conversions between screen points (pixels, origin bottom left) and interface rectangles. `camera` is
/// the canvas's event camera: null for overlay canvases, whose world units are screen pixels, so a
/// screen point maps straight along the view axis onto the rectangle. With a camera, the point's ray
/// through that camera is used (rectangles placed in the 3D world).
namespace RectTransformUtility {
/// Where the screen point meets the rectangle's plane, in world units. False when the plane is edge-on
/// or behind the camera.
bool ScreenPointToWorldPointInRectangle(const RectTransform& rect, Vector2 screenPoint, const Camera* camera,
                                        Vector3& worldPoint);
/// The screen point in the rectangle's local space (pivot at the origin, canvas units). False as above;
/// `localPoint` is then left unchanged.
bool ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vector2 screenPoint, const Camera* camera,
                                        Vector2& localPoint);
/// Whether the screen point falls inside the rectangle (edges included).
bool RectangleContainsScreenPoint(const RectTransform& rect, Vector2 screenPoint,
                                  const Camera* camera = nullptr);
/// The screen pixel of a world point: the point itself for overlay canvases (null camera), else its
/// projection through the camera.
Vector2 WorldToScreenPoint(const Camera* camera, const Vector3& worldPoint);
} // namespace RectTransformUtility

} // namespace engine
