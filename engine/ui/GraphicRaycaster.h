#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/PointerEventData.h"

#include <vector>

namespace engine {

class Canvas;

/// Finds the graphics of the canvas on its object under a screen point, for the event system. Only
/// graphics that are ray-cast targets count; transparent ones do too.
class GraphicRaycaster final : public Component {
public:
    static void Register();

    /// Skip graphics turned away from the viewer (a rectangle rotated 180 degrees about y).
    bool ignoreReversedGraphics = true;

    /// Appends the hits under `screenPoint`, topmost (last drawn) first. Nothing when the canvas on this
    /// object is missing, disabled or its root canvas is disabled.
    void Raycast(Vector2 screenPoint, std::vector<RaycastResult>& results) const;

    Canvas* GetCanvas() const;
};

} // namespace engine
