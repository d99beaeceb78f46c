/*
 * Checks the built-in shapes, a mesh filled by hand and one loaded from glTF, plus the world
 * bounds a renderer derives from its mesh. A triangle's front is the side its cross product (b -
 * a) x (c - a) points to, and that rule links the winding, normal and import checks. The glTF test
 * builds its own binary buffer with Put, encodes it with Base64 and pastes it into kTriangleGltf,
 * so the bytes must be written in the order the JSON's offsets give.
 */
#include "engine/render/Mesh.h"

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/data/Resources.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "tests/engine/render/RenderTestSupport.h"
#include "tests/support/TestEngine.h"

#include <gtest/gtest.h>

#include <fstream>

namespace veltra::test {
namespace {

using engine::Mesh;
using engine::PrimitiveType;
using engine::Vector3;

using MeshTest = RenderFixture;

void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

TEST_F(MeshTest, PrimitivesHaveTheirSizeAndOutwardUnitNormals) {
    struct Case {
        const char* name;
        PrimitiveType type;
        // Half sizes: the cylinder's y of 1 means it is 2 m tall.
        Vector3 extents;
        /// Where the surface sits relative to the centre, to check normals point away from it.
        Vector3 core;
    };

    // The two flat shapes need a core off their surface. With it at the origin, centre - core
    // would lie in the plane, the dot product would be 0 and their triangles would count as
    // inward. These cores make +y the front of the plane and -z the front of the quad.
    const Case cases[] = {
        {"cube", PrimitiveType::Cube, {0.5f, 0.5f, 0.5f}, {0, 0, 0}},
        {"sphere", PrimitiveType::Sphere, {0.5f, 0.5f, 0.5f}, {0, 0, 0}},
        {"capsule", PrimitiveType::Capsule, {0.5f, 1.0f, 0.5f}, {0, 0, 0}},
        {"cylinder", PrimitiveType::Cylinder, {0.5f, 1.0f, 0.5f}, {0, 0, 0}},
        {"plane", PrimitiveType::Plane, {5.0f, 0.0f, 5.0f}, {0, -1, 0}},
        {"quad", PrimitiveType::Quad, {0.5f, 0.5f, 0.0f}, {0, 0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Mesh* mesh = engine::Primitives::GetMesh(c.type);
        ASSERT_NE(mesh, nullptr);
        ExpectNear(mesh->GetBounds().center, {0, 0, 0}, 1e-5f);
        ExpectNear(mesh->GetBounds().extents, c.extents, 1e-5f);
        ASSERT_EQ(mesh->GetNormals().size(), mesh->GetVertices().size());
        ASSERT_EQ(mesh->GetUVs(0).size(), mesh->GetVertices().size());
        const auto& triangles = mesh->GetTriangles(0);
        ASSERT_FALSE(triangles.empty());
        ASSERT_EQ(triangles.size() % 3, 0u);
        int inward = 0;
        for (std::size_t index = 0; index < triangles.size(); index += 3) {
            const Vector3& a = mesh->GetVertices()[triangles[index]];
            const Vector3& b = mesh->GetVertices()[triangles[index + 1]];
            const Vector3& c2 = mesh->GetVertices()[triangles[index + 2]];
            // Not normalized, since only its sign against the other vectors matters. A triangle
            // without area gives a zero vector and counts as inward, because the tests below use
            // <= 0.
            const Vector3 face = glm::cross(b - a, c2 - a);
            const Vector3 centre = (a + b + c2) / 3.0f;
            const Vector3 normal = mesh->GetNormals()[triangles[index]];
            EXPECT_NEAR(glm::length(normal), 1.0f, 1e-4f);
            // Winding agrees with the normals, and both point out of the shape.
            inward += glm::dot(face, normal) <= 0.0f ? 1 : 0;
            inward += glm::dot(face, centre - c.core) <= 0.0f ? 1 : 0;
        }
        EXPECT_EQ(inward, 0);
    }
    EXPECT_EQ(engine::Primitives::GetMesh(PrimitiveType::None), nullptr);
    // Two calls give the same mesh, so changing it would change the shape for its other users too.
    EXPECT_EQ(engine::Primitives::GetMesh(PrimitiveType::Cube),
              engine::Primitives::GetMesh(PrimitiveType::Cube));
}

TEST_F(MeshTest, TrianglesAreCheckedAndSubMeshesKeptApart) {
    Mesh mesh;
    mesh.SetVertices({{0, 0, 0}, {0, 1, 0}, {1, 0, 0}, {1, 1, 0}});
    engine::Log::ClearCapture();
    // Three refusals, each with one log line: 2 indices are no full triangle, 4 is past the last
    // vertex 3, and sub-mesh 1 does not exist until SetSubMeshCount(2).
    EXPECT_FALSE(mesh.SetTriangles({0, 1}));
    EXPECT_FALSE(mesh.SetTriangles({0, 1, 4}));
    EXPECT_FALSE(mesh.SetTriangles({0, 1, 2}, 1));
    EXPECT_EQ(engine::Log::Captured().size(), 3u);
    EXPECT_TRUE(mesh.GetTriangles(0).empty());

    // The version has to rise across the calls below, so a holder of older mesh data can tell that
    // it is out of date.
    const std::uint64_t before = mesh.Version();
    mesh.SetSubMeshCount(2);
    EXPECT_TRUE(mesh.SetTriangles({0, 1, 2}, 0));
    EXPECT_TRUE(mesh.SetTriangles({1, 3, 2}, 1));
    EXPECT_GT(mesh.Version(), before);
    EXPECT_EQ(mesh.GetTriangles(1), (std::vector<std::uint32_t>{1, 3, 2}));
    EXPECT_EQ(mesh.GetTriangles(), (std::vector<std::uint32_t>{0, 1, 2, 1, 3, 2}));
    EXPECT_TRUE(mesh.GetTriangles(5).empty());

    mesh.RecalculateNormals();
    for (const Vector3& normal : mesh.GetNormals()) {
        // cross(b - a, c - a) of these triangles points down -z.
        ExpectNear(normal, {0, 0, -1}, 1e-5f);
    }
    ExpectNear(mesh.GetBounds().extents, {0.5f, 0.5f, 0}, 1e-6f);

    // Attribute lists that do not match the vertices are refused.
    mesh.SetColors({engine::Color{}});
    EXPECT_TRUE(mesh.GetColors().empty());
    // Three-component coordinates keep their dimension of 3 but are read back as four, with w = 0.
    mesh.SetUVs(3, std::vector<Vector3>(4, Vector3(0, 1, 0)));
    EXPECT_EQ(mesh.GetUVDimension(3), 3);
    EXPECT_EQ(mesh.GetUVs(3)[2], engine::Vector4(0, 1, 0, 0));
}

TEST_F(MeshTest, MeshRendererBoundsFollowTheTransform) {
    engine::SceneObject* object = engine::Primitives::CreatePrimitive(PrimitiveType::Cylinder);
    object->GetTransform().SetPosition({2, 3, 4});
    object->GetTransform().SetLocalScale({3, 1, 1});
    object->GetTransform().SetEulerAngles({0, 0, 90});
    // The mesh's half sizes (0.5, 1, 0.5) are scaled to (1.5, 1, 0.5) first, and the turn about z
    // then swaps x and y.
    const engine::Bounds bounds = object->GetComponent<engine::MeshRenderer>()->GetBounds();
    ExpectNear(bounds.center, {2, 3, 4}, 1e-5f);
    // Turned onto its side: its 2 m length now runs along x, its radius (tripled in local x) along y.
    ExpectNear(bounds.extents, {1.0f, 1.5f, 0.5f}, 1e-4f);
    EXPECT_EQ(object->GetComponent<engine::MeshFilter>()->GetSharedMesh(),
              engine::Primitives::GetMesh(PrimitiveType::Cylinder));
}

/// A right-handed glTF triangle facing +z (counter-clockwise seen from +z), with colours and a node
/// that moves it up by 2.
constexpr const char* kTriangleGltf = R"({
  "asset": {"version": "2.0"},
  "scene": 0,
  "scenes": [{"nodes": [0]}],
  "nodes": [{"mesh": 0, "translation": [0, 2, 0]}],
  "meshes": [{"primitives": [{"attributes": {"POSITION": 0, "COLOR_0": 1}, "indices": 2}]}],
  "buffers": [{"byteLength": 90, "uri": "data:application/octet-stream;base64,BUFFER"}],
  "bufferViews": [
    {"buffer": 0, "byteOffset": 0, "byteLength": 36},
    {"buffer": 0, "byteOffset": 36, "byteLength": 48},
    {"buffer": 0, "byteOffset": 84, "byteLength": 6}
  ],
  "accessors": [
    {"bufferView": 0, "componentType": 5126, "count": 3, "type": "VEC3", "min": [0, 0, 0], "max": [1, 1, 0]},
    {"bufferView": 1, "componentType": 5126, "count": 3, "type": "VEC4"},
    {"bufferView": 2, "componentType": 5123, "count": 3, "type": "SCALAR"}
  ]
})";

// Packs three bytes into 24 bits and writes them as four 6-bit characters. Missing bytes count as
// 0 and their characters become '=': the single byte 255 gives "/w==". The 90 bytes used here need
// no padding and give 120 characters.
std::string Base64(const std::vector<unsigned char>& bytes) {
    static const char* alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    for (std::size_t index = 0; index < bytes.size(); index += 3) {
        const unsigned value = bytes[index] << 16 | (index + 1 < bytes.size() ? bytes[index + 1] << 8 : 0) |
                               (index + 2 < bytes.size() ? bytes[index + 2] : 0);
        out += alphabet[(value >> 18) & 63];
        out += alphabet[(value >> 12) & 63];
        out += index + 1 < bytes.size() ? alphabet[(value >> 6) & 63] : '=';
        out += index + 2 < bytes.size() ? alphabet[value & 63] : '=';
    }
    return out;
}

// Appends the value's bytes in the machine's own order; glTF wants little-endian, so the result
// fits on little-endian machines. sizeof(T) sets the width, so the argument's type must match the
// accessor: float for 5126, 16-bit unsigned for 5123.
template <typename T> void Put(std::vector<unsigned char>& bytes, T value) {
    const auto* raw = reinterpret_cast<const unsigned char*>(&value);
    bytes.insert(bytes.end(), raw, raw + sizeof(T));
}

TEST_F(MeshTest, LoadsGltfIntoTheEngineAxes) {
    // Positions take 9 * 4 = 36 bytes, colours 12 * 4 = 48 and indices 3 * 2 = 6, which gives the
    // offsets 0, 36 and 84 and the length 90 in the JSON.
    std::vector<unsigned char> buffer;
    for (float value : {0.f, 0.f, 0.f, 1.f, 0.f, 0.f, 0.f, 1.f, 0.f}) {
        Put(buffer, value);
    }
    for (float value : {1.f, 0.f, 0.f, 1.f, 0.f, 1.f, 0.f, 1.f, 0.f, 0.f, 1.f, 1.f}) {
        Put(buffer, value);
    }
    for (std::uint16_t index : {0, 1, 2}) {
        Put(buffer, index);
    }
    std::string text = kTriangleGltf;
    // The search is case-sensitive, so it passes over the lower-case buffer keys and finds the
    // placeholder.
    text.replace(text.find("BUFFER"), 6, Base64(buffer));
    const std::filesystem::path root = DataDir() / "assets";
    std::filesystem::create_directories(root / "meshes");
    std::ofstream(root / "meshes" / "Triangle.gltf") << text;
    std::ofstream(root / "meshes" / "Broken.gltf") << "{ not gltf";
    engine::Resources::SetAssetsRoot(root);

    Mesh* mesh = engine::Resources::Load<Mesh>("meshes/Triangle.gltf");
    ASSERT_NE(mesh, nullptr);
    ASSERT_EQ(mesh->GetVertexCount(), 3);
    // Mirrored in x into the engine's left-handed axes and lifted by the node.
    ExpectNear(mesh->GetVertices()[1], {-1, 2, 0}, 1e-6f);
    ExpectNear(mesh->GetVertices()[2], {0, 3, 0}, 1e-6f);
    EXPECT_EQ(mesh->GetColors()[1], (engine::Color{0, 1, 0, 1}));
    // Mirroring x alone would turn the face round: the order 0, 1, 2 would give (-1, 0, 0) x (0,
    // 1, 0), which points to -z. The loader therefore has to reverse the winding for the check
    // below to hold.
    const auto& triangles = mesh->GetTriangles(0);
    ASSERT_EQ(triangles.size(), 3u);
    const auto& v = mesh->GetVertices();
    // The front stays towards +z: the outward cross product and the computed normals agree on it.
    EXPECT_GT(glm::cross(v[triangles[1]] - v[triangles[0]], v[triangles[2]] - v[triangles[0]]).z, 0.0f);
    ExpectNear(mesh->GetNormals()[0], {0, 0, 1}, 1e-5f);

    engine::Log::ClearCapture();
    EXPECT_EQ(engine::Resources::Load("meshes/Broken.gltf"), nullptr);
    ASSERT_FALSE(engine::Log::Captured().empty());
    EXPECT_NE(engine::Log::Captured().back().text.find("assets/meshes/Broken.gltf"), std::string::npos);
    // Puts the usual assets root back for the tests that follow.
    engine::Resources::SetAssetsRoot(AssetsDir());
}

} // namespace
} // namespace veltra::test
