/*
 * Shared machinery for layout groups: it collects the children to place, refreshes size totals and
 * writes child rectangles. Derived classes supply CalculateLayoutInput, which should store its
 * results through SetTotals, and SetLayoutAlongAxis, which does the placing. Size queries and
 * SetLayout both recalculate an axis before using its totals.
 */
#include "engine/ui/LayoutGroup.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/data/Reflection.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void LayoutGroup::Register() {
    TypeBuilder<RectOffset>("RectOffset")
        .Field("left", &RectOffset::left)
        .Field("right", &RectOffset::right)
        .Field("top", &RectOffset::top)
        .Field("bottom", &RectOffset::bottom);
    TypeBuilder<LayoutGroup>("LayoutGroup")
        .Base<Component>()
        .Field("padding", &LayoutGroup::padding)
        .Field("childAlignment", &LayoutGroup::childAlignment);
}

// Keeps the children in hierarchy order. A disabled LayoutElement has no say, so its ignoreLayout
// flag is disregarded.
std::vector<RectTransform*> LayoutGroup::RectChildren() const {
    std::vector<RectTransform*> children;
    for (const Transform* child : GetTransform().Children()) {
        const SceneObject& object = child->GetSceneObject();
        if (!object.ActiveInHierarchy()) {
            continue;
        }
        RectTransform* rect = object.GetComponent<RectTransform>();
        const LayoutElement* element = object.GetComponent<LayoutElement>();
        if (rect == nullptr || (element != nullptr && element->IsEnabled() && element->ignoreLayout)) {
            continue;
        }
        children.push_back(rect);
    }
    return children;
}

Rect LayoutGroup::OwnRect() const {
    const RectTransform* rect = GetComponent<RectTransform>();
    return rect != nullptr ? rect->GetRect() : Rect{};
}

// Recalculates on each query, because the children may have changed since the totals were last
// written.
float LayoutGroup::GetMinSize(int axis) const {
    CalculateLayoutInput(axis);
    return totalMin[axis];
}

float LayoutGroup::GetPreferredSize(int axis) const {
    CalculateLayoutInput(axis);
    return totalPreferred[axis];
}

float LayoutGroup::GetFlexibleSize(int axis) const {
    CalculateLayoutInput(axis);
    return totalFlexible[axis];
}

void LayoutGroup::SetLayout() {
    if (GetComponent<RectTransform>() == nullptr) {
        return;
    }
    CalculateLayoutInput(0);
    SetLayoutAlongAxis(0);
    // Must follow the horizontal placement, or heights would be measured against old widths.
    CalculateLayoutInput(1);
    SetLayoutAlongAxis(1);
}

void LayoutGroup::SetTotals(int axis, float minimum, float preferred, float flexible) const {
    totalMin[axis] = minimum;
    totalPreferred[axis] = preferred;
    totalFlexible[axis] = flexible;
}

float LayoutGroup::AlignmentOnAxis(int axis) const {
    return axis == 0 ? HorizontalAlignment(childAlignment) : VerticalAlignment(childAlignment);
}

// In a group 200 wide with padding of 10 on both sides, a centred block of 100 leaves a surplus of
// 80 and starts at 10 + 40 = 50. If the block is too long the surplus is negative, so centred
// content overflows evenly and end-aligned content overflows at the start.
float LayoutGroup::GetStartOffset(int axis, float requiredSpaceWithoutPadding) const {
    const float requiredSpace = requiredSpaceWithoutPadding +
                                static_cast<float>(axis == 0 ? padding.Horizontal() : padding.Vertical());
    const float availableSpace = OwnRect().Size()[axis];
    const float surplus = availableSpace - requiredSpace;
    return static_cast<float>(axis == 0 ? padding.left : padding.top) + surplus * AlignmentOnAxis(axis);
}

void LayoutGroup::SetChildAlongAxis(RectTransform& child, int axis, float position, float size, float scale) {
    // Anchored to the top-left corner: x grows rightwards, positions grow downwards from the top.
    child.anchorMin[axis] = axis == 0 ? 0.0f : 1.0f;
    // With both anchors at one point the parent's size drops out, so sizeDelta is the child's size
    // itself.
    child.anchorMax[axis] = axis == 0 ? 0.0f : 1.0f;
    child.sizeDelta[axis] = size;
    // Converts an edge distance to a pivot position. Position 10, size 100, pivot 0.5 and scale 1
    // give 60 horizontally and -60 vertically.
    child.anchoredPosition[axis] = axis == 0 ? position + size * child.pivot[axis] * scale
                                             : -position - size * (1.0f - child.pivot[axis]) * scale;
}

// Takes sizeDelta as the size, which holds when the child's anchors coincide on this axis.
void LayoutGroup::SetChildPositionAlongAxis(RectTransform& child, int axis, float position, float scale) {
    SetChildAlongAxis(child, axis, position, child.sizeDelta[axis], scale);
}

} // namespace engine
