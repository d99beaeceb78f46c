/*
 * Settles the layout size of an object when several of its components have an opinion. Each
 * LayoutUtility query passes a small reader to LayoutProperty, which scans the components and
 * keeps one winning value. Nothing is stored between queries, so each one asks the components
 * again.
 */
#include "engine/ui/LayoutElement.h"

#include "engine/core/SceneObject.h"
#include "engine/data/Reflection.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>

#include <limits>

namespace engine {
namespace {

// Negative values are dropped before priorities are compared, so a high-priority component without
// an opinion doesn't hide a lower one. With an image preferring 64 at priority 0, a LayoutElement
// at priority 1 saying 40 gives 40, but saying -1 leaves 64.
template <typename Read> float LayoutProperty(const RectTransform& rect, Read&& read) {
    float result = 0.0f;
    int bestPriority = std::numeric_limits<int>::min();
    for (const auto& owned : rect.GetSceneObject().Components()) {
        // ILayoutElement isn't a Component, so the interface has to be found by a run-time cast.
        const auto* element = dynamic_cast<const ILayoutElement*>(owned.get());
        if (element == nullptr || !owned->IsEnabled()) {
            continue;
        }
        const float value = read(*element);
        if (value < 0.0f) {
            continue;
        }
        const int priority = element->GetLayoutPriority();
        if (priority > bestPriority) {
            result = value;
            bestPriority = priority;
        } else if (priority == bestPriority && value > result) {
            result = value;
        }
    }
    return result;
}

} // namespace

void LayoutElement::Register() {
    TypeBuilder<LayoutElement>("LayoutElement")
        .Base<Component>()
        .Field("ignoreLayout", &LayoutElement::ignoreLayout)
        .Field("minWidth", &LayoutElement::minWidth)
        .Field("minHeight", &LayoutElement::minHeight)
        .Field("preferredWidth", &LayoutElement::preferredWidth)
        .Field("preferredHeight", &LayoutElement::preferredHeight)
        .Field("flexibleWidth", &LayoutElement::flexibleWidth)
        .Field("flexibleHeight", &LayoutElement::flexibleHeight)
        .Field("layoutPriority", &LayoutElement::layoutPriority);
}

namespace LayoutUtility {

float GetMinSize(const RectTransform& rect, int axis) {
    return LayoutProperty(rect, [axis](const ILayoutElement& e) { return e.GetMinSize(axis); });
}

float GetPreferredSize(const RectTransform& rect, int axis) {
    // The two sizes may come from different components, so they can disagree: minimum 50 with
    // preferred 30 gives 50.
    return std::max(GetMinSize(rect, axis), LayoutProperty(rect, [axis](const ILayoutElement& e) {
                        return e.GetPreferredSize(axis);
                    }));
}

float GetFlexibleSize(const RectTransform& rect, int axis) {
    return LayoutProperty(rect, [axis](const ILayoutElement& e) { return e.GetFlexibleSize(axis); });
}

} // namespace LayoutUtility
} // namespace engine
