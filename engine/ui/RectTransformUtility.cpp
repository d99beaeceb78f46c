/*
 * Finds where a screen point meets a rectangle's plane by intersecting a ray with it. The
 * world-space query feeds the local-space one, which feeds the containment test, so a missed plane
 * travels up through them as false. World-to-screen conversion is separate and uses no rectangle.
 */
#include "engine/ui/RectTransformUtility.h"

#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"

#include <cmath>

namespace engine::RectTransformUtility {

bool ScreenPointToWorldPointInRectangle(const RectTransform& rect, Vector2 screenPoint, const Camera* camera,
                                        Vector3& worldPoint) {
    // Refreshes the transform from the anchors first, since the rotation and position read below
    // could otherwise lag behind a changed layout.
    rect.ApplyToTransform();
    const Transform& transform = rect.GetTransform();
    const Vector3 normal = transform.GetRotation() * Vectors::Forward;
    Ray ray{Vector3{screenPoint.x, screenPoint.y, 0.0f}, Vectors::Forward};
    if (camera != nullptr) {
        ray = camera->ScreenPointToRay(Vector3{screenPoint.x, screenPoint.y, 0.0f});
    }
    const float facing = glm::dot(ray.direction, normal);
    if (std::abs(facing) < 1e-6f) {
        return false;
    }
    // Solves the plane equation for the distance along the ray. Without a camera, an unrotated
    // rectangle and point (300, 200) give a facing of 1 and a distance that changes only z, so x
    // and y stay 300 and 200.
    const float distance = glm::dot(transform.GetPosition() - ray.origin, normal) / facing;
    // Overlay rectangles are flat on the screen: any depth along the view axis is fine.
    if (camera != nullptr && distance < 0.0f) {
        return false;
    }
    worldPoint = ray.GetPoint(distance);
    return true;
}

bool ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vector2 screenPoint, const Camera* camera,
                                        Vector2& localPoint) {
    Vector3 world{0.0f};
    if (!ScreenPointToWorldPointInRectangle(rect, screenPoint, camera, world)) {
        return false;
    }
    const Vector3 local = rect.GetTransform().InverseTransformPoint(world);
    localPoint = Vector2{local.x, local.y};
    return true;
}

bool RectangleContainsScreenPoint(const RectTransform& rect, Vector2 screenPoint, const Camera* camera) {
    Vector2 local{0.0f, 0.0f};
    if (!ScreenPointToLocalPointInRectangle(rect, screenPoint, camera, local)) {
        return false;
    }
    // The local point and the rectangle both have the pivot as origin, so they compare directly.
    return rect.GetRect().Contains(local);
}

Vector2 WorldToScreenPoint(const Camera* camera, const Vector3& worldPoint) {
    if (camera != nullptr) {
        const Vector3 screen = camera->WorldToScreenPoint(worldPoint);
        return Vector2{screen.x, screen.y};
    }
    return Vector2{worldPoint.x, worldPoint.y};
}

} // namespace engine::RectTransformUtility
