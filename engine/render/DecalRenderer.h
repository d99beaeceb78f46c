#pragma once

#include "engine/render/Renderer.h"

namespace engine {

/// A textured quad laid on a surface: it lies in its transform's local x-y plane, centred, and faces
/// along the local +z axis (turn the transform to look along the surface normal). It is drawn just
/// above the surface so it does not flicker against it, and fades out at the end of its lifetime.
/// The first material gives the texture; without one it draws `color` alone. The age restarts each
/// time the component is enabled (a pooled decal taken again).
class DecalRenderer final : public Renderer {
public:
    /// Width (local x) and height (local y) in metres, times the transform's scale.
    Vector2 size{0.5f, 0.5f};
    /// Multiplies the material's colour.
    Color color;
    /// Seconds until it has faded out; 0 keeps it for good.
    float lifetime = 0.0f;
    /// Seconds of fading at the end of the lifetime.
    float fadeDuration = 1.0f;
    /// Destroys the scene object once faded out.
    bool destroyOnExpire = false;

    float GetAge() const { return age; }

    /// 1 until the fade starts, then down to 0 when the lifetime ends.
    float GetOpacity() const;

    Bounds GetBounds() const override;

    static void Register();

protected:
    void OnEnable() override;
    void OnUpdate() override;

private:
    float age = 0.0f;
};

} // namespace engine
