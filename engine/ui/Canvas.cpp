/*
 * Finds a canvas's place in its hierarchy and its size in canvas units. Root, scale and size are
 * worked out afresh on each call, so reparenting or a screen resize shows at once. CanvasSize
 * divides by ScaleFactor, which starts from RootCanvas, so a nested canvas reports the same
 * figures as its root.
 */
#include "engine/ui/Canvas.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/data/Reflection.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void Canvas::Register() {
    EnumBuilder<CanvasRenderMode>("CanvasRenderMode")
        .Value("ScreenSpaceOverlay", CanvasRenderMode::ScreenSpaceOverlay);
    TypeBuilder<Canvas>("Canvas")
        .Base<Component>()
        .Field("renderMode", &Canvas::renderMode)
        .Field("sortingOrder", &Canvas::sortingOrder)
        .Field("pixelPerfect", &Canvas::pixelPerfect)
        .Field("targetDisplay", &Canvas::targetDisplay);
}

bool Canvas::IsRootCanvas() const {
    for (Transform* parent = GetTransform().GetParent(); parent != nullptr; parent = parent->GetParent()) {
        if (parent->GetSceneObject().GetComponent<Canvas>() != nullptr) {
            return false;
        }
    }
    return true;
}

bool Canvas::IsShown() const {
    return IsActiveAndEnabled() && targetDisplay == 0;
}

Canvas* Canvas::RootCanvas() const {
    // Starts at this canvas, so a root returns itself. The walk does not stop at the first canvas
    // found: each higher one replaces it, and the last, topmost one wins.
    Canvas* root = const_cast<Canvas*>(this);
    for (Transform* parent = GetTransform().GetParent(); parent != nullptr; parent = parent->GetParent()) {
        if (Canvas* canvas = parent->GetSceneObject().GetComponent<Canvas>()) {
            root = canvas;
        }
    }
    return root;
}

float Canvas::ScaleFactor() const {
    const Canvas* root = RootCanvas();
    const CanvasScaler* scaler = root->GetComponent<CanvasScaler>();
    if (scaler == nullptr || !scaler->IsEnabled()) {
        return 1.0f;
    }
    return scaler->ComputeScaleFactor(
        Vector2{static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())});
}

Vector2 Canvas::CanvasSize() const {
    const Vector2 screen{static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())};
    // With a factor of 2, a 1920 x 1080 screen measures 960 x 540 canvas units.
    return screen / ScaleFactor();
}

RectTransform* Canvas::GetRectTransform() const {
    return GetComponent<RectTransform>();
}

} // namespace engine
