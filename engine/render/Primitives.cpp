/*
 * Generates the built-in shapes in code and hands them out as shared meshes or ready-made scene
 * objects. A shape function adds vertices and faces to a Builder, which settles the winding and
 * drops collapsed triangles, then moves the result into a Mesh. GetMesh builds a shape on first
 * request and keeps it for later ones. CreatePrimitive only records the type on a MeshFilter,
 * which asks GetMesh when its mesh is wanted.
 */
#include "engine/render/Primitives.h"

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/detail/RuntimeAssets.h"

#include <array>
#include <cmath>

namespace engine::Primitives {
namespace {

// Rings store one vertex more than this: the first and last share a position but need u = 0 and u
// = 1, or the texture would run backwards across the last segment.
constexpr int kSegments = 24; // around the y axis
constexpr int kRings = 16;    // pole to pole for the sphere; per hemisphere for the capsule: half

/// Collects vertices and triangles; every triangle is wound so that its face normal agrees with the
/// normals given for its corners.
class Builder {
public:
    // Appends to all three arrays together, so the returned index is valid in each of them.
    std::uint32_t Vertex(const Vector3& position, const Vector3& normal, const Vector2& uv) {
        positions.push_back(position);
        normals.push_back(normal);
        uvs.push_back(uv);
        return static_cast<std::uint32_t>(positions.size() - 1);
    }

    void Triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
        const Vector3 face = glm::cross(positions[b] - positions[a], positions[c] - positions[a]);
        // The cross product's length is twice the triangle's area. A small threshold is used
        // because the cosine of a rounded pi / 2 is not exactly zero, so pole vertices only nearly
        // coincide.
        if (glm::dot(face, face) < 1e-14f) {
            return; // degenerate (a pole of a sphere)
        }
        // Swapping two corners reverses the face, so shape functions may list corners in either
        // direction as long as their normals point outwards.
        if (glm::dot(face, normals[a] + normals[b] + normals[c]) < 0.0f) {
            std::swap(b, c);
        }
        indices.insert(indices.end(), {a, b, c});
    }

    /// a-b-c-d around a quad.
    void Quad(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
        // In a quad touching a pole, one of these triangles collapses and is dropped while the
        // other closes the surface.
        Triangle(a, b, c);
        Triangle(a, c, d);
    }

