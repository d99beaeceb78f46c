#pragma once

#include "engine/core/Component.h"

namespace engine {

/// Something that tells layout groups how big it wants to be along an axis (0 horizontal, 1 vertical).
/// A negative answer means "no opinion"; among the components of one object the highest priority with
/// an opinion wins, and within one priority the largest value.
class ILayoutElement {
public:
    virtual ~ILayoutElement() = default;
    virtual float GetMinSize(int axis) const = 0;
    virtual float GetPreferredSize(int axis) const = 0;
    virtual float GetFlexibleSize(int axis) const = 0;

    virtual int GetLayoutPriority() const { return 0; }
};

/// Something that places the rectangles of its object's children (layout groups, sliders' handles);
/// the interface calls it on every frame before drawing, parents before children.
class ILayoutController {
public:
    virtual ~ILayoutController() = default;
    virtual void SetLayout() = 0;
};

/// Designer overrides of an object's layout sizes (priority 1); negative values leave a size alone.
class LayoutElement final : public Component, public ILayoutElement {
public:
    static void Register();

    /// Layout groups skip this object entirely.
    bool ignoreLayout = false;
    float minWidth = -1.0f;
    float minHeight = -1.0f;
    float preferredWidth = -1.0f;
    float preferredHeight = -1.0f;
    float flexibleWidth = -1.0f;
    float flexibleHeight = -1.0f;
    int layoutPriority = 1;

    float GetMinSize(int axis) const override { return axis == 0 ? minWidth : minHeight; }

    float GetPreferredSize(int axis) const override { return axis == 0 ? preferredWidth : preferredHeight; }

    float GetFlexibleSize(int axis) const override { return axis == 0 ? flexibleWidth : flexibleHeight; }

    int GetLayoutPriority() const override { return layoutPriority; }
};

class RectTransform;

/// Layout sizes of a rectangle from the enabled layout elements on its object (0 when none answers).
namespace LayoutUtility {
float GetMinSize(const RectTransform& rect, int axis);
/// At least the minimum size.
float GetPreferredSize(const RectTransform& rect, int axis);
float GetFlexibleSize(const RectTransform& rect, int axis);
} // namespace LayoutUtility

} // namespace engine
