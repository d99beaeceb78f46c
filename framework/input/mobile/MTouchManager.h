#pragma once

#include "engine/core/Math.h"
#include "framework/core/MobileSingleton.h"

namespace VeltraFPSRuntime::Mobile {

enum class SwipeDirection { None = 0, Up = 1, Down = 2, Left = 3, Right = 4 };

/// Reading the touch-swipe look area.
class ITouchManager {
public:
    virtual ~ITouchManager() = default;
    virtual float GetVertical() const = 0;
    virtual float GetHorizontal() const = 0;
    /// The value rounded up to a whole number.
    virtual float GetVertialRaw() const = 0;
    virtual float GetHorizontalRaw() const = 0;
    virtual engine::Vector2 GetDirection() const = 0;
    /// Whether the last detected swipe went this way.
    virtual bool GetSwipe(SwipeDirection swipeDirection) const = 0;
};

/// Looking around by touch: each frame, the movement of the touches that are not on the interface gives
/// the look values (the frame's pixel movement clamped to [-1, 1]), and a touch that travels more than
/// `minDistanceForSwipe` pixels on either axis is a swipe.
class MTouchManager final : public Mobile::Singleton<MTouchManager>, public ITouchManager {
public:
    static void Register();

    float GetVertical() const override { return vertical; }

    float GetHorizontal() const override { return horizontal; }

    float GetVertialRaw() const override;
    float GetHorizontalRaw() const override;

    engine::Vector2 GetDirection() const override { return direction; }

    bool GetSwipe(SwipeDirection swipe) const override { return swipeDirection == swipe; }

    SwipeDirection GetSwipeDirection() const { return swipeDirection; }

    bool DetectSwipeOnlyAfterRelease() const { return detectSwipeOnlyAfterRelease; }

    void DetectSwipeOnlyAfterRelease(bool value) { detectSwipeOnlyAfterRelease = value; }

    float GetMinDistanceForSwipe() const { return minDistanceForSwipe; }

    void SetMinDistanceForSwipe(float value) { minDistanceForSwipe = value; }

protected:
    void OnUpdate() override;

private:
    void DetectSwipe();

    bool detectSwipeOnlyAfterRelease = false;
    float minDistanceForSwipe = 20.0f;
    float vertical = 0.0f;
    float horizontal = 0.0f;
    engine::Vector2 direction{0.0f, 0.0f};
    SwipeDirection swipeDirection = SwipeDirection::None;
    engine::Vector2 pressedPosition{0.0f, 0.0f};
    engine::Vector2 releasedPosition{0.0f, 0.0f};
};

} // namespace VeltraFPSRuntime::Mobile
