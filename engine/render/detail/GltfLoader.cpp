/*
 * Turns a glTF or GLB file into one engine mesh, baking the node hierarchy into the vertices. The
 * loader parses the file, then walks the nodes from the scene's roots, multiplying matrices on the
 * way down. Each triangle primitive it meets is decoded into floats and indices, moved into the
 * engine's space and appended to shared vertex arrays, with its triangles kept as a separate
 * sub-mesh. A helper that fails returns false and leaves its reason in a shared problem string,
 * which becomes the failure message. The mesh is built only after the whole walk has succeeded.
 */
#include "engine/render/detail/GltfLoader.h"

#include <fmt/format.h>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <tiny_gltf.h>

#include <cstring>

namespace engine::detail {
namespace {

/// Images are not needed for the mesh; skipping them keeps a missing texture file from failing the load.
bool SkipImage(tinygltf::Image*, const int, std::string*, std::string*, int, int, const unsigned char*, int,
               void*) {
    return true;
}

/// Reads an accessor as floats, `components` per element (normalised integers scaled to 0-1).
bool ReadFloats(const tinygltf::Model& model, int accessorIndex, int components, std::vector<float>& out,
                std::string& problem) {
    if (accessorIndex < 0 || accessorIndex >= static_cast<int>(model.accessors.size())) {
        problem = "an attribute names a missing accessor";
        return false;
    }
    const tinygltf::Accessor& accessor = model.accessors[accessorIndex];
    if (accessor.sparse.isSparse || accessor.bufferView < 0 ||
        accessor.bufferView >= static_cast<int>(model.bufferViews.size())) {
        problem = "sparse or buffer-less accessors are not supported";
        return false;
    }
    const int have = tinygltf::GetNumComponentsInType(static_cast<std::uint32_t>(accessor.type));
    const tinygltf::BufferView& view = model.bufferViews[accessor.bufferView];
    if (view.buffer < 0 || view.buffer >= static_cast<int>(model.buffers.size())) {
        problem = "a buffer view names a missing buffer";
        return false;
    }
    const auto& bytes = model.buffers[view.buffer].data;
    const int componentSize =
        tinygltf::GetComponentSizeInBytes(static_cast<std::uint32_t>(accessor.componentType));
    // ByteStride gives the view's own stride for interleaved data, or the packed element size when
    // the view sets none. It is negative for a layout tinygltf can't resolve, which the next check
    // turns into a failure.
    const int stride = accessor.ByteStride(view);
    if (have <= 0 || componentSize <= 0 || stride <= 0) {
        problem = "an accessor has an unknown type";
        return false;
    }
    const std::size_t start = view.byteOffset + accessor.byteOffset;
    // The last element needs only its own bytes, not a full stride. Three float triples at stride
    // 32 from offset 0 need 2 * 32 + 12 = 76 bytes, not 96. Zero elements are handled apart
    // because count - 1 is unsigned and would wrap.
    const std::size_t needed = accessor.count == 0 ? 0
                                                   : start + (accessor.count - 1) * stride +
                                                         static_cast<std::size_t>(have) * componentSize;
    if (needed > bytes.size()) {
        problem = "an accessor runs past the end of its buffer";
        return false;
    }
    // The fill value shows through wherever the file stores fewer components than asked for. Four
    // components are requested for colours, so an RGB colour gets alpha 1; shorter requests are
    // padded with 0.
    out.assign(accessor.count * static_cast<std::size_t>(components), components == 4 ? 1.0f : 0.0f);
    for (std::size_t element = 0; element < accessor.count; ++element) {
        const unsigned char* at = bytes.data() + start + element * stride;
        // Surplus components in the file are ignored, and missing ones keep the fill value.
        for (int component = 0; component < std::min(have, components); ++component) {
            const unsigned char* value = at + component * componentSize;
            float number = 0.0f;
            switch (accessor.componentType) {
            case TINYGLTF_COMPONENT_TYPE_FLOAT:
                // Copied rather than read through a cast pointer, since an offset into a byte
                // buffer need not be aligned for a float.
                std::memcpy(&number, value, sizeof(float));
                break;
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
                // The full integer range maps onto 0 to 1, so 255 becomes 1.0 and 51 becomes 0.2.
                number = *value / 255.0f;
                break;
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
                std::uint16_t raw = 0;
                std::memcpy(&raw, value, sizeof(raw));
                number = raw / 65535.0f;
                break;
            }
            default:
                problem = "attributes must be floats or normalised unsigned integers";
                return false;
            }
            out[element * components + component] = number;
        }
    }
    return true;
}

// Widens 8, 16 or 32 bit indices to 32 bits without scaling them. The caller must have checked
// accessorIndex. The values are still local to the primitive and are not compared with its vertex
// count here; Primitive does both that and the rebasing.
bool ReadIndices(const tinygltf::Model& model, int accessorIndex, std::vector<std::uint32_t>& out,
                 std::string& problem) {
    const tinygltf::Accessor& accessor = model.accessors[accessorIndex];
    if (accessor.bufferView < 0 || accessor.bufferView >= static_cast<int>(model.bufferViews.size())) {
        problem = "the index accessor has no buffer";
        return false;
    }
    const tinygltf::BufferView& view = model.bufferViews[accessor.bufferView];
    const auto& bytes = model.buffers[view.buffer].data;
    const int size = tinygltf::GetComponentSizeInBytes(static_cast<std::uint32_t>(accessor.componentType));
    const int stride = accessor.ByteStride(view);
    const std::size_t start = view.byteOffset + accessor.byteOffset;
    // The count test comes first so that count - 1 can't wrap for an empty accessor, which yields
    // an empty list.
    if (size <= 0 || stride <= 0 ||
        (accessor.count > 0 && start + (accessor.count - 1) * stride + size > bytes.size())) {
        problem = "the index accessor runs past the end of its buffer";
        return false;
    }
    out.resize(accessor.count);
    for (std::size_t element = 0; element < accessor.count; ++element) {
        const unsigned char* at = bytes.data() + start + element * stride;
        switch (accessor.componentType) {
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
            out[element] = *at;
            break;
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
            std::uint16_t raw = 0;
            std::memcpy(&raw, at, sizeof(raw));
            out[element] = raw;
            break;
        }
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT:
            std::memcpy(&out[element], at, sizeof(std::uint32_t));
            break;
        default:
            problem = "indices must be unsigned integers";
            return false;
        }
    }
    return true;
}

