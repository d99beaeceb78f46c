/*
 * Lays children out in one line, as a row or a column depending on `vertical`.
 * `CalculateLayoutInput` first combines the children's sizes into totals for an axis, and
 * `SetLayoutAlongAxis` then compares those totals with the actual size to decide how far children
 * grow or shrink. Both get sizes from `GetChildSizes` and must treat scale and spacing alike, or
 * the line would not fill the room it asked for.
 */
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"

#include "engine/core/Transform.h"
#include "engine/data/Reflection.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>

namespace engine {

void HorizontalOrVerticalLayoutGroup::Register() {
    TypeBuilder<HorizontalOrVerticalLayoutGroup>("HorizontalOrVerticalLayoutGroup")
        .Base<LayoutGroup>()
        .Field("spacing", &HorizontalOrVerticalLayoutGroup::spacing)
        .Field("childForceExpandWidth", &HorizontalOrVerticalLayoutGroup::childForceExpandWidth)
        .Field("childForceExpandHeight", &HorizontalOrVerticalLayoutGroup::childForceExpandHeight)
        .Field("childControlWidth", &HorizontalOrVerticalLayoutGroup::childControlWidth)
        .Field("childControlHeight", &HorizontalOrVerticalLayoutGroup::childControlHeight)
        .Field("childScaleWidth", &HorizontalOrVerticalLayoutGroup::childScaleWidth)
        .Field("childScaleHeight", &HorizontalOrVerticalLayoutGroup::childScaleHeight)
        .Field("reverseArrangement", &HorizontalOrVerticalLayoutGroup::reverseArrangement);
}

// The two concrete types add no fields; their settings are registered on the shared base.
void HorizontalLayoutGroup::Register() {
    TypeBuilder<HorizontalLayoutGroup>("HorizontalLayoutGroup").Base<HorizontalOrVerticalLayoutGroup>();
}

void VerticalLayoutGroup::Register() {
    TypeBuilder<VerticalLayoutGroup>("VerticalLayoutGroup").Base<HorizontalOrVerticalLayoutGroup>();
}

// An uncontrolled child reports its current size as both minimum and preferred, so it is never
// asked to shrink. Forced expansion still gives it a flexible share, which widens its cell but not
// the child itself.
HorizontalOrVerticalLayoutGroup::ChildSizes
HorizontalOrVerticalLayoutGroup::GetChildSizes(const RectTransform& child, int axis) const {
    ChildSizes sizes;
    if (ControlsSize(axis)) {
        sizes.minimum = LayoutUtility::GetMinSize(child, axis);
        sizes.preferred = LayoutUtility::GetPreferredSize(child, axis);
        sizes.flexible = LayoutUtility::GetFlexibleSize(child, axis);
    } else {
        sizes.minimum = child.sizeDelta[axis];
        sizes.preferred = sizes.minimum;
    }
    if (ForcesExpand(axis)) {
        sizes.flexible = std::max(sizes.flexible, 1.0f);
    }
    return sizes;
}

// `acrossLine` is false for a row on axis 0 and a column on axis 1, and true for the other two
// pairings.
void HorizontalOrVerticalLayoutGroup::CalculateLayoutInput(int axis) const {
    const float combinedPadding = static_cast<float>(axis == 0 ? padding.Horizontal() : padding.Vertical());
    // Across the line the group needs its largest child; along it, all of them in a row.
    const bool acrossLine = vertical != (axis == 1);
    float minimumSum = combinedPadding;
    float preferredSum = combinedPadding;
    float flexibleSum = 0.0f;
    const std::vector<RectTransform*> children = RectChildren();
    for (const RectTransform* child : children) {
        ChildSizes sizes = GetChildSizes(*child, axis);
        // Flexible sizes are scaled too, so that shares add up later. With a surplus of 100 and
        // one child of flexible 1 and scale 2, the total is 2, the child grows by 50 unscaled and
        // covers exactly 100.
        if (UsesScale(axis)) {
            const float scale = child->GetTransform().GetLocalScale()[axis];
            sizes.minimum *= scale;
            sizes.preferred *= scale;
            sizes.flexible *= scale;
        }
        if (acrossLine) {
            minimumSum = std::max(sizes.minimum + combinedPadding, minimumSum);
            preferredSum = std::max(sizes.preferred + combinedPadding, preferredSum);
            flexibleSum = std::max(sizes.flexible, flexibleSum);
        } else {
            minimumSum += sizes.minimum + spacing;
            preferredSum += sizes.preferred + spacing;
            flexibleSum += sizes.flexible;
        }
    }
    // The loop adds a gap after each child, so the last is removed: three children of 50 with
    // spacing 10 and padding 20 need 20 + 180 - 10 = 190. With no children no gap was added, and
    // the total stays at the padding.
    if (!acrossLine && !children.empty()) {
        minimumSum -= spacing;
        preferredSum -= spacing;
    }
    // Preferred is raised to the minimum when children report less, so the difference taken in
    // `SetLayoutAlongAxis` is not negative.
    SetTotals(axis, minimumSum, std::max(minimumSum, preferredSum), flexibleSum);
}

// Reads the totals stored for this axis, so `CalculateLayoutInput` must have run for it since the
// children last changed.
void HorizontalOrVerticalLayoutGroup::SetLayoutAlongAxis(int axis) {
    const float size = OwnRect().Size()[axis];
    const bool acrossLine = vertical != (axis == 1);
    const float alignment = AlignmentOnAxis(axis);
    std::vector<RectTransform*> children = RectChildren();
    if (reverseArrangement) {
        // Reverses a local list only; the order of the children in the hierarchy stays.
        std::reverse(children.begin(), children.end());
    }
    if (acrossLine) {
        const float innerSize =
            size - static_cast<float>(axis == 0 ? padding.Horizontal() : padding.Vertical());
        for (RectTransform* child : children) {
            const ChildSizes sizes = GetChildSizes(*child, axis);
            const float scale = UsesScale(axis) ? child->GetTransform().GetLocalScale()[axis] : 1.0f;
            const float upper = sizes.flexible > 0.0f ? size : sizes.preferred;
            // The minimum is applied last and wins even when it overflows. With 80 inside the
            // padding, a child preferring 50 gets 50, a flexible one gets 80, and one with a
            // minimum of 100 gets 100.
            const float space = std::max(sizes.minimum, std::min(innerSize, upper));
            const float start = GetStartOffset(axis, space * scale);
            if (ControlsSize(axis)) {
                SetChildAlongAxis(*child, axis, start, space, scale);
            } else {
                // The child keeps its size and is shifted inside its cell: a 40 wide child in a
                // cell of 100 with alignment 0.5 moves by 30.
                const float offsetInCell = (space - child->sizeDelta[axis]) * alignment;
                SetChildPositionAlongAxis(*child, axis, start + offsetInCell, scale);
            }
        }
        return;
    }
    const float combinedPadding = static_cast<float>(axis == 0 ? padding.Horizontal() : padding.Vertical());
    float position = static_cast<float>(axis == 0 ? padding.left : padding.top);
    float flexibleMultiplier = 0.0f;
    const float surplus = size - TotalPreferred(axis);
    // Spare room goes to one of two uses. If nothing is flexible, the whole line is aligned as a
    // block, with padding taken out of the total first. Otherwise it is shared: 400 available
    // against 300 preferred with a flexible total of 2 gives 50 per unit.
    if (surplus > 0.0f) {
        if (TotalFlexible(axis) == 0.0f) {
            position = GetStartOffset(axis, TotalPreferred(axis) - combinedPadding);
        } else if (TotalFlexible(axis) > 0.0f) {
            flexibleMultiplier = surplus / TotalFlexible(axis);
        }
    }
    float minToPreferred = 0.0f;
    // Fraction of the way from minimum to preferred sizes: with totals of 100 and 300 and a size
    // of 200 it is 0.5, so a child between 20 and 60 gets 40. Below the total minimum it stays 0,
    // and children overflow rather than shrink further. The check avoids dividing by zero.
    if (TotalMin(axis) != TotalPreferred(axis)) {
        minToPreferred =
            std::clamp((size - TotalMin(axis)) / (TotalPreferred(axis) - TotalMin(axis)), 0.0f, 1.0f);
    }
    for (RectTransform* child : children) {
        const ChildSizes sizes = GetChildSizes(*child, axis);
        const float scale = UsesScale(axis) ? child->GetTransform().GetLocalScale()[axis] : 1.0f;
        float childSize = sizes.minimum + (sizes.preferred - sizes.minimum) * minToPreferred;
        childSize += sizes.flexible * flexibleMultiplier;
        if (ControlsSize(axis)) {
            SetChildAlongAxis(*child, axis, position, childSize, scale);
        } else {
            const float offsetInCell = (childSize - child->sizeDelta[axis]) * alignment;
            SetChildPositionAlongAxis(*child, axis, position + offsetInCell, scale);
        }
        // Advances by the cell as it appears on screen, so a child of 50 at scale 2 with spacing
        // 10 moves the next one by 110. For an uncontrolled child the cell counts, not its own
        // size.
        position += childSize * scale + spacing;
    }
}

} // namespace engine
