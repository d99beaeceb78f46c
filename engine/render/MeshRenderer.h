#pragma once

#include "engine/render/Renderer.h"

namespace engine {

/// Draws the mesh of the MeshFilter on the same scene object with the renderer's materials.
class MeshRenderer final : public Renderer {
public:
    /// The mesh filter's mesh placed by the transform.
    Bounds GetBounds() const override;

    static void Register();
};

} // namespace engine
