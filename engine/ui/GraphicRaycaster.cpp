/*
 * Hit-tests one canvas's graphics against a screen point. The candidates come from the root canvas
 * in draw order, and a graphic's index in that list becomes its depth. Those that pass the filters
 * are sorted topmost first and appended to the caller's results, whose earlier entries stay in
 * place.
 */
#include "engine/ui/GraphicRaycaster.h"

#include "engine/core/Transform.h"
#include "engine/data/Reflection.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/detail/CanvasTraversal.h"

#include <algorithm>

namespace engine {

void GraphicRaycaster::Register() {
    TypeBuilder<GraphicRaycaster>("GraphicRaycaster")
        .Base<Component>()
        .Field("ignoreReversedGraphics", &GraphicRaycaster::ignoreReversedGraphics);
}

Canvas* GraphicRaycaster::GetCanvas() const {
    return GetComponent<Canvas>();
}

void GraphicRaycaster::Raycast(Vector2 screenPoint, std::vector<RaycastResult>& results) const {
    const Canvas* canvas = GetCanvas();
    if (canvas == nullptr || !canvas->IsActiveAndEnabled()) {
        return;
    }
    const Canvas* root = canvas->RootCanvas();
    if (!root->IsShown()) {
        return;
    }
    const std::vector<Graphic*> graphics = detail::GraphicsInDrawOrder(*root);
    std::vector<RaycastResult> hits;
    for (std::size_t index = 0; index < graphics.size(); ++index) {
        const Graphic& graphic = *graphics[index];
        // The list spans the whole root, so graphics whose nearest enabled canvas is another one
        // are dropped here; otherwise raycasters on nested canvases would report the same graphic
        // twice.
        if (!graphic.raycastTarget || graphic.GetCanvas() != canvas) {
            continue;
        }
        const RectTransform* rect = graphic.GetRectTransform();
        if (rect == nullptr ||
            !RectTransformUtility::RectangleContainsScreenPoint(*rect, screenPoint, nullptr)) {
            continue;
        }
        if (ignoreReversedGraphics) {
            const Vector3 facing = graphic.GetTransform().GetRotation() * Vectors::Forward;
            // An unrotated graphic gives 1 and one turned 180 degrees about y gives -1. Edge-on
            // gives 0 and is skipped as well.
            if (glm::dot(Vectors::Forward, facing) <= 0.0f) {
                continue;
            }
        }
        RaycastResult hit;
        hit.gameObject = &graphic.GetSceneObject();
        hit.module = const_cast<GraphicRaycaster*>(this);
        // Skipped graphics still use up an index, so depths stay comparable between canvases under
        // the same root.
        hit.depth = static_cast<int>(index);
        hit.sortingOrder = root->sortingOrder;
        hit.screenPosition = screenPoint;
        hits.push_back(hit);
    }
    // Depths are unique within this list, so the unstable sort still gives one definite order.
    std::sort(hits.begin(), hits.end(),
              [](const RaycastResult& a, const RaycastResult& b) { return a.depth > b.depth; });
    results.insert(results.end(), hits.begin(), hits.end());
}

} // namespace engine