// Gives the node's transform relative to its parent. An explicit matrix wins over separate
// translation, rotation and scale; a node with none of them gets the identity.
Matrix4 NodeMatrix(const tinygltf::Node& node) {
    if (node.matrix.size() == 16) {
        Matrix4 matrix(1.0f);
        for (int index = 0; index < 16; ++index) {
            // glTF and glm both store matrices column by column, so the values copy across in
            // order without a transpose.
            glm::value_ptr(matrix)[index] = static_cast<float>(node.matrix[index]);
        }
        return matrix;
    }
    // Multiplying in the order translation, rotation, scale means a vertex is scaled first and
    // moved last. With scale 2 and translation 5 on x, a vertex at 1 lands at 7.
    Matrix4 matrix(1.0f);
    if (node.translation.size() == 3) {
        matrix = glm::translate(matrix, Vector3(static_cast<float>(node.translation[0]),
                                                static_cast<float>(node.translation[1]),
                                                static_cast<float>(node.translation[2])));
    }
    if (node.rotation.size() == 4) {
        // glTF stores x, y, z, w while this constructor takes w first, hence element 3 leads.
        const Quaternion rotation(static_cast<float>(node.rotation[3]), static_cast<float>(node.rotation[0]),
                                  static_cast<float>(node.rotation[1]), static_cast<float>(node.rotation[2]));
        matrix *= glm::mat4_cast(rotation);
    }
    if (node.scale.size() == 3) {
        matrix =
            glm::scale(matrix, Vector3(static_cast<float>(node.scale[0]), static_cast<float>(node.scale[1]),
                                       static_cast<float>(node.scale[2])));
    }
    return matrix;
}

// Collects the geometry of all visited nodes. It keeps a reference to the model, which must
// outlive it. After a false return the arrays may hold part of a primitive, so the caller must
// drop them and use only the problem text.
class Assembler {
public:
    explicit Assembler(const tinygltf::Model& source) : model(source) {}

    // Appends the node's mesh and then its children, depth first. A mesh used by two nodes is
    // appended twice, once under each matrix. The depth limit ends the recursion if the nodes form
    // a cycle: roots start at 0, depth 64 is accepted and 65 fails.
    bool Node(int index, const Matrix4& parent, int depth) {
        if (index < 0 || index >= static_cast<int>(model.nodes.size()) || depth > 64) {
            problem = "the node hierarchy is broken";
            return false;
        }
        const tinygltf::Node& node = model.nodes[index];
        const Matrix4 matrix = parent * NodeMatrix(node);
        if (node.mesh >= 0 && node.mesh < static_cast<int>(model.meshes.size())) {
            for (const tinygltf::Primitive& primitive : model.meshes[node.mesh].primitives) {
                if (!Primitive(primitive, matrix)) {
                    return false;
                }
            }
        }
        for (int child : node.children) {
            if (!Node(child, matrix, depth + 1)) {
                return false;
            }
        }
        return true;
    }

