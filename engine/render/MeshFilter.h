#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/Mesh.h"
#include "engine/render/Primitives.h"

namespace engine {

/// Gives its scene object's renderer a mesh: an asset (a glTF file, a mesh made in code) or, when none
/// is set, a built-in primitive.
class MeshFilter final : public Component {
public:
    Ref<Mesh> mesh;
    PrimitiveType primitive = PrimitiveType::None;

    /// The mesh drawn (shared with every filter that uses it), or null.
    Mesh* GetSharedMesh() const;

    void SetSharedMesh(Mesh* value) { mesh = value; }

    static void Register();
};

} // namespace engine
