#pragma once

#include "engine/render/Renderer.h"

#include <vector>

namespace engine {

/// A polyline drawn as a flat ribbon turned towards the camera, its width and colour running from
/// start to end. The first material draws it; without one it is drawn in its colours, alpha blended.
class LineRenderer final : public Renderer {
public:
    std::vector<Vector3> positions;
    /// Positions are world points; otherwise they are local to the transform.
    bool useWorldSpace = true;
    /// Joins the last position back to the first.
    bool loop = false;
    float startWidth = 0.1f;
    float endWidth = 0.1f;
    Color startColor;
    Color endColor;

    /// The positions in world space.
    std::vector<Vector3> GetWorldPositions() const;

    Bounds GetBounds() const override;

    static void Register();
};

} // namespace engine