    // These four arrays run in parallel: every vertex adds one entry to each, with a placeholder
    // where the primitive lacks the attribute.
    std::vector<Vector3> positions, normals;
    std::vector<Vector2> uvs;
    std::vector<Color> colors;
    // One triangle list per accepted primitive, holding indices into the shared arrays above.
    std::vector<std::vector<std::uint32_t>> subMeshes;
    // Tell real data from placeholders: each is set once a primitive supplies that attribute, and
    // decides whether the array reaches the mesh.
    bool anyNormals = false, anyUvs = false, anyColors = false;
    std::string problem;

private:
    bool Primitive(const tinygltf::Primitive& primitive, const Matrix4& matrix) {
        // tinygltf uses -1 for an unset mode, and glTF's default is triangles. Skipped primitives
        // return true so the rest of the file still loads.
        if (primitive.mode != -1 && primitive.mode != TINYGLTF_MODE_TRIANGLES) {
            return true; // points and lines carry no surface
        }
        const auto position = primitive.attributes.find("POSITION");
        if (position == primitive.attributes.end()) {
            problem = "a primitive has no POSITION";
            return false;
        }
        std::vector<float> p, n, t, c;
        if (!ReadFloats(model, position->second, 3, p, problem)) {
            return false;
        }
        const std::size_t count = p.size() / 3;
        // An absent attribute counts as success and leaves its list empty, which the vertex loop
        // takes as the cue for a placeholder. A present one must match the position count, because
        // that loop indexes all lists by the same vertex number.
        auto optional = [&](const char* name, int components, std::vector<float>& out) {
            const auto found = primitive.attributes.find(name);
            if (found == primitive.attributes.end()) {
                return true;
            }
            if (!ReadFloats(model, found->second, components, out, problem)) {
                return false;
            }
            if (out.size() != count * components) {
                problem = fmt::format("{} has a different count than POSITION", name);
                return false;
            }
            return true;
        };
        if (!optional("NORMAL", 3, n) || !optional("TEXCOORD_0", 2, t) || !optional("COLOR_0", 4, c)) {
            return false;
        }
        // Must be taken before this primitive's vertices are appended. If 24 vertices are already
        // stored, local index 5 becomes 29.
        const auto base = static_cast<std::uint32_t>(positions.size());
        // glTF is right-handed; mirroring x makes it the engine's left-handed space.
        const Matrix4 mirror = glm::scale(Matrix4(1.0f), Vector3(-1.0f, 1.0f, 1.0f)) * matrix;
        // The inverse transpose keeps normals perpendicular under uneven scaling. With x doubled
        // and mirrored, normal (1, 1, 0) becomes (-0.5, 1, 0), still at right angles to the
        // surface direction (1, -1, 0), which becomes (-2, -1, 0).
        const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(mirror)));
        for (std::size_t index = 0; index < count; ++index) {
            positions.push_back(
                Vector3(mirror * Vector4(p[index * 3], p[index * 3 + 1], p[index * 3 + 2], 1.0f)));
            Vector3 normal(0.0f);
            if (!n.empty()) {
                normal = normalMatrix * Vector3(n[index * 3], n[index * 3 + 1], n[index * 3 + 2]);
                const float length = glm::length(normal);
                // A zero normal stays zero, as dividing by its length would give NaN.
                normal = length > 0.0f ? normal / length : normal;
            }
            normals.push_back(normal);
            // glTF's v runs down the image; textures here run up.
            uvs.push_back(t.empty() ? Vector2(0.0f) : Vector2(t[index * 2], 1.0f - t[index * 2 + 1]));
            colors.push_back(c.empty()
                                 ? Color{}
                                 : Color{c[index * 4], c[index * 4 + 1], c[index * 4 + 2], c[index * 4 + 3]});
        }
        anyNormals = anyNormals || !n.empty();
        anyUvs = anyUvs || !t.empty();
        anyColors = anyColors || !c.empty();
        std::vector<std::uint32_t> indices;
        if (primitive.indices >= 0 && primitive.indices < static_cast<int>(model.accessors.size())) {
            if (!ReadIndices(model, primitive.indices, indices, problem)) {
                return false;
            }
        } else {
            // Without an index accessor the vertices form triangles in stored order: 0, 1, 2, then
            // 3, 4, 5.
            indices.resize(count);
            for (std::size_t index = 0; index < count; ++index) {
                indices[index] = static_cast<std::uint32_t>(index);
            }
        }
        // The loop below reads three indices per step, so a leftover one or two would take it past
        // the end.
        if (indices.size() % 3 != 0) {
            problem = "a triangle primitive has an index count that is not a multiple of 3";
            return false;
        }
        std::vector<std::uint32_t> triangles;
        triangles.reserve(indices.size());
        for (std::size_t index = 0; index < indices.size(); index += 3) {
            // Compared with the local count before base is added; afterwards a bad index could
            // land on another primitive's vertex and go unnoticed.
            if (indices[index] >= count || indices[index + 1] >= count || indices[index + 2] >= count) {
                problem = "an index is past the primitive's vertices";
                return false;
            }
            // The mirror turns the winding around; swapping two corners restores outward faces.
            triangles.insert(triangles.end(),
                             {base + indices[index], base + indices[index + 2], base + indices[index + 1]});
        }
        // An empty list is pushed too, so sub-mesh numbers follow the order in which triangle
        // primitives were visited.
        subMeshes.push_back(std::move(triangles));
        return true;
    }

    const tinygltf::Model& model;
};

} // namespace

