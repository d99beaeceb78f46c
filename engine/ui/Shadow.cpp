/*
 * Builds drop shadows and outlines by rewriting a graphic's quad list with recoloured, shifted
 * copies placed ahead of the originals. Both effects share AppendCopies and differ only in how
 * many offsets they pass.
 */
#include "engine/ui/Shadow.h"

#include "engine/data/Reflection.h"

namespace engine {

void Shadow::Register() {
    TypeBuilder<Shadow>("Shadow")
        .Base<BaseMeshEffect>()
        .Field("effectColor", &Shadow::effectColor)
        .Field("effectDistance", &Shadow::effectDistance)
        .Field("useGraphicAlpha", &Shadow::useGraphicAlpha);
}

void Outline::Register() {
    TypeBuilder<Outline>("Outline").Base<Shadow>();
}

void Shadow::AppendCopies(const std::vector<Quad2D>& source, Vector2 offset, std::vector<Quad2D>& out) const {
    for (const Quad2D& original : source) {
        Quad2D copy = original;
        for (Vector2& corner : copy.corners) {
            corner += offset;
        }
        copy.color = effectColor;
        // The copy takes the effect's colour outright; only alpha can carry over, so 0.5 over a
        // quad at 0.8 gives 0.4.
        if (useGraphicAlpha) {
            copy.color.a *= original.color.a;
        }
        out.push_back(copy);
    }
}

void Shadow::ModifyQuads(std::vector<Quad2D>& quads) const {
    // A separate list is needed because the copies read from quads. They go in first so that the
    // originals draw over them.
    std::vector<Quad2D> result;
    result.reserve(quads.size() * 2);
    AppendCopies(quads, effectDistance, result);
    result.insert(result.end(), quads.begin(), quads.end());
    quads = std::move(result);
}

void Outline::ModifyQuads(std::vector<Quad2D>& quads) const {
    const Vector2 d = effectDistance;
    std::vector<Quad2D> result;
    // Four diagonal copies plus the original: 10 quads become 50.
    result.reserve(quads.size() * 5);
    AppendCopies(quads, Vector2{d.x, d.y}, result);
    AppendCopies(quads, Vector2{d.x, -d.y}, result);
    AppendCopies(quads, Vector2{-d.x, d.y}, result);
    AppendCopies(quads, Vector2{-d.x, -d.y}, result);
    result.insert(result.end(), quads.begin(), quads.end());
    quads = std::move(result);
}

} // namespace engine
