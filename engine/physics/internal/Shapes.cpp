/*
 * Turns collider dimensions into Bullet shapes. Each builder reads the scale already set in the
 * ShapeBuild and writes the shape, plus an offset where the shape is not already in the collider's
 * frame. Solid shapes also get a volume, while triangle meshes and height fields are marked
 * concave instead. Those two read vertex, index or height data stored in the same build, so that
 * storage must live as long as the shape.
 */
#include "engine/physics/internal/Shapes.h"

#include "engine/physics/internal/Convert.h"

#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>
#include <algorithm>

namespace engine::bullet {

namespace {

// Smallest size allowed, so zero-sized colliders still give a usable shape.
constexpr float kMinimumExtent = 0.0005f;
constexpr float kDefaultMargin = 0.04f;

Vector3 ScaledCenter(const ShapeBuild& build, const Vector3& center) {
    return center * build.scale;
}

} // namespace

void BuildBox(ShapeBuild& build, const Vector3& center, const Vector3& size) {
    // Half extents, as Bullet expects: size (1, 2, 0) at scale 1 becomes (0.5, 1, 0.0005).
    const Vector3 half = glm::max(glm::abs(size) * build.scale * 0.5f, Vector3(kMinimumExtent));
    auto box = std::make_unique<btBoxShape>(ToBt(half));
    // Bullet keeps the margin inside a box; small boxes need a smaller one to keep their size.
    box->setMargin(std::min(kDefaultMargin, 0.25f * std::min({half.x, half.y, half.z})));
    build.shape = std::move(box);
    build.offset.setOrigin(ToBt(ScaledCenter(build, center)));
    build.volume = 8.0f * half.x * half.y * half.z;
}

void BuildSphere(ShapeBuild& build, const Vector3& center, float radius) {
    // A sphere cannot stretch, so the largest axis wins: radius 0.5 at scale (1, 2, 1) gives 1.
    const float scale = std::max({build.scale.x, build.scale.y, build.scale.z});
    const float r = std::max(std::abs(radius) * scale, kMinimumExtent);
    build.shape = std::make_unique<btSphereShape>(r);
    build.offset.setOrigin(ToBt(ScaledCenter(build, center)));
    build.volume = 4.18879f * r * r * r;
}

void BuildCapsule(ShapeBuild& build, const Vector3& center, float radius, float height, int axis) {
    const int a = std::clamp(axis, 0, 2);
    const float lengthScale = build.scale[a];
    // The modulo picks the two axes across the capsule; for axis 1 they are 2 and 0.
    const float radiusScale = std::max(build.scale[(a + 1) % 3], build.scale[(a + 2) % 3]);
    const float r = std::max(std::abs(radius) * radiusScale, kMinimumExtent);
    // Bullet wants the length between the cap centres. Height 2 with radius 0.5 gives 1; a height
    // below the diameter gives 0, a plain sphere.
    const float cylinder = std::max(std::abs(height) * lengthScale - 2.0f * r, 0.0f);
    if (a == 0) {
        build.shape = std::make_unique<btCapsuleShapeX>(r, cylinder);
    } else if (a == 1) {
        build.shape = std::make_unique<btCapsuleShape>(r, cylinder);
    } else {
        build.shape = std::make_unique<btCapsuleShapeZ>(r, cylinder);
    }
    build.offset.setOrigin(ToBt(ScaledCenter(build, center)));
    build.volume = 3.14159f * r * r * (cylinder + 4.0f * r / 3.0f);
}

void BuildConvexHull(ShapeBuild& build, const std::vector<Vector3>& points) {
    auto hull = std::make_unique<btConvexHullShape>();
    Vector3 min(std::numeric_limits<float>::max());
    Vector3 max(-std::numeric_limits<float>::max());
    for (const Vector3& point : points) {
        const Vector3 scaled = point * build.scale;
        // Passing false puts off the bounding box update until all points are in.
        hull->addPoint(ToBt(scaled), false);
        min = glm::min(min, scaled);
        max = glm::max(max, scaled);
    }
    hull->recalcLocalAabb();
    hull->optimizeConvexHull();
    // The hull's margin lies outside its points; keep it thin so the hull stays close to the mesh.
    hull->setMargin(0.01f);
    build.shape = std::move(hull);
    // The bounding box stands in for the hull's volume. The clamp also covers an empty point list,
    // where max - min is negative.
    const Vector3 extent = glm::max(max - min, Vector3(kMinimumExtent));
    build.volume = extent.x * extent.y * extent.z;
}

void BuildTriangleMesh(ShapeBuild& build, const std::vector<Vector3>& vertices,
                       const std::vector<std::uint32_t>& indices) {
    build.vertexData.reserve(vertices.size() * 3);
    for (const Vector3& v : vertices) {
        build.vertexData.push_back(v.x);
        build.vertexData.push_back(v.y);
        build.vertexData.push_back(v.z);
    }
    build.indexData.assign(indices.begin(), indices.end());
    // Bullet keeps raw pointers into these vectors, so both are filled beforehand and must not be
    // resized afterwards.
    build.triangles = std::make_unique<btTriangleIndexVertexArray>(
        static_cast<int>(build.indexData.size() / 3), build.indexData.data(),
        3 * static_cast<int>(sizeof(int)), static_cast<int>(vertices.size()), build.vertexData.data(),
        3 * static_cast<int>(sizeof(btScalar)));
    auto mesh = std::make_unique<btBvhTriangleMeshShape>(build.triangles.get(), true, true);
    // The stored vertices are unscaled; the shape applies the scale itself.
    mesh->setLocalScaling(ToBt(build.scale));
    build.shape = std::move(mesh);
    build.concave = true;
}

void BuildHeightField(ShapeBuild& build, int resolutionX, int resolutionZ, const std::vector<float>& heights,
                      const Vector3& size) {
    build.heightData.resize(heights.size());
    float minHeight = std::numeric_limits<float>::max();
    float maxHeight = -std::numeric_limits<float>::max();
    for (std::size_t i = 0; i < heights.size(); ++i) {
        // Height scaling is baked into the samples, which is why the local scaling below uses 1
        // for y.
        build.heightData[i] = heights[i] * size.y * build.scale.y;
        minHeight = std::min(minHeight, build.heightData[i]);
        maxHeight = std::max(maxHeight, build.heightData[i]);
    }
    // Gives a flat field some thickness in its bounds; the samples stay unchanged.
    if (maxHeight - minHeight < kMinimumExtent) {
        maxHeight = minHeight + kMinimumExtent;
    }
    auto field = std::make_unique<btHeightfieldTerrainShape>(
        resolutionX, resolutionZ, build.heightData.data(), minHeight, maxHeight, 1, false);
    const float width = size.x * build.scale.x;
    const float length = size.z * build.scale.z;
    // Samples sit at cell corners, so 5 samples across 100 m make 4 cells of 25 m. Both
    // resolutions must be at least 2 to avoid dividing by zero.
    field->setLocalScaling(btVector3(width / static_cast<float>(resolutionX - 1), 1.0f,
                                     length / static_cast<float>(resolutionZ - 1)));
    build.shape = std::move(field);
    // Bullet centres the field on its bounding box; ours starts at the transform's origin.
    build.offset.setOrigin(btVector3(width * 0.5f, (minHeight + maxHeight) * 0.5f, length * 0.5f));
    build.concave = true;
}

} // namespace engine::bullet
