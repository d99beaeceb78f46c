#pragma once

#include "engine/core/Component.h"
#include "engine/core/Layers.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/render/Ray.h"

#include <vector>

namespace engine {

class RenderTexture;

/// What a camera does to its viewport before drawing.
enum class CameraClearFlags {
    SolidColor, ///< colour, depth and stencil cleared (colour to backgroundColor)
    Depth,      ///< depth and stencil only: draws over what earlier cameras drew
    Nothing,
};

/// A view into the scene from its transform, looking along the transform's forward (+z) axis with its
/// up (+y) axis up. Cameras draw in order of `depth` (those with a target texture first); each draws
/// the objects whose layer is in its culling mask.
/// Screen points are pixels of the target (the screen, or the target texture) from its bottom left;
/// viewport points are 0-1 over the camera's rectangle; in both, z is the distance in metres in front
/// of the camera along its forward axis.
class Camera final : public Component {
public:
    /// Vertical field of view in degrees (perspective).
    float fieldOfView = 60.0f;
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    /// Width over height; 0 follows the pixel rectangle.
    float aspect = 0.0f;
    bool orthographic = false;
    /// Half the view's height in metres (orthographic).
    float orthographicSize = 5.0f;
    float depth = 0.0f;
    LayerMask cullingMask = kAllLayers;
    CameraClearFlags clearFlags = CameraClearFlags::SolidColor;
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
    /// Renders into this texture instead of the screen when set.
    Ref<RenderTexture> targetTexture;
    /// Normalised viewport on the target: x, y, width, height.
    Vector4 rect{0.0f, 0.0f, 1.0f, 1.0f};

    /// The aspect in use: the one set, or the pixel rectangle's.
    float GetAspect() const;
    /// Pixels of the target: x, y, width, height.
    Vector4 GetPixelRect() const;
    /// Pixel size of the target (the screen or the target texture).
    Vector2 GetTargetSize() const;

    /// World to view space (looking down -z, as the projection expects).
    Matrix4 GetWorldToCameraMatrix() const;
    Matrix4 GetProjectionMatrix() const;

    Vector3 WorldToScreenPoint(const Vector3& worldPoint) const;
    Vector3 WorldToViewportPoint(const Vector3& worldPoint) const;
    Vector3 ViewportToWorldPoint(const Vector3& viewportPoint) const;
    Vector3 ScreenToWorldPoint(const Vector3& screenPoint) const;
    Vector3 ScreenToViewportPoint(const Vector3& screenPoint) const;
    Vector3 ViewportToScreenPoint(const Vector3& viewportPoint) const;
    /// The ray from the near plane through a screen point (its z is ignored).
    Ray ScreenPointToRay(const Vector3& screenPoint) const;
    Ray ViewportPointToRay(const Vector3& viewportPoint) const;

    /// The first enabled camera on an active object tagged "MainCamera", or null.
    static Camera* Main();
    /// Enabled cameras of active objects in draw order: target-texture cameras first, then by depth,
    /// then in scene order.
    static std::vector<Camera*> AllCameras();

    static void Register();
};

} // namespace engine
