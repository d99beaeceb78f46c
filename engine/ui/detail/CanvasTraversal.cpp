/*
 * Walks scene objects under root canvases, once to place rectangles and run layout controllers,
 * once to gather graphics. Both walks visit a parent before its children and skip inactive
 * subtrees. Only the gathering walk stops at a disabled nested canvas; layout continues below it.
 */
#include "engine/ui/detail/CanvasTraversal.h"

#include "engine/core/Find.h"
#include "engine/core/Hooks.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>

namespace engine::detail {
namespace {

void CollectGraphics(const SceneObject& object, bool isRoot, std::vector<Graphic*>& out) {
    if (!object.ActiveInHierarchy()) {
        return;
    }
    const Canvas* canvas = object.GetComponent<Canvas>();
    if (canvas != nullptr && !canvas->IsEnabled() && !isRoot) {
        return;
    }
    // Added before the children are visited, so children draw over their parent.
    for (Graphic* graphic : object.GetComponents<Graphic>()) {
        if (graphic->IsEnabled()) {
            out.push_back(graphic);
        }
    }
    for (const Transform* child : object.GetTransform().Children()) {
        CollectGraphics(child->GetSceneObject(), false, out);
    }
}

void LayOut(SceneObject& object) {
    if (!object.ActiveInHierarchy()) {
        return;
    }
    if (const RectTransform* rect = object.GetComponent<RectTransform>()) {
        // Placed before the controllers run and before any child is laid out.
        rect->ApplyToTransform();
    }
    const std::size_t count = object.Components().size();
    // The count is taken up front, so components added by a controller wait for the next pass. The
    // size is read again each time in case a controller removes some.
    for (std::size_t index = 0; index < count && index < object.Components().size(); ++index) {
        Component& component = *object.Components()[index];
        if (auto* controller = dynamic_cast<ILayoutController*>(&component);
            controller != nullptr && component.IsEnabled()) {
            Hooks::Guarded(component, "layout", [controller] { controller->SetLayout(); });
        }
    }
    // Children are copied: a layout controller may not reorder them, but a guard may disable things.
    const std::vector<Transform*> children = object.GetTransform().Children();
    for (Transform* child : children) {
        LayOut(child->GetSceneObject());
    }
}

} // namespace

std::vector<Canvas*> RootCanvasesInDrawOrder() {
    std::vector<Canvas*> roots;
    for (Canvas* canvas : FindObjectsOfType<Canvas>()) {
        if (canvas->IsShown() && canvas->IsRootCanvas()) {
            roots.push_back(canvas);
        }
    }
    // A stable sort keeps the found order among canvases with equal sortingOrder.
    std::stable_sort(roots.begin(), roots.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    return roots;
}

std::vector<Graphic*> GraphicsInDrawOrder(const Canvas& root) {
    std::vector<Graphic*> graphics;
    if (root.IsEnabled()) {
        CollectGraphics(root.GetSceneObject(), true, graphics);
    }
    return graphics;
}

void LayOutCanvas(const Canvas& root) {
    LayOut(root.GetSceneObject());
}

} // namespace engine::detail
