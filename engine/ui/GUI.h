#pragma once

#include "engine/core/Math.h"
#include "engine/ui/Rect.h"

#include <string_view>

namespace engine {

class Texture;

/// The kind of an immediate-mode GUI pass: every frame runs a layout pass, then a repaint pass.
enum class EventType { Layout, Repaint };

/// The GUI event being processed; `current` is null outside the GUI pass.
class Event {
public:
    EventType type = EventType::Layout;

    static const Event* current;
};

/// How a texture fills a GUI rectangle.
enum class ScaleMode {
    StretchToFill, ///< stretched over the whole rectangle
    ScaleAndCrop,  ///< scaled to cover the rectangle, the overflow cropped
    ScaleToFit,    ///< scaled to fit inside the rectangle, centred
};

/// Immediate-mode drawing for `Component::OnGUI`. Rectangles are in GUI pixels: origin at the top left
/// of the screen, y down. Drawing happens in the repaint pass (calls in the layout pass draw nothing),
/// tinted by `color` and placed through `matrix`. Each component's pass starts with a white colour and an
/// identity matrix; its `depth` is kept from its last pass. After the pass, components are drawn in
/// descending depth (lower depth on top), in component order among equal depths, over the canvases.
class GUI {
public:
    /// Multiplies everything drawn.
    static Color color;
    /// Ordering between components: lower is drawn on top.
    static int depth;
    /// Applied to everything drawn, in GUI pixels.
    static Matrix4 matrix;

    /// `image` may be null (draws nothing).
    static void DrawTexture(const Rect& position, const Texture* image,
                            ScaleMode scaleMode = ScaleMode::StretchToFill, float imageAspect = 0.0f);
    /// A solid rectangle in `fill`, tinted by `color`.
    static void DrawRect(const Rect& position, Color fill);
    /// A translucent dark box with `text` centred in it.
    static void Box(const Rect& position, std::string_view text = {});
    /// Text in the default font, at the top left of the rectangle, wrapped to its width.
    static void Label(const Rect& position, std::string_view text);
};

class GUIUtility {
public:
    /// Turns `GUI::matrix` by `angle` degrees (clockwise on the screen) about `pivot` (GUI pixels);
    /// it stays turned for the rest of the component's pass.
    static void RotateAroundPivot(float angle, Vector2 pivot);
    /// Scales `GUI::matrix` about `pivot`.
    static void ScaleAroundPivot(Vector2 scale, Vector2 pivot);
};

} // namespace engine
