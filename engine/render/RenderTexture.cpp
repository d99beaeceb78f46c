/*
 * Creates and resizes render targets, filling their CPU-side pixels with transparent black.
 */
#include "engine/render/RenderTexture.h"

#include "engine/render/detail/RuntimeAssets.h"

#include <algorithm>

namespace engine {

// Sides are raised to at least one pixel, so a request for 0 x -5 gives 1 x 1; SetSize does the
// same.
RenderTexture::RenderTexture(int textureWidth, int textureHeight)
    : Texture(std::max(1, textureWidth), std::max(1, textureHeight), Color{0.0f, 0.0f, 0.0f, 0.0f}) {
    linearFiltering = true;
}

RenderTexture* RenderTexture::Create(int textureWidth, int textureHeight) {
    return detail::AddRuntimeAsset(std::make_unique<RenderTexture>(textureWidth, textureHeight));
}

void RenderTexture::SetSize(int textureWidth, int textureHeight) {
    Resize(std::max(1, textureWidth), std::max(1, textureHeight), Color{0.0f, 0.0f, 0.0f, 0.0f});
}

} // namespace engine
