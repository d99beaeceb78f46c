#pragma once

#include "engine/core/Math.h"

#include <optional>
#include <string_view>

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

/// The finger id under which the left mouse button appears in the touch list while mouse-as-touch is
/// on; real and scripted fingers use ids 0 and up. The interface's event system knows the mouse
/// pointer by the same id.
inline constexpr int kMouseFingerId = -1;

/// One finger on the screen during one frame.
struct Touch {
    int fingerId = 0;
    TouchPhase phase = TouchPhase::Began;
    /// Screen pixels, origin bottom left.
    Vector2 position{0.0f, 0.0f};
    /// Pixels moved since the previous frame (zero on the frame it began).
    Vector2 deltaPosition{0.0f, 0.0f};
    /// Unscaled seconds of the frame the touch was latched in.
    float deltaTime = 0.0f;
    int tapCount = 1;
};

/// "began", "moved", "stationary", "ended", "cancelled" (or "canceled"); nullopt for other names.
std::optional<TouchPhase> TouchPhaseFromName(std::string_view name);
std::string_view TouchPhaseName(TouchPhase phase);

} // namespace engine
