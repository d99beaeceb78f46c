#pragma once

#include "engine/core/Math.h"

#include <btBulletCollisionCommon.h>

#include <memory>
#include <vector>

namespace engine::bullet {

/// What a collider builds for the world: the Bullet shape, the data it reads from, and its pose in the
/// collider's transform frame (translation already scaled). An empty build means "no shape" (an empty mesh).
struct ShapeBuild {
    /// Input: the absolute world scale of the collider's transform.
    Vector3 scale{1.0f};

    std::unique_ptr<btCollisionShape> shape;
    btTransform offset = btTransform::getIdentity();
    /// Triangle meshes and height fields: static-only shapes that never join a dynamic body.
    bool concave = false;
    /// Rough volume in m³, weighting the shape in a body's centre of mass.
    float volume = 0.0f;

    // Storage the shape points into.
    std::vector<btScalar> vertexData;
    std::vector<int> indexData;
    std::vector<float> heightData;
    std::unique_ptr<btTriangleIndexVertexArray> triangles;
};

void BuildBox(ShapeBuild& build, const Vector3& center, const Vector3& size);
void BuildSphere(ShapeBuild& build, const Vector3& center, float radius);
/// `axis` 0 = x, 1 = y, 2 = z; `height` end to end.
void BuildCapsule(ShapeBuild& build, const Vector3& center, float radius, float height, int axis);
void BuildConvexHull(ShapeBuild& build, const std::vector<Vector3>& points);
void BuildTriangleMesh(ShapeBuild& build, const std::vector<Vector3>& vertices,
                       const std::vector<std::uint32_t>& indices);
void BuildHeightField(ShapeBuild& build, int resolutionX, int resolutionZ, const std::vector<float>& heights,
                      const Vector3& size);

} // namespace engine::bullet
