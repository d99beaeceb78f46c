#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/Rect.h"

#include <array>

namespace engine {

class Canvas;

/// The interface rectangle of a scene object, beside its Transform. Its anchors are fractions of the
/// parent's rectangle; the rectangle's size is the anchors' span plus `sizeDelta`; its pivot (a fraction
/// of its own size) sits at `anchoredPosition` from the pivot-weighted anchor point. The transform's
/// local x and y follow from these (written by the interface before it draws, and by every query below);
/// its z, rotation and scale stay the transform's own. Under an overlay canvas, world units are screen
/// pixels (origin bottom left, y up).
class RectTransform final : public Component {
public:
    static void Register();

    enum class Axis { Horizontal, Vertical };
    enum class Edge { Left, Right, Top, Bottom };

    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 anchoredPosition{0.0f, 0.0f};
    Vector2 sizeDelta{100.0f, 100.0f};

    /// The rectangle in this object's local space (the pivot at the origin), in canvas units. A root
    /// canvas's rectangle is the screen in canvas units.
    Rect GetRect() const;
    /// The rectangle transform of the parent object, or null.
    RectTransform* GetParentRect() const;
    /// Corners in local space: bottom left, top left, top right, bottom right (z 0).
    std::array<Vector3, 4> GetLocalCorners() const;
    /// Corners in world space (screen pixels under an overlay canvas), same order.
    std::array<Vector3, 4> GetWorldCorners() const;
    /// The pivot in world space (its screen position under an overlay canvas).
    Vector3 GetPosition() const;

    /// Corner offsets from the anchors: lower left and upper right.
    Vector2 GetOffsetMin() const;
    Vector2 GetOffsetMax() const;
    void SetOffsetMin(Vector2 value);
    void SetOffsetMax(Vector2 value);
    /// Resizes along one axis keeping the anchors and the pivot's place.
    void SetSizeWithCurrentAnchors(Axis axis, float size);
    /// Anchors to one parent edge, `inset` units in from it, with `size` along that axis.
    void SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size);
    /// Sets `anchoredPosition` so that the pivot lands at `localPosition` in the parent's space.
    void SetLocalPosition(Vector2 localPosition);

    /// Writes the transform's local x and y (and, for a root canvas, its screen placement and scale)
    /// from the rectangle of every rect transform above it and this one.
    void ApplyToTransform() const;

    /// The canvas this rectangle is drawn with (the nearest enabled one above or on it), or null.
    Canvas* GetCanvas() const;

private:
    Vector2 ParentSize() const;
    /// The pivot's position in the parent's local space.
    Vector2 LocalPivotPosition() const;
    void ApplyOwn() const;
};

} // namespace engine