    // Vertices go in before the normals and indices, which are checked against the vertex count.
    // The arrays are moved out, so a Builder serves for one mesh.
    void Into(Mesh& mesh) {
        mesh.Clear();
        mesh.SetVertices(std::move(positions));
        mesh.SetNormals(std::move(normals));
        mesh.SetUVs(0, uvs);
        mesh.SetTriangles(std::move(indices));
    }

private:
    std::vector<Vector3> positions;
    std::vector<Vector3> normals;
    std::vector<Vector2> uvs;
    std::vector<std::uint32_t> indices;
};

// Each face has four vertices of its own, 24 in all, because shared corners could not hold a
// separate normal and texture corner per face. The in-plane directions u and v are also those in
// which the texture coordinates grow.
void BuildCube(Builder& out) {
    struct Face {
        Vector3 normal, u, v;
    };

    const std::array<Face, 6> faces{{
        {Vectors::Up, Vectors::Right, Vectors::Forward},
        {Vectors::Down, Vectors::Right, Vectors::Back},
        {Vectors::Back, Vectors::Right, Vectors::Up},
        {Vectors::Forward, Vectors::Left, Vectors::Up},
        {Vectors::Left, Vectors::Back, Vectors::Up},
        {Vectors::Right, Vectors::Forward, Vectors::Up},
    }};
    for (const Face& face : faces) {
        const Vector3 centre = face.normal * 0.5f;
        const std::uint32_t a = out.Vertex(centre - face.u * 0.5f - face.v * 0.5f, face.normal, {0, 0});
        const std::uint32_t b = out.Vertex(centre + face.u * 0.5f - face.v * 0.5f, face.normal, {1, 0});
        const std::uint32_t c = out.Vertex(centre + face.u * 0.5f + face.v * 0.5f, face.normal, {1, 1});
        const std::uint32_t d = out.Vertex(centre - face.u * 0.5f + face.v * 0.5f, face.normal, {0, 1});
        out.Quad(a, b, c, d);
    }
}

// Angle 0 lies on +z and a quarter turn on +x.
Vector3 Around(float angle, float radius, float y) {
    return Vector3(std::sin(angle) * radius, y, std::cos(angle) * radius);
}

/// Latitude rings from `fromLatitude` to `toLatitude` (radians, -pi/2 south pole) of a sphere of
/// `radius` whose centre is lifted by `lift`; v runs over [vFrom, vTo].
void SphereBand(Builder& out, float radius, float lift, float fromLatitude, float toLatitude, int rings,
                float vFrom, float vTo) {
    std::vector<std::uint32_t> previous;
    // Both ends are included: the full sphere has 17 rings of 25 vertices, 425 in all.
    for (int ring = 0; ring <= rings; ++ring) {
        const float t = static_cast<float>(ring) / static_cast<float>(rings);
        const float latitude = fromLatitude + (toLatitude - fromLatitude) * t;
        std::vector<std::uint32_t> current;
        for (int segment = 0; segment <= kSegments; ++segment) {
            const float u = static_cast<float>(segment) / kSegments;
            const float angle = u * 2.0f * kPi;
            // This has unit length, so it serves as the normal and, scaled by the radius, as the
            // offset from the centre.
            const Vector3 normal = Around(angle, std::cos(latitude), std::sin(latitude));
            current.push_back(out.Vertex(normal * radius + Vector3(0.0f, lift, 0.0f), normal,
                                         {u, vFrom + (vTo - vFrom) * t}));
        }
        // The first ring has nothing below it to join to.
        if (!previous.empty()) {
            for (int segment = 0; segment < kSegments; ++segment) {
                out.Quad(previous[segment], previous[segment + 1], current[segment + 1], current[segment]);
            }
        }
        previous = std::move(current);
    }
}

/// The open side of a cylinder from y0 to y1; v runs over [vFrom, vTo].
void Tube(Builder& out, float radius, float y0, float y1, float vFrom, float vTo) {
    std::vector<std::uint32_t> bottom, top;
    for (int segment = 0; segment <= kSegments; ++segment) {
        const float u = static_cast<float>(segment) / kSegments;
        // The normals are horizontal, equal to those of a SphereBand at latitude 0, so a capsule
        // shades smoothly where its parts meet.
        const Vector3 normal = Around(u * 2.0f * kPi, 1.0f, 0.0f);
        bottom.push_back(out.Vertex(normal * radius + Vector3(0.0f, y0, 0.0f), normal, {u, vFrom}));
        top.push_back(out.Vertex(normal * radius + Vector3(0.0f, y1, 0.0f), normal, {u, vTo}));
    }
    for (int segment = 0; segment < kSegments; ++segment) {
        out.Quad(bottom[segment], bottom[segment + 1], top[segment + 1], top[segment]);
    }
}

// A fan around a centre vertex. The rim is not shared with the Tube, whose normals point sideways,
// so the cylinder keeps a sharp edge.
void Cap(Builder& out, float radius, float y, const Vector3& normal) {
    const std::uint32_t centre = out.Vertex(Vector3(0.0f, y, 0.0f), normal, {0.5f, 0.5f});
    std::vector<std::uint32_t> rim;
    for (int segment = 0; segment <= kSegments; ++segment) {
        const float angle = static_cast<float>(segment) / kSegments * 2.0f * kPi;
        const Vector3 point = Around(angle, radius, y);
        rim.push_back(
            out.Vertex(point, normal, {0.5f + point.x / (2.0f * radius), 0.5f + point.z / (2.0f * radius)}));
    }
    for (int segment = 0; segment < kSegments; ++segment) {
        out.Triangle(centre, rim[segment], rim[segment + 1]);
    }
}

// A 10 by 10 sheet of 121 vertices, facing up only. Both texture coordinates start at the +x, +z
// corner and grow towards negative x and z.
void BuildPlane(Builder& out) {
    constexpr int kCells = 10;
    std::vector<std::uint32_t> grid;
    for (int row = 0; row <= kCells; ++row) {
        for (int column = 0; column <= kCells; ++column) {
            const float u = static_cast<float>(column) / kCells;
            const float v = static_cast<float>(row) / kCells;
            grid.push_back(
                out.Vertex(Vector3(5.0f - 10.0f * u, 0.0f, 5.0f - 10.0f * v), Vectors::Up, {u, v}));
        }
    }
    for (int row = 0; row < kCells; ++row) {
        for (int column = 0; column < kCells; ++column) {
            // Rows are 11 vertices long: row 1, column 2 is vertex 13, and its cell uses 13, 14,
            // 25 and 24.
            const int at = row * (kCells + 1) + column;
            out.Quad(grid[at], grid[at + 1], grid[at + kCells + 2], grid[at + kCells + 1]);
        }
    }
}

// One face only, with no second side behind it.
void BuildQuad(Builder& out) {
    const std::uint32_t a = out.Vertex({-0.5f, -0.5f, 0.0f}, Vectors::Back, {0, 0});
    const std::uint32_t b = out.Vertex({0.5f, -0.5f, 0.0f}, Vectors::Back, {1, 0});
    const std::uint32_t c = out.Vertex({0.5f, 0.5f, 0.0f}, Vectors::Back, {1, 1});
    const std::uint32_t d = out.Vertex({-0.5f, 0.5f, 0.0f}, Vectors::Back, {0, 1});
    out.Quad(a, b, c, d);
}

const char* NameOf(PrimitiveType type) {
    switch (type) {
    case PrimitiveType::Cube:
        return "Cube";
    case PrimitiveType::Sphere:
        return "Sphere";
    case PrimitiveType::Capsule:
        return "Capsule";
    case PrimitiveType::Cylinder:
        return "Cylinder";
    case PrimitiveType::Plane:
        return "Plane";
    case PrimitiveType::Quad:
        return "Quad";
    default:
        return "None";
    }
}

} // namespace