// Reads from file, but names it as shown in failure messages.
Result<std::unique_ptr<Mesh>> LoadGltfMesh(const std::filesystem::path& file, const std::string& shown) {
    using MeshResult = Result<std::unique_ptr<Mesh>>;
    tinygltf::TinyGLTF loader;
    // Has to be set before loading, because images are handled during the parse.
    loader.SetImageLoader(SkipImage, nullptr);
    tinygltf::Model model;
    std::string error;
    std::string warning;
    // Only these two spellings select the binary parser; any other extension is read as JSON text.
    const bool binary = file.extension() == ".glb" || file.extension() == ".GLB";
    const bool loaded = binary ? loader.LoadBinaryFromFile(&model, &error, &warning, file.string())
                               : loader.LoadASCIIFromFile(&model, &error, &warning, file.string());
    if (!loaded) {
        return MeshResult::Failure(
            fmt::format("{}: not a readable glTF file ({})", shown, error.empty() ? warning : error));
    }
    Assembler assembler(model);
    std::vector<int> roots;
    // defaultScene is negative when the file names none, and the first scene is then used.
    const int sceneIndex = model.defaultScene >= 0 ? model.defaultScene : 0;
    if (sceneIndex < static_cast<int>(model.scenes.size())) {
        roots = model.scenes[sceneIndex].nodes;
    } else {
        for (int index = 0; index < static_cast<int>(model.nodes.size()); ++index) {
            roots.push_back(index);
        }
    }
    for (int root : roots) {
        if (!assembler.Node(root, Matrix4(1.0f), 0)) {
            return MeshResult::Failure(fmt::format("{}: {}", shown, assembler.problem));
        }
    }
    if (assembler.subMeshes.empty()) {
        return MeshResult::Failure(fmt::format("{}: the file holds no triangles", shown));
    }
    auto mesh = std::make_unique<Mesh>();
    mesh->SetName(file.stem().string());
    mesh->SetVertices(std::move(assembler.positions));
    // Without this test the zero placeholders would be handed over as if they were real normals.
    if (assembler.anyNormals) {
        mesh->SetNormals(std::move(assembler.normals));
    }
    if (assembler.anyUvs) {
        mesh->SetUVs(0, assembler.uvs);
    }
    if (assembler.anyColors) {
        mesh->SetColors(std::move(assembler.colors));
    }
    mesh->SetSubMeshCount(static_cast<int>(assembler.subMeshes.size()));
    for (std::size_t index = 0; index < assembler.subMeshes.size(); ++index) {
        // The number in the message is the sub-mesh index, counted over the whole walk, so it can
        // differ from the primitive's position within its glTF mesh.
        if (!mesh->SetTriangles(std::move(assembler.subMeshes[index]), static_cast<int>(index))) {
            return MeshResult::Failure(fmt::format("{}: primitive {} has bad triangles", shown, index));
        }
    }
    // Done last, since deriving normals takes both the positions and the triangles.
    if (!assembler.anyNormals) {
        mesh->RecalculateNormals();
    }
    return mesh;
}

} // namespace engine::detail
