/*
 * Forwards the frame's touches to the event system first, then at most one event from the mouse
 * itself. The last mouse position is stored on both ways out, so movement made while the mouse is
 * locked, absent or acting as a touch is not reported later as a move.
 */
#include "engine/ui/detail/InputFeed.h"

#include "engine/input/Cursor.h"
#include "engine/input/Input.h"
#include "engine/ui/EventSystem.h"

namespace engine::detail {
namespace {

PointerPhase ToPointerPhase(TouchPhase phase) {
    switch (phase) {
    case TouchPhase::Began:
        return PointerPhase::Began;
    case TouchPhase::Moved:
        return PointerPhase::Moved;
    case TouchPhase::Stationary:
        return PointerPhase::Stationary;
    case TouchPhase::Ended:
        return PointerPhase::Ended;
    case TouchPhase::Canceled:
        return PointerPhase::Canceled;
    }
    // Reached only by a value outside the enumerators; treating it as canceled ends the pointer
    // without a click.
    return PointerPhase::Canceled;
}

} // namespace

void InputFeed::FeedFrame() {
    bool mouseIsTouch = false;
    for (const Touch& touch : Input::Touches()) {
        mouseIsTouch = mouseIsTouch || touch.fingerId == kMousePointerId;
        EventSystem::FeedPointer(touch.fingerId, ToPointerPhase(touch.phase), touch.position);
    }
    if (mouseIsTouch || !Input::MousePresent() || Cursor::LockState() == CursorLockMode::Locked) {
        lastMousePosition = Input::MousePosition();
        return;
    }
    const Vector2 position = Input::MousePosition();
    // A press or release carries the new position itself, so no separate move is sent for that
    // frame.
    if (Input::GetMouseButtonDown(0)) {
        EventSystem::FeedPointer(kMousePointerId, PointerPhase::Began, position);
    } else if (Input::GetMouseButtonUp(0)) {
        EventSystem::FeedPointer(kMousePointerId, PointerPhase::Ended, position);
    } else if (position != lastMousePosition) {
        // Moved with the button held drags; without it, hovers.
        EventSystem::FeedPointer(kMousePointerId, PointerPhase::Moved, position);
    }
    lastMousePosition = position;
}

} // namespace engine::detail
