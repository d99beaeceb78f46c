/*
 * Cuts a rectangle, or a radial slice of it, into textured quads. Shapes are worked out in
 * unit-square coordinates, and MakeQuad maps each unit point through the frame to both a position
 * and a texture coordinate, so cutting the shape cuts the image by the same amount. AppendSector
 * splits its sweep at the square's corners and casts a ray for each cut. Results are added to
 * `out`, which is not cleared first.
 */
#include "engine/ui/detail/ImageGeometry.h"

#include <algorithm>

#include <cmath>
#include <limits>

namespace engine::detail {
namespace {

constexpr float kParallel = 1e-6f;

/// Where a ray from `origin` (inside or on the unit square) leaves the square.
Vector2 ExitPoint(Vector2 origin, Vector2 direction) {
    float distance = std::numeric_limits<float>::max();
    for (int axis = 0; axis < 2; ++axis) {
        if (std::abs(direction[axis]) < kParallel) {
            continue;
        }
        // A positive component can only leave through the edge at 1, a negative one through the
        // edge at 0, and the nearer exit wins. From (0.5, 0.5) along (0.6, 0.8) the distances are
        // 0.833 and 0.625, so the ray leaves at (0.875, 1).
        const float bound = direction[axis] > 0.0f ? 1.0f : 0.0f;
        distance = std::min(distance, (bound - origin[axis]) / direction[axis]);
    }
    return origin + direction * std::max(0.0f, distance);
}

Vector2 Direction(float degrees) {
    return Vector2{std::cos(degrees * kDeg2Rad), std::sin(degrees * kDeg2Rad)};
}

Quad2D MakeQuad(const QuadFrame& frame, const Vector2 (&unit)[4]) {
    Quad2D quad;
    for (int corner = 0; corner < 4; ++corner) {
        quad.corners[corner] = frame.LocalAt(unit[corner]);
        quad.uv[corner] = frame.UvAt(unit[corner]);
    }
    quad.color = frame.color;
    quad.texture = frame.texture;
    return quad;
}

} // namespace

void AppendUnitRect(const QuadFrame& frame, Vector2 unitMin, Vector2 unitMax, std::vector<Quad2D>& out) {
    const Vector2 unit[4] = {unitMin, {unitMin.x, unitMax.y}, unitMax, {unitMax.x, unitMin.y}};
    out.push_back(MakeQuad(frame, unit));
}

void AppendSector(const QuadFrame& frame, Vector2 centre, float startDegrees, float sweepDegrees,
                  std::vector<Quad2D>& out) {
    const float sweep = std::abs(sweepDegrees);
    if (sweep <= 0.0f) {
        return;
    }
    const float sign = sweepDegrees < 0.0f ? -1.0f : 1.0f;
    // Between two successive corner directions the sector meets one edge, so each piece is a triangle.
    std::vector<float> cuts{0.0f, std::min(sweep, 360.0f)};
    const Vector2 corners[4] = {{0.0f, 0.0f}, {0.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, 0.0f}};
    for (const Vector2& corner : corners) {
        const Vector2 towards = corner - centre;
        // A centre lying on this corner has no direction to it, and atan2(0, 0) would add a
        // meaningless cut.
        if (glm::length(towards) < kParallel) {
            continue;
        }
        const float angle = std::atan2(towards.y, towards.x) * kRad2Deg;
        // Angle from the start, measured in the sweep's own direction; 720 keeps the fmod argument
        // positive. With start 90 and sweep -90 around the middle, the corner at 45 degrees gives
        // (45 - 90) * -1 + 720 = 765, hence 45, inside the sweep.
        const float relative = std::fmod((angle - startDegrees) * sign + 720.0f, 360.0f);
        // Entry 1 is still the end of the sweep here, because the list is sorted only after the
        // loop.
        if (relative > 0.0f && relative < cuts[1]) {
            cuts.push_back(relative);
        }
    }
    std::sort(cuts.begin(), cuts.end());
    for (std::size_t index = 0; index + 1 < cuts.size(); ++index) {
        // A corner almost in line with the start or the end would otherwise add a sliver triangle.
        if (cuts[index + 1] - cuts[index] < 1e-4f) {
            continue;
        }
        const Vector2 first = ExitPoint(centre, Direction(startDegrees + sign * cuts[index]));
        const Vector2 second = ExitPoint(centre, Direction(startDegrees + sign * cuts[index + 1]));
        const Vector2 unit[4] = {centre, first, second, second};
        out.push_back(MakeQuad(frame, unit));
    }
}

} // namespace engine::detail
