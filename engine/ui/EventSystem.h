#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/PointerEventData.h"

#include <string_view>
#include <vector>

namespace engine {

/// Routes pointer input to the interface: each frame (step 2, also at time scale 0) the pointer events
/// fed since the last frame are ray cast against every canvas with a GraphicRaycaster, and enter, exit,
/// down, up, click, begin-drag, drag and end-drag events go to the handlers under the pointer. One per
/// scene; without an enabled one, pointer input is dropped.
class EventSystem final : public Component {
public:
    static void Register();

    /// Pixels a pressed pointer must move before a drag begins.
    int pixelDragThreshold = 10;

    /// The event system in charge (the first enabled one), or null.
    static EventSystem* Current();

    /// Device side: a pointer event in screen pixels (origin bottom left, y up), dispatched at the next
    /// frame's device step in the order fed. Touches use their finger id, the mouse kMousePointerId
    /// (Moved without a press is a hover).
    static void FeedPointer(int pointerId, PointerPhase phase, Vector2 position);

    /// Whether the pointer (a finger id, or kMousePointerId) is over an interface element: over a
    /// ray-cast target at its last event. False for unknown pointers and for touches that have ended.
    static bool IsPointerOverGameObject(int pointerId = kMousePointerId);

    /// Clicks the interface element at an object path ("Canvas/Menu/Play"): a pointer down and up at
    /// the centre of its rectangle, through the event system, at the next device step. Returns false
    /// (logged as an error) when there is no event system, no such object, it is inactive or has no
    /// RectTransform; warns when something else covers its centre.
    static bool ClickByPath(std::string_view objectPath);

    /// Every ray-cast target under a screen point, topmost first: higher canvas sorting order first,
    /// then later drawn first.
    static std::vector<RaycastResult> RaycastAll(Vector2 screenPoint);

    /// The state of a pointer the event system knows (pressed touches, the mouse), or null.
    static const PointerEventData* GetPointerEventData(int pointerId);

protected:
    void OnEnable() override;
    void OnDisable() override;
};

} // namespace engine
