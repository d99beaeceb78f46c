/*
 * Computes a renderer's bounds on each call from the sibling MeshFilter's current mesh, carrying
 * its local box through the local-to-world matrix.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/core/Transform.h"
#include "engine/data/Reflection.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/detail/BoundsMath.h"

namespace engine {

Bounds MeshRenderer::GetBounds() const {
    const MeshFilter* filter = GetComponent<MeshFilter>();
    const Mesh* mesh = filter != nullptr ? filter->GetSharedMesh() : nullptr;
    // A missing filter and a filter without a mesh both end here.
    if (mesh == nullptr) {
        return Renderer::GetBounds();
    }
    return detail::TransformBounds(mesh->GetBounds(), GetTransform().LocalToWorldMatrix());
}

void MeshRenderer::Register() {
    TypeBuilder<MeshRenderer>("MeshRenderer").Base<Renderer>();
}

} // namespace engine
