#pragma once

#include "engine/render/Texture.h"

namespace engine {

/// A texture cameras render into (Camera::targetTexture) and materials sample like any other. Its
/// pixels live on the graphics card; the CPU-side pixels hold what Render::ReadPixels last copied back.
/// Headless runs keep only the size.
class RenderTexture final : public Texture {
public:
    /// A colour target with a depth and stencil buffer.
    RenderTexture(int textureWidth, int textureHeight);

    /// A render texture kept by the resource cache until destroyed (Destroy(texture)).
    static RenderTexture* Create(int textureWidth, int textureHeight);

    /// Changes the size; the content is lost.
    void SetSize(int textureWidth, int textureHeight);
};

} // namespace engine
