#pragma once

#include "engine/ui/LayoutGroup.h"

namespace engine {

/// Lines its children up in a row or a column, `spacing` apart. Along the line, children get sizes
/// between their minimum and preferred sizes as the room allows, and share what is left by their
/// flexible sizes; across it, they fill the room up to their preferred size (or all of it when
/// flexible). Controlled sizes come from the children's layout elements; uncontrolled ones stay as set.
class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    static void Register();

    float spacing = 0.0f;
    /// Children's flexible sizes are at least 1 on that axis.
    bool childForceExpandWidth = true;
    bool childForceExpandHeight = true;
    /// The group sets the children's sizes on that axis.
    bool childControlWidth = true;
    bool childControlHeight = true;
    /// Sizes are multiplied by the children's local scale on that axis.
    bool childScaleWidth = false;
    bool childScaleHeight = false;
    /// Place the children from last to first.
    bool reverseArrangement = false;

protected:
    explicit HorizontalOrVerticalLayoutGroup(bool isVertical) : vertical(isVertical) {}

    void CalculateLayoutInput(int axis) const override;
    void SetLayoutAlongAxis(int axis) override;

private:
    struct ChildSizes {
        float minimum = 0.0f;
        float preferred = 0.0f;
        float flexible = 0.0f;
    };

    ChildSizes GetChildSizes(const RectTransform& child, int axis) const;

    bool ControlsSize(int axis) const { return axis == 0 ? childControlWidth : childControlHeight; }

    bool UsesScale(int axis) const { return axis == 0 ? childScaleWidth : childScaleHeight; }

    bool ForcesExpand(int axis) const { return axis == 0 ? childForceExpandWidth : childForceExpandHeight; }

    bool vertical;
};

/// Children in a row, left to right.
class HorizontalLayoutGroup final : public HorizontalOrVerticalLayoutGroup {
public:
    static void Register();

    HorizontalLayoutGroup() : HorizontalOrVerticalLayoutGroup(false) {}
};

/// Children in a column, top to bottom.
class VerticalLayoutGroup final : public HorizontalOrVerticalLayoutGroup {
public:
    static void Register();

    VerticalLayoutGroup() : HorizontalOrVerticalLayoutGroup(true) {}
};

} // namespace engine
