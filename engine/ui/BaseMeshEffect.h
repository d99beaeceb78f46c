#pragma once

#include "engine/core/Component.h"
#include "engine/render/DrawList2D.h"

#include <vector>

namespace engine {

/// A component that changes the quads of the graphic on its object before they are drawn (shadows,
/// outlines). Effects run in component order; disabled ones are skipped.
class BaseMeshEffect : public Component {
public:
    static void Register();

    /// `quads` are in the graphic's local space, in draw order.
    virtual void ModifyQuads(std::vector<Quad2D>& quads) const = 0;
};

} // namespace engine
