#pragma once

#include "engine/physics/Collider.h"

#include <cstdint>
#include <vector>

namespace engine {

/// A triangle list in the object's space (scaled by the transform): level geometry or a mesh given in code.
/// Non-convex meshes are static: under a moving rigid body they follow their transform but push nothing.
/// With `convex` the collider is the convex hull of the vertices and can be part of a dynamic body.
/// Triangles collide and stop rays from both sides.
class MeshCollider : public Collider {
public:
    /// Three indices per triangle; out-of-range indices drop the mesh with an error. `uvs`, when given,
    /// holds one texture coordinate per vertex for ray hits.
    void SetMesh(std::vector<Vector3> vertices, std::vector<std::uint32_t> indices,
                 std::vector<Vector2> uvs = {});

    const std::vector<Vector3>& GetVertices() const { return vertices; }

    const std::vector<std::uint32_t>& GetIndices() const { return indices; }

    const std::vector<Vector2>& GetUVs() const { return uvs; }

    int TriangleCount() const { return static_cast<int>(indices.size() / 3); }

    bool IsConvex() const { return convex; }

    void SetConvex(bool value);

    static void Register();

protected:
    void BuildShape(bullet::ShapeBuild& build) const override;

private:
    bool MeshIsValid() const;

    std::vector<Vector3> vertices;
    std::vector<std::uint32_t> indices;
    std::vector<Vector2> uvs;
    bool convex = false;
};

} // namespace engine
