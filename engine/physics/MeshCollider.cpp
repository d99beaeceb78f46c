/*
 * Holds a triangle list and turns it into a collision shape on request. Setters replace the data
 * and call ShapeChanged; BuildShape later validates the mesh and adds either a convex hull or a
 * triangle mesh. Invalid data is logged and adds no shape.
 */
#include "engine/physics/MeshCollider.h"

#include "engine/core/Hooks.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/data/Reflection.h"
#include "engine/physics/internal/Shapes.h"

namespace engine {

void MeshCollider::SetMesh(std::vector<Vector3> newVertices, std::vector<std::uint32_t> newIndices,
                           std::vector<Vector2> newUvs) {
    vertices = std::move(newVertices);
    indices = std::move(newIndices);
    uvs = std::move(newUvs);
    // Called after all three arrays are replaced, so new indices are never paired with old
    // vertices.
    ShapeChanged();
}

void MeshCollider::SetConvex(bool value) {
    convex = value;
    ShapeChanged();
}

bool MeshCollider::MeshIsValid() const {
    // 7 indices would leave one over after two triangles, so the whole mesh is refused.
    if (indices.size() % 3 != 0) {
        Log::Error(ObjectPath(GetSceneObject()) + ": mesh collider has " + std::to_string(indices.size()) +
                   " indices, not a multiple of 3; the mesh is ignored");
        return false;
    }
    for (std::uint32_t index : indices) {
        // With 4 vertices the valid indices are 0 to 3; the first bad one ends the check.
        if (index >= vertices.size()) {
            Log::Error(ObjectPath(GetSceneObject()) + ": mesh collider index " + std::to_string(index) +
                       " is past its " + std::to_string(vertices.size()) + " vertices; the mesh is ignored");
            return false;
        }
    }
    // A wrong count only costs the texture coordinates, so the mesh still passes.
    if (!uvs.empty() && uvs.size() != vertices.size()) {
        Log::Warning(ObjectPath(GetSceneObject()) + ": mesh collider has " + std::to_string(uvs.size()) +
                     " texture coordinates for " + std::to_string(vertices.size()) +
                     " vertices; ray hits report none");
    }
    return true;
}

void MeshCollider::BuildShape(bullet::ShapeBuild& build) const {
    // Checked for convex meshes too: a bad index drops the hull, although the hull is built from
    // vertices alone.
    if (!MeshIsValid()) {
        return;
    }
    if (convex) {
        if (vertices.size() >= 4) {
            bullet::BuildConvexHull(build, vertices);
        } else if (!vertices.empty()) {
            Log::Warning(ObjectPath(GetSceneObject()) + ": a convex mesh collider needs at least 4 vertices");
        }
        // Returns even without a hull, so a convex collider never falls through to the triangle
        // mesh.
        return;
    }
    if (!indices.empty()) {
        bullet::BuildTriangleMesh(build, vertices, indices);
    }
}

void MeshCollider::Register() {
    TypeBuilder<MeshCollider>("MeshCollider")
        .Base<Collider>()
        .Field("vertices", &MeshCollider::vertices)
        .Field("indices", &MeshCollider::indices)
        .Field("uvs", &MeshCollider::uvs)
        .Field("convex", &MeshCollider::convex);
}

} // namespace engine
