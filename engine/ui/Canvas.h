#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class RectTransform;

/// How a canvas is placed on the screen. Screen-space overlay: drawn over the 3D view, one canvas unit
/// is one screen pixel times the scale factor, and no camera takes part.
enum class CanvasRenderMode { ScreenSpaceOverlay };

/// The root of an interface: the graphics below it are laid out against the screen and drawn over the
/// 3D view each frame, children after parents. Root canvases draw in ascending `sortingOrder` (scene
/// order among equals), so the highest order is on top. A canvas nested under another draws with its
/// root; disabling it hides its part of the tree.
class Canvas final : public Component {
public:
    static void Register();

    CanvasRenderMode renderMode = CanvasRenderMode::ScreenSpaceOverlay;
    int sortingOrder = 0;
    /// Snaps the corners of everything drawn to whole screen pixels (crisper, may jitter when moving).
    bool pixelPerfect = false;
    /// The display it shows on. There is one display, 0: canvases for others are neither drawn nor hit.
    int targetDisplay = 0;

    /// Enabled, active, and on the existing display.
    bool IsShown() const;

    /// No canvas (enabled or not) on an object above this one.
    bool IsRootCanvas() const;
    /// The topmost canvas of this hierarchy (this one when it is the root).
    Canvas* RootCanvas() const;
    /// Screen pixels per canvas unit, from the root's canvas scaler (1 without an enabled one).
    float ScaleFactor() const;
    /// The root canvas's size in canvas units: the screen size divided by the scale factor.
    Vector2 CanvasSize() const;
    RectTransform* GetRectTransform() const;
};

} // namespace engine
