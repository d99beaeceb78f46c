#pragma once

#include "engine/core/Math.h"

#include <vector>

namespace engine {

class Texture;

/// A textured, tinted quad in screen pixels (origin bottom left, y up), drawn alpha-blended over
/// the 3D view in list order. Null texture = solid colour.
struct Quad2D {
    /// Corners in pixels: bottom left, top left, top right, bottom right (already rotated).
    Vector2 corners[4];
    /// Texture coordinates of the same corners.
    Vector2 uv[4] = {{0.0f, 0.0f}, {0.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, 0.0f}};
    const Texture* texture = nullptr;
    Color color;
    /// Scissor rectangle in pixels (x, y, width, height); width 0 = none.
    Vector4 clip{0.0f, 0.0f, 0.0f, 0.0f};
};

/// Everything drawn over the 3D view this frame: the interface first, then the immediate-mode GUI pass.
/// Producers append during the frame; the renderer draws and clears it in step 8.
namespace DrawList2D {
void Add(const Quad2D& quad);
const std::vector<Quad2D>& Quads();
void Clear();
} // namespace DrawList2D

} // namespace engine
