#pragma once

#include "engine/render/DrawList2D.h"
#include "engine/ui/Rect.h"

#include <vector>

namespace engine::detail {

/// Maps the unit square onto a rectangle in local space and onto a rectangle of texture coordinates.
struct QuadFrame {
    Rect local;
    Rect uv;
    Color color;
    const Texture* texture = nullptr;

    Vector2 LocalAt(Vector2 unit) const { return local.Min() + unit * local.Size(); }

    Vector2 UvAt(Vector2 unit) const { return uv.Min() + unit * uv.Size(); }
};

/// The part of the frame between two unit-square corners, as one quad.
void AppendUnitRect(const QuadFrame& frame, Vector2 unitMin, Vector2 unitMax, std::vector<Quad2D>& out);

/// A radial fill of the frame: the sector around `centre` (unit square) that starts `startDegrees`
/// from the +x axis and sweeps `sweepDegrees` (negative is clockwise), clipped to the square, as
/// triangles (quads whose last two corners coincide).
void AppendSector(const QuadFrame& frame, Vector2 centre, float startDegrees, float sweepDegrees,
                  std::vector<Quad2D>& out);

} // namespace engine::detail