// Replaces whatever the mesh held; None leaves it without geometry.
void Build(PrimitiveType type, Mesh& mesh) {
    Builder out;
    switch (type) {
    case PrimitiveType::Cube:
        BuildCube(out);
        break;
    case PrimitiveType::Sphere:
        SphereBand(out, 0.5f, 0.0f, -kPi / 2.0f, kPi / 2.0f, kRings, 0.0f, 1.0f);
        break;
    case PrimitiveType::Capsule:
        // Two half spheres centred at y = -0.5 and 0.5 with a tube between them, 2 units tall in
        // all. The v ranges join at 0.25 and 0.75, so the texture runs on from part to part.
        SphereBand(out, 0.5f, -0.5f, -kPi / 2.0f, 0.0f, kRings / 2, 0.0f, 0.25f);
        Tube(out, 0.5f, -0.5f, 0.5f, 0.25f, 0.75f);
        SphereBand(out, 0.5f, 0.5f, 0.0f, kPi / 2.0f, kRings / 2, 0.75f, 1.0f);
        break;
    case PrimitiveType::Cylinder:
        Tube(out, 0.5f, -1.0f, 1.0f, 0.0f, 1.0f);
        Cap(out, 0.5f, 1.0f, Vectors::Up);
        Cap(out, 0.5f, -1.0f, Vectors::Down);
        break;
    case PrimitiveType::Plane:
        BuildPlane(out);
        break;
    case PrimitiveType::Quad:
        BuildQuad(out);
        break;
    case PrimitiveType::None:
        break;
    }
    out.Into(mesh);
    mesh.SetName(NameOf(type));
}

Mesh* GetMesh(PrimitiveType type) {
    // Indexed by the enum's value, so the size must grow with any new primitive. Callers share
    // these meshes, and editing one changes it for all its users.
    static std::array<Ref<Mesh>, 7> shared;
    if (type == PrimitiveType::None) {
        return nullptr;
    }
    Ref<Mesh>& slot = shared[static_cast<std::size_t>(type)];
    if (!slot) {
        auto mesh = std::make_unique<Mesh>();
        Build(type, *mesh);
        slot = detail::AddRuntimeAsset(std::move(mesh));
    }
    return slot.Get();
}

SceneObject* CreatePrimitive(PrimitiveType type, std::string name) {
    SceneObject* object = SceneObject::Create(name.empty() ? NameOf(type) : std::move(name));
    // No geometry is built here. With None the object gets both components but no mesh.
    object->AddComponent<MeshFilter>()->primitive = type;
    object->AddComponent<MeshRenderer>();
    return object;
}

} // namespace engine::Primitives
