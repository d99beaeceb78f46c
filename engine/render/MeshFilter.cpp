/*
 * Picks the mesh a filter supplies, its own asset or a shared built-in one, and registers the
 * component and its primitive enum by name for reflection.
 */
#include "engine/render/MeshFilter.h"

#include "engine/data/Reflection.h"

namespace engine {

Mesh* MeshFilter::GetSharedMesh() const {
    // An assigned mesh wins even when a primitive is also chosen.
    if (Mesh* set = mesh.Get()) {
        return set;
    }
    return Primitives::GetMesh(primitive);
}

void MeshFilter::Register() {
    EnumBuilder<PrimitiveType>("PrimitiveType")
        .Value("None", PrimitiveType::None)
        .Value("Cube", PrimitiveType::Cube)
        .Value("Sphere", PrimitiveType::Sphere)
        .Value("Capsule", PrimitiveType::Capsule)
        .Value("Cylinder", PrimitiveType::Cylinder)
        .Value("Plane", PrimitiveType::Plane)
        .Value("Quad", PrimitiveType::Quad);
    TypeBuilder<MeshFilter>("MeshFilter")
        .Base<Component>()
        .Field("mesh", &MeshFilter::mesh)
        .Field("primitive", &MeshFilter::primitive);
}

} // namespace engine
