/*
 * Converts points between world, viewport and screen space, builds the view and projection
 * matrices, and lists cameras in draw order. Screen conversions go through viewport space and
 * depend on GetPixelRect, while world conversions use the two matrices. The z of a point is
 * carried through as distance along the camera's forward axis, not as a depth buffer value, which
 * lets a converted point be converted back. Nothing is cached, so a changed field or transform
 * takes effect on the next call.
 */
#include "engine/render/Camera.h"

#include "engine/core/Find.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/data/Reflection.h"
#include "engine/render/RenderTexture.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

namespace engine {

Vector2 Camera::GetTargetSize() const {
    if (const RenderTexture* target = targetTexture.Get()) {
        return Vector2(static_cast<float>(target->Width()), static_cast<float>(target->Height()));
    }
    return Vector2(static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height()));
}

Vector4 Camera::GetPixelRect() const {
    const Vector2 size = GetTargetSize();
    // The edges are clamped, not the width and height, so a rectangle reaching past the target is
    // cut off. On a target 800 pixels wide, x 0.5 with width 1 gives a left edge of 400 and a
    // width of 400.
    const float x0 = std::clamp(rect.x, 0.0f, 1.0f);
    const float y0 = std::clamp(rect.y, 0.0f, 1.0f);
    const float x1 = std::clamp(rect.x + rect.z, 0.0f, 1.0f);
    const float y1 = std::clamp(rect.y + rect.w, 0.0f, 1.0f);
    return Vector4(x0 * size.x, y0 * size.y, (x1 - x0) * size.x, (y1 - y0) * size.y);
}

float Camera::GetAspect() const {
    if (aspect > 0.0f) {
        return aspect;
    }
    const Vector4 pixels = GetPixelRect();
    // An empty rectangle yields 1, avoiding a division by zero.
    return pixels.w > 0.0f ? pixels.z / pixels.w : 1.0f;
}

Matrix4 Camera::GetWorldToCameraMatrix() const {
    const Transform& transform = GetTransform();
    // Only position and rotation are used, so a scaled transform does not distort the view.
    const Matrix4 cameraToWorld =
        glm::translate(Matrix4(1.0f), transform.GetPosition()) * glm::mat4_cast(transform.GetRotation());
    // The world's forward is +z; view space looks down -z.
    return glm::scale(Matrix4(1.0f), Vector3(1.0f, 1.0f, -1.0f)) * glm::inverse(cameraToWorld);
}

Matrix4 Camera::GetProjectionMatrix() const {
    // Keeps near above zero and far beyond it, since equal planes or a zero near plane would break
    // the projection's divisions.
    const float near = std::max(nearClipPlane, 1e-4f);
    const float far = std::max(farClipPlane, near + 1e-3f);
    const float ratio = GetAspect();
    if (orthographic) {
        // The size is half the height: size 5 with ratio 2 shows an area 20 wide and 10 high.
        return glm::ortho(-orthographicSize * ratio, orthographicSize * ratio, -orthographicSize,
                          orthographicSize, near, far);
    }
    const float fov = std::clamp(fieldOfView, 1e-2f, 179.0f);
    return glm::perspective(fov * kDeg2Rad, ratio, near, far);
}

Vector3 Camera::WorldToViewportPoint(const Vector3& worldPoint) const {
    const Vector4 view = GetWorldToCameraMatrix() * Vector4(worldPoint, 1.0f);
    const Vector4 clip = GetProjectionMatrix() * view;
    // A point in the plane of the eye has a perspective w of zero, so a tiny value replaces it to
    // keep the division finite.
    const float w = std::abs(clip.w) > 1e-12f ? clip.w : 1e-12f;
    // Maps -1..1 to 0..1, so the centre becomes 0.5. A negative z means the point is behind the
    // camera, where x and y alone can still look as if it were in view.
    return Vector3((clip.x / w + 1.0f) * 0.5f, (clip.y / w + 1.0f) * 0.5f, -view.z);
}

Vector3 Camera::ViewportToScreenPoint(const Vector3& viewportPoint) const {
    const Vector4 pixels = GetPixelRect();
    return Vector3(pixels.x + viewportPoint.x * pixels.z, pixels.y + viewportPoint.y * pixels.w,
                   viewportPoint.z);
}

Vector3 Camera::ScreenToViewportPoint(const Vector3& screenPoint) const {
    const Vector4 pixels = GetPixelRect();
    // An empty rectangle divides by 1 instead of zero.
    const float width = pixels.z > 0.0f ? pixels.z : 1.0f;
    const float height = pixels.w > 0.0f ? pixels.w : 1.0f;
    return Vector3((screenPoint.x - pixels.x) / width, (screenPoint.y - pixels.y) / height, screenPoint.z);
}

