#pragma once

#include "engine/input/Touch.h"

#include <vector>

namespace engine::detail {

/// Fingers as devices report them, turned into one touch list per frame. Every contact shows a Began
/// frame and an Ended (or Canceled) frame, even when the device reports both between two latches.
class TouchTracker {
public:
    /// A finger touches down. A finger with this id that is still down is moved instead.
    void Press(int fingerId, Vector2 position);
    /// Ignored for a finger that is not down.
    void Move(int fingerId, Vector2 position);
    void Release(int fingerId, Vector2 position);
    void Cancel(int fingerId);
    /// Cancels every finger that is down (focus loss).
    void CancelAll();
    /// Whether a finger with this id is down (pressed and not yet released).
    bool IsDown(int fingerId) const;

    /// Builds this frame's touch list; fingers reported as ended are forgotten.
    void Latch(float deltaTime);
    void Clear();

    const std::vector<Touch>& Touches() const { return touches; }

private:
    struct Contact {
        int fingerId = 0;
        Vector2 position{0.0f, 0.0f};
        Vector2 reportedPosition{0.0f, 0.0f};
        bool reported = false;
        bool ended = false;
        bool canceled = false;
    };

    Contact* FindDown(int fingerId);
    const Contact* FindDown(int fingerId) const;

    // In order of touch-down; a released id may appear twice while its end waits to be reported.
    std::vector<Contact> contacts;
    std::vector<Touch> touches;
};

} // namespace engine::detail
