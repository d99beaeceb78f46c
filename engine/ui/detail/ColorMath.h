/*
 * Combines colours channel by channel, alpha included; Multiply and Scale do not clamp, so scaling
 * 0.6 by 2 gives 1.2.
 */
#pragma once

#include "engine/core/Math.h"

namespace engine::detail {

inline Color Multiply(const Color& a, const Color& b) {
    return Color{a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

inline Color LerpColor(const Color& a, const Color& b, float t) {
    return Color{Lerp(a.r, b.r, t), Lerp(a.g, b.g, t), Lerp(a.b, b.b, t), Lerp(a.a, b.a, t)};
}

inline Color Scale(const Color& color, float factor) {
    return Color{color.r * factor, color.g * factor, color.b * factor, color.a * factor};
}

} // namespace engine::detail
