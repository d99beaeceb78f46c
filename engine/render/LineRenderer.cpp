/*
 * Gives the line's points in world space and the box round them; the bounds are built from
 * GetWorldPositions, so both position modes share one path.
 */
#include "engine/render/LineRenderer.h"

#include "engine/core/Transform.h"
#include "engine/data/Reflection.h"

#include <algorithm>

namespace engine {

std::vector<Vector3> LineRenderer::GetWorldPositions() const {
    if (useWorldSpace) {
        return positions;
    }
    std::vector<Vector3> world;
    world.reserve(positions.size());
    for (const Vector3& point : positions) {
        world.push_back(GetTransform().TransformPoint(point));
    }
    return world;
}

Bounds LineRenderer::GetBounds() const {
    const std::vector<Vector3> world = GetWorldPositions();
    if (world.empty()) {
        // With no points there is no front() to start the box from, so the base class answers.
        return Renderer::GetBounds();
    }
    Vector3 low = world.front();
    Vector3 high = world.front();
    for (const Vector3& point : world) {
        low = glm::min(low, point);
        high = glm::max(high, point);
    }
    // The ribbon turns with the camera, so half of its wider end is added on every axis: widths
    // 0.1 and 0.4 give a pad of 0.2.
    const float pad = std::max(startWidth, endWidth) * 0.5f;
    return Bounds::FromMinMax(low - Vector3(pad), high + Vector3(pad));
}

void LineRenderer::Register() {
    TypeBuilder<LineRenderer>("LineRenderer")
        .Base<Renderer>()
        .Field("positions", &LineRenderer::positions)
        .Field("useWorldSpace", &LineRenderer::useWorldSpace)
        .Field("loop", &LineRenderer::loop)
        .Field("startWidth", &LineRenderer::startWidth)
        .Field("endWidth", &LineRenderer::endWidth)
        .Field("startColor", &LineRenderer::startColor)
        .Field("endColor", &LineRenderer::endColor);
}

} // namespace engine