Vector3 Camera::WorldToScreenPoint(const Vector3& worldPoint) const {
    return ViewportToScreenPoint(WorldToViewportPoint(worldPoint));
}

Vector3 Camera::ViewportToWorldPoint(const Vector3& viewportPoint) const {
    // The point on the near plane under the viewport point, in view space.
    const Matrix4 inverseProjection = glm::inverse(GetProjectionMatrix());
    Vector4 onNear = inverseProjection *
                     Vector4(viewportPoint.x * 2.0f - 1.0f, viewportPoint.y * 2.0f - 1.0f, -1.0f, 1.0f);
    // The inverse projection gives homogeneous coordinates, so dividing by w is needed to get a
    // real position.
    onNear /= onNear.w;
    Vector3 view;
    if (orthographic) {
        // Orthographic lines of sight are parallel, so x and y stay the same at every depth.
        view = Vector3(onNear.x, onNear.y, -viewportPoint.z);
    } else {
        // Along the line of sight from the eye to the requested depth.
        view = Vector3(onNear) * (viewportPoint.z / -onNear.z);
    }
    return Vector3(glm::inverse(GetWorldToCameraMatrix()) * Vector4(view, 1.0f));
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& screenPoint) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(screenPoint));
}

Ray Camera::ViewportPointToRay(const Vector3& viewportPoint) const {
    // Repeats the lower limit from GetProjectionMatrix, so the ray starts on the near plane in use
    // and, in perspective, not at the eye, where the direction would have no length.
    const float near = std::max(nearClipPlane, 1e-4f);
    const Vector3 origin = ViewportToWorldPoint(Vector3(viewportPoint.x, viewportPoint.y, near));
    // Perspective rays spread out from the eye, while orthographic ones all run along forward.
    const Vector3 direction = orthographic ? GetTransform().Forward() : origin - GetTransform().GetPosition();
    return Ray{origin, glm::normalize(direction)};
}

Ray Camera::ScreenPointToRay(const Vector3& screenPoint) const {
    return ViewportPointToRay(ScreenToViewportPoint(screenPoint));
}

Camera* Camera::Main() {
    for (SceneObject* object : FindObjectsWithTag("MainCamera")) {
        for (Camera* camera : object->GetComponents<Camera>()) {
            if (camera->IsEnabled()) {
                return camera;
            }
        }
    }
    return nullptr;
}

std::vector<Camera*> Camera::AllCameras() {
    std::vector<Camera*> cameras;
    for (Camera* camera : FindObjectsOfType<Camera>()) {
        if (camera->IsEnabled()) {
            cameras.push_back(camera);
        }
    }
    // A camera drawing to a texture precedes one drawing to the screen even with depth 5 against
    // -1. Depth decides only within each group, and the stable sort keeps ties in the order found.
    std::stable_sort(cameras.begin(), cameras.end(), [](const Camera* a, const Camera* b) {
        const bool aTexture = static_cast<bool>(a->targetTexture);
        const bool bTexture = static_cast<bool>(b->targetTexture);
        if (aTexture != bTexture) {
            return aTexture;
        }
        return a->depth < b->depth;
    });
    return cameras;
}

// Makes the camera's settings known to the reflection system by name; a field added to the class
// has to be listed here as well to be included.
void Camera::Register() {
    EnumBuilder<CameraClearFlags>("CameraClearFlags")
        .Value("SolidColor", CameraClearFlags::SolidColor)
        .Value("Depth", CameraClearFlags::Depth)
        .Value("Nothing", CameraClearFlags::Nothing);
    TypeBuilder<Camera>("Camera")
        .Base<Component>()
        .Field("fieldOfView", &Camera::fieldOfView)
        .Field("nearClipPlane", &Camera::nearClipPlane)
        .Field("farClipPlane", &Camera::farClipPlane)
        .Field("aspect", &Camera::aspect)
        .Field("orthographic", &Camera::orthographic)
        .Field("orthographicSize", &Camera::orthographicSize)
        .Field("depth", &Camera::depth)
        .Field("cullingMask", &Camera::cullingMask)
        .Field("clearFlags", &Camera::clearFlags)
        .Field("backgroundColor", &Camera::backgroundColor)
        .Field("targetTexture", &Camera::targetTexture)
        .Field("rect", &Camera::rect);
}

} // namespace engine
