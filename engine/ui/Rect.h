#pragma once

#include "engine/core/Math.h"

namespace engine {

/// An axis-aligned rectangle: its minimum corner and its size. Interface rectangles use y up (local
/// units of a rect transform); GUI-pass rectangles use GUI pixels with y down from the top left.
struct Rect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    Vector2 Min() const { return {x, y}; }

    Vector2 Max() const { return {x + width, y + height}; }

    Vector2 Size() const { return {width, height}; }

    Vector2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }

    /// Both edges included.
    bool Contains(Vector2 point) const {
        return point.x >= x && point.x <= x + width && point.y >= y && point.y <= y + height;
    }

    friend bool operator==(const Rect&, const Rect&) = default;
};

/// Margins inside a rectangle, in local units (layout group padding).
struct RectOffset {
    int left = 0;
    int right = 0;
    int top = 0;
    int bottom = 0;

    int Horizontal() const { return left + right; }

    int Vertical() const { return top + bottom; }

    friend bool operator==(const RectOffset&, const RectOffset&) = default;
};

/// Where text or children sit inside a rectangle.
enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

/// 0 for left, 0.5 for centre, 1 for right.
inline float HorizontalAlignment(TextAnchor anchor) {
    return static_cast<float>(static_cast<int>(anchor) % 3) * 0.5f;
}

/// 0 for upper, 0.5 for middle, 1 for lower (measured downwards from the top).
inline float VerticalAlignment(TextAnchor anchor) {
    return static_cast<float>(static_cast<int>(anchor) / 3) * 0.5f;
}

} // namespace engine
