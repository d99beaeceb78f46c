#pragma once

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

#include <vector>

namespace engine {

class Camera;
class GraphicRaycaster;

/// The pointer id of the mouse; touches use their finger id (0 and up).
inline constexpr int kMousePointerId = -1;
/// The pointer id of clicks made by EventSystem::ClickByPath.
inline constexpr int kScriptedPointerId = 1000;

/// What a pointer does, as its device reports it.
enum class PointerPhase {
    Began,      ///< pressed (a finger touches, the left mouse button goes down)
    Moved,      ///< moved, pressed or not (an unpressed mouse only hovers)
    Stationary, ///< held without moving
    Ended,      ///< released
    Canceled,   ///< taken away by the system: released without a click
};

/// One hit of a ray cast: a graphic's object under a screen point.
struct RaycastResult {
    Ref<SceneObject> gameObject;
    Ref<GraphicRaycaster> module;
    /// Draw index within its canvas: higher is drawn later, on top.
    int depth = 0;
    /// Its root canvas's sorting order.
    int sortingOrder = 0;
    Vector2 screenPosition{0.0f, 0.0f};

    bool IsValid() const { return static_cast<bool>(gameObject); }
};

/// The state of one pointer, handed to every handler the event system calls.
class PointerEventData {
public:
    /// Finger id of a touch; kMousePointerId for the mouse.
    int pointerId = kMousePointerId;
    /// Screen pixels, origin bottom left, y up.
    Vector2 position{0.0f, 0.0f};
    /// Movement since the last event of this pointer, in pixels.
    Vector2 delta{0.0f, 0.0f};
    /// Where the current press began.
    Vector2 pressPosition{0.0f, 0.0f};
    /// The object the pointer is over (the topmost ray-cast target), or null.
    Ref<SceneObject> pointerEnter;
    /// The object that took the press (its pointer-down or click handler), or null.
    Ref<SceneObject> pointerPress;
    /// The object hit when the press began, handler or not.
    Ref<SceneObject> rawPointerPress;
    /// The object receiving drag events, or null.
    Ref<SceneObject> pointerDrag;
    /// The object that took the previous press (for counting clicks).
    Ref<SceneObject> lastPress;
    RaycastResult pointerCurrentRaycast;
    RaycastResult pointerPressRaycast;
    /// Objects currently hovered: the entered object and its ancestors with enter handlers.
    std::vector<Ref<SceneObject>> hovered;
    /// The release would still be a click.
    bool eligibleForClick = false;
    bool dragging = false;
    /// A drag starts only after the pointer has moved the event system's drag threshold.
    bool useDragThreshold = true;
    /// Presses in quick succession on the same object.
    int clickCount = 0;
    /// Unscaled time of the last press, in seconds.
    float clickTime = 0.0f;
    /// The camera of the canvas entered and pressed: null for overlay canvases.
    const Camera* enterEventCamera = nullptr;
    const Camera* pressEventCamera = nullptr;
    /// Set by a handler that consumed the event.
    bool used = false;

    void Use() { used = true; }

    bool IsPointerMoving() const { return delta.x != 0.0f || delta.y != 0.0f; }
};

} // namespace engine
