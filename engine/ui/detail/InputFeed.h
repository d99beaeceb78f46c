#pragma once

#include "engine/core/Math.h"

namespace engine::detail {

/// Turns the input module's touches and mouse of this frame into pointer events for the event system:
/// every touch (the mouse-as-touch finger included) as its phase, and the mouse's own button and
/// hover when it is not already a touch. Nothing from the mouse while the cursor is locked.
class InputFeed {
public:
    /// Call once per frame after the input system has latched.
    void FeedFrame();

private:
    Vector2 lastMousePosition{-1.0f, -1.0f};
};

} // namespace engine::detail
