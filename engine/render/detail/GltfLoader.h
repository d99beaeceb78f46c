#pragma once

#include "engine/core/Result.h"
#include "engine/render/Mesh.h"

#include <filesystem>
#include <memory>
#include <string>

namespace engine::detail {

/// Reads a glTF 2.0 file (.gltf with its buffers, or .glb) into one mesh: every triangle primitive of
/// every mesh node of the default scene, placed by its node transforms, each primitive a sub-mesh.
/// Positions, normals, the first texture coordinates and the first colours are read. glTF's
/// right-handed axes are mirrored in x into the engine's, so a model's front (+z) stays its front.
Result<std::unique_ptr<Mesh>> LoadGltfMesh(const std::filesystem::path& file, const std::string& shown);

} // namespace engine::detail
