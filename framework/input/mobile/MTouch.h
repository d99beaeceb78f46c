#pragma once

#include "engine/core/Math.h"
#include "framework/input/mobile/MTouchManager.h"

namespace VeltraFPSRuntime::Mobile {

/// Static queries of the touch-swipe look area, through its manager (created on first use when the
/// scene has none). Every query answers 0, zero or false while the manager is missing or destroyed.
class MTouch {
public:
    MTouch() = delete;

    static float GetVertical();
    static float GetHorizontal();
    static float GetVerticalRaw();
    static float GetHorizontalRaw();
    static engine::Vector2 GetDirection();
    static bool GetSwipe(SwipeDirection direction);

    /// The manager queries go to, or null.
    static MTouchManager* TouchManagerInstance();
};

} // namespace VeltraFPSRuntime::Mobile
