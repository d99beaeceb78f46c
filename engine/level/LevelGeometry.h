#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/data/Asset.h"

#include <cstdint>
#include <vector>

namespace engine {

enum class LevelShapeKind {
    Box,  ///< a box of `size` centred on `center`
    Ramp, ///< a wedge: full height `size.y` at +z, rising from 0 at -z
};

/// One static piece of level geometry, in the level object's local space.
struct LevelShape {
    LevelShapeKind kind = LevelShapeKind::Box;
    Vector3 center{0.0f};
    Vector3 size{1.0f};
    /// Euler degrees (z, then x, then y).
    Vector3 rotation{0.0f};
    Color color{0.7f, 0.7f, 0.7f, 1.0f};
    /// Render material asset (optional; the colour is used without one).
    Ref<Asset> material;
    /// Physics material asset: its identity is the key footsteps and decals look up.
    Ref<Asset> physicsMaterial;
};

/// World-space triangles of level geometry: what rendering, static colliders and the navigation-mesh
/// build all read, so the three always agree.
struct LevelTriangles {
    std::vector<Vector3> vertices;
    std::vector<Vector3> normals;
    std::vector<std::uint32_t> indices;
    /// Index of the shape each triangle came from.
    std::vector<std::uint32_t> triangleShape;
};

/// Static level geometry of a scene (walls, floors, ramps, boxes). On its first frame it gives its
/// object one static mesh collider per physics material, so queries and bodies meet the same surfaces
/// that are drawn and walked on.
class LevelGeometry final : public Component {
public:
    const std::vector<LevelShape>& Shapes() const { return shapes; }

    void AddShape(const LevelShape& shape) { shapes.push_back(shape); }

    /// Triangles of every shape placed by this object's transform. Faces point outwards.
    LevelTriangles BuildTriangles() const;
    /// Triangles of one shape in the object's local space.
    static void AppendShapeTriangles(const LevelShape& shape, const Matrix4& toWorld,
                                     std::uint32_t shapeIndex, LevelTriangles& out);

    /// Every enabled level geometry of the live scenes.
    static std::vector<LevelGeometry*> All();

    static void Register();

protected:
    void OnStart() override;

private:
    std::vector<LevelShape> shapes;
};

} // namespace engine
