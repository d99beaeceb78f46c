#pragma once

#include "engine/core/Component.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/Rect.h"

#include <vector>

namespace engine {

class RectTransform;

/// Base of the layout groups: places the rectangles of its active children (those not marked
/// `ignoreLayout`) inside its own rectangle less `padding`, every frame before drawing. A placed child is
/// anchored to the group's top-left corner. As a layout element it reports the size its children need.
class LayoutGroup : public Component, public ILayoutElement, public ILayoutController {
public:
    static void Register();

    RectOffset padding;
    /// Where children sit when they do not fill the group.
    TextAnchor childAlignment = TextAnchor::UpperLeft;

    float GetMinSize(int axis) const override;
    float GetPreferredSize(int axis) const override;
    float GetFlexibleSize(int axis) const override;

    /// Horizontal sizes, then horizontal placement, then vertical sizes (which may depend on the widths
    /// just set, as wrapped text does), then vertical placement.
    void SetLayout() override;

protected:
    /// Fills the totals for one axis (0 horizontal, 1 vertical).
    virtual void CalculateLayoutInput(int axis) const = 0;
    virtual void SetLayoutAlongAxis(int axis) = 0;

    std::vector<RectTransform*> RectChildren() const;
    Rect OwnRect() const;
    /// The offset from the group's top or left edge of a block `requiredSpaceWithoutPadding` long,
    /// aligned by `childAlignment`.
    float GetStartOffset(int axis, float requiredSpaceWithoutPadding) const;
    float AlignmentOnAxis(int axis) const;
    /// Places a child `position` units in from the group's top or left edge with `size` along `axis`.
    static void SetChildAlongAxis(RectTransform& child, int axis, float position, float size,
                                  float scale = 1.0f);
    /// The same keeping the child's current size.
    static void SetChildPositionAlongAxis(RectTransform& child, int axis, float position, float scale);
    void SetTotals(int axis, float minimum, float preferred, float flexible) const;

    float TotalMin(int axis) const { return totalMin[axis]; }

    float TotalPreferred(int axis) const { return totalPreferred[axis]; }

    float TotalFlexible(int axis) const { return totalFlexible[axis]; }

private:
    // Written by CalculateLayoutInput, which layout elements' const queries also run.
    mutable float totalMin[2] = {0.0f, 0.0f};
    mutable float totalPreferred[2] = {0.0f, 0.0f};
    mutable float totalFlexible[2] = {0.0f, 0.0f};
};

} // namespace engine
