#pragma once

#include "engine/ui/BaseMeshEffect.h"

namespace engine {

/// Draws a copy of the graphic behind it, moved by `effectDistance` (local units) in `effectColor`.
class Shadow : public BaseMeshEffect {
public:
    static void Register();

    Color effectColor{0.0f, 0.0f, 0.0f, 0.5f};
    Vector2 effectDistance{1.0f, -1.0f};
    /// Multiply the effect's alpha by each quad's own alpha.
    bool useGraphicAlpha = true;

    void ModifyQuads(std::vector<Quad2D>& quads) const override;

protected:
    /// Appends copies of `source` moved by `offset` in the effect colour.
    void AppendCopies(const std::vector<Quad2D>& source, Vector2 offset, std::vector<Quad2D>& out) const;
};

/// Draws four shadow copies, one towards each diagonal, behind the graphic: an outline.
class Outline final : public Shadow {
public:
    static void Register();

    void ModifyQuads(std::vector<Quad2D>& quads) const override;
};

} // namespace engine
