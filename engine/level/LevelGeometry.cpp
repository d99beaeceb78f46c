/*
 * Turns box and ramp shapes into triangles. AppendShapeTriangles does the work for two users:
 * BuildTriangles collects all shapes in world space, and OnStart builds colliders in local space,
 * one for each physics material. Each triangle records the index of its shape in triangleShape.
 * BuildTriangles reads the shapes as they are when called, while the colliders keep the shapes as
 * OnStart found them.
 */
#include "engine/level/LevelGeometry.h"

#include "engine/core/Find.h"
#include "engine/core/Transform.h"
#include "engine/data/Reflection.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsMaterial.h"

#include <glm/gtc/matrix_transform.hpp>

#include <array>
#include <map>

namespace engine {
namespace {

// Corners go around the edge in order, since the quad is split along the diagonal from 0 to 2.
// Every face gets its own four vertices, because a vertex shared with a neighbour could hold only
// one normal and the edges would look rounded.
void AddFace(const std::array<Vector3, 4>& corners, const Matrix4& toWorld, std::uint32_t shapeIndex,
             LevelTriangles& out) {
    const auto base = static_cast<std::uint32_t>(out.vertices.size());
    Vector3 world[4];
    for (int index = 0; index < 4; ++index) {
        world[index] = Vector3(toWorld * Vector4(corners[index], 1.0f));
    }
    // Taken from the transformed corners, so it stays perpendicular to the face under uneven
    // scaling. The first three corners must not lie on one line, or there is no direction to
    // normalize.
    const Vector3 normal = glm::normalize(glm::cross(world[1] - world[0], world[2] - world[0]));
    for (const Vector3& corner : world) {
        out.vertices.push_back(corner);
        out.normals.push_back(normal);
    }
    for (std::uint32_t index : {0u, 1u, 2u, 0u, 2u, 3u}) {
        // Indices count from the vertices already in `out`: with 24 present, a face adds 24, 25,
        // 26, 24, 26, 27.
        out.indices.push_back(base + index);
    }
    // One entry per triangle, and a quad makes two, so triangleShape stays a third as long as
    // `indices`.
    out.triangleShape.push_back(shapeIndex);
    out.triangleShape.push_back(shapeIndex);
}

void AddTriangle(const std::array<Vector3, 3>& corners, const Matrix4& toWorld, std::uint32_t shapeIndex,
                 LevelTriangles& out) {
    const auto base = static_cast<std::uint32_t>(out.vertices.size());
    Vector3 world[3];
    for (int index = 0; index < 3; ++index) {
        world[index] = Vector3(toWorld * Vector4(corners[index], 1.0f));
    }
    const Vector3 normal = glm::normalize(glm::cross(world[1] - world[0], world[2] - world[0]));
    for (const Vector3& corner : world) {
        out.vertices.push_back(corner);
        out.normals.push_back(normal);
    }
    for (std::uint32_t index : {0u, 1u, 2u}) {
        out.indices.push_back(base + index);
    }
    out.triangleShape.push_back(shapeIndex);
}

} // namespace

void LevelGeometry::AppendShapeTriangles(const LevelShape& shape, const Matrix4& toWorld,
                                         std::uint32_t shapeIndex, LevelTriangles& out) {
    // Read from right to left: the shape turns about its own center, moves to its place and is
    // then taken through `toWorld`. Swapping the first two would swing it around the object's
    // origin.
    const Matrix4 local = toWorld * glm::translate(Matrix4(1.0f), shape.center) *
                          glm::mat4_cast(EulerToRotation(shape.rotation));
    const Vector3 h = shape.size * 0.5f;
    // Corners: x (l/r), y (b/t), z (n = -z, f = +z); faces wound counter-clockwise seen from outside.
    const Vector3 lbn{-h.x, -h.y, -h.z}, rbn{h.x, -h.y, -h.z}, ltn{-h.x, h.y, -h.z}, rtn{h.x, h.y, -h.z};
    const Vector3 lbf{-h.x, -h.y, h.z}, rbf{h.x, -h.y, h.z}, ltf{-h.x, h.y, h.z}, rtf{h.x, h.y, h.z};
    // A box adds 24 vertices and 12 triangles; a ramp adds 18 vertices and 8 triangles.
    if (shape.kind == LevelShapeKind::Box) {
        AddFace({ltn, ltf, rtf, rtn}, local, shapeIndex, out); // top
        AddFace({lbn, rbn, rbf, lbf}, local, shapeIndex, out); // bottom
        AddFace({lbn, ltn, rtn, rbn}, local, shapeIndex, out); // near (-z)
        AddFace({rbf, rtf, ltf, lbf}, local, shapeIndex, out); // far (+z)
        AddFace({lbf, ltf, ltn, lbn}, local, shapeIndex, out); // left (-x)
        AddFace({rbn, rtn, rtf, rbf}, local, shapeIndex, out); // right (+x)
        return;
    }
    // Ramp: the slope runs from the near bottom edge up to the far top edge.
    AddFace({lbn, ltf, rtf, rbn}, local, shapeIndex, out); // slope
    // The ramp has no near wall, as the slope already meets the bottom at that edge. For a size of
    // (2, 1, 4) it climbs from y -0.5 at z -2 to y 0.5 at z 2.
    AddFace({lbn, rbn, rbf, lbf}, local, shapeIndex, out); // bottom
    AddFace({rbf, rtf, ltf, lbf}, local, shapeIndex, out); // far wall
    AddTriangle({lbf, ltf, lbn}, local, shapeIndex, out);  // left side
    AddTriangle({rbn, rtf, rbf}, local, shapeIndex, out);  // right side
}

LevelTriangles LevelGeometry::BuildTriangles() const {
    LevelTriangles triangles;
    const Matrix4 toWorld = GetTransform().LocalToWorldMatrix();
    for (std::size_t index = 0; index < shapes.size(); ++index) {
        AppendShapeTriangles(shapes[index], toWorld, static_cast<std::uint32_t>(index), triangles);
    }
    return triangles;
}

void LevelGeometry::OnStart() {
    // Shapes grouped by physics material, each group one collider in this object's local space.
    std::map<const Asset*, LevelTriangles> groups;
    // The colliders sit on this same object, so its transform is left out here; BuildTriangles
    // includes it.
    const Matrix4 identity(1.0f);
    for (std::size_t index = 0; index < shapes.size(); ++index) {
        AppendShapeTriangles(shapes[index], identity, static_cast<std::uint32_t>(index),
                             groups[shapes[index].physicsMaterial.Get()]);
    }
    for (auto& [material, triangles] : groups) {
        auto* collider = GetSceneObject().AddComponent<MeshCollider>();
        // The cast gives null for a null key or for an asset of another type, so such a group
        // still gets its collider, with a null material.
        collider->SetMaterial(dynamic_cast<PhysicsMaterial*>(const_cast<Asset*>(material)));
        // The buffers are moved out because `groups` ends with this method. Normals and shape
        // indices are not passed on.
        collider->SetMesh(std::move(triangles.vertices), std::move(triangles.indices));
    }
}

std::vector<LevelGeometry*> LevelGeometry::All() {
    std::vector<LevelGeometry*> result;
    for (LevelGeometry* geometry : FindObjectsOfType<LevelGeometry>()) {
        // Disabled components are left out, so callers see only geometry that is switched on at
        // the time of the call.
        if (geometry->IsEnabled()) {
            result.push_back(geometry);
        }
    }
    return result;
}

void LevelGeometry::Register() {
    EnumBuilder<LevelShapeKind>("LevelShapeKind")
        .Value("Box", LevelShapeKind::Box)
        .Value("Ramp", LevelShapeKind::Ramp);
    TypeBuilder<LevelShape>("LevelShape")
        .Field("kind", &LevelShape::kind)
        .Field("center", &LevelShape::center)
        .Field("size", &LevelShape::size)
        .Field("rotation", &LevelShape::rotation)
        .Field("color", &LevelShape::color)
        .Field("material", &LevelShape::material)
        .Field("physicsMaterial", &LevelShape::physicsMaterial);
    TypeBuilder<LevelGeometry>("LevelGeometry").Base<Component>().Field("shapes", &LevelGeometry::shapes);
}

} // namespace engine
