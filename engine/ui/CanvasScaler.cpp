/*
 * Computes how many screen pixels one canvas unit covers. The result depends only on the fields
 * and the given screen size, and nothing is stored between calls. A constant mode returns the set
 * factor, while the other mode compares the screen with the reference resolution axis by axis.
 */
#include "engine/ui/CanvasScaler.h"

#include "engine/data/Reflection.h"

#include <algorithm>

#include <cmath>

namespace engine {

void CanvasScaler::Register() {
    EnumBuilder<CanvasScaleMode>("CanvasScaleMode")
        .Value("ConstantPixelSize", CanvasScaleMode::ConstantPixelSize)
        .Value("ScaleWithScreenSize", CanvasScaleMode::ScaleWithScreenSize);
    EnumBuilder<ScreenMatchMode>("ScreenMatchMode")
        .Value("MatchWidthOrHeight", ScreenMatchMode::MatchWidthOrHeight)
        .Value("Expand", ScreenMatchMode::Expand)
        .Value("Shrink", ScreenMatchMode::Shrink);
    TypeBuilder<CanvasScaler>("CanvasScaler")
        .Base<Component>()
        .Field("uiScaleMode", &CanvasScaler::uiScaleMode)
        .Field("scaleFactor", &CanvasScaler::scaleFactor)
        .Field("referenceResolution", &CanvasScaler::referenceResolution)
        .Field("screenMatchMode", &CanvasScaler::screenMatchMode)
        .Field("matchWidthOrHeight", &CanvasScaler::matchWidthOrHeight)
        .Field("referencePixelsPerUnit", &CanvasScaler::referencePixelsPerUnit);
}

float CanvasScaler::ComputeScaleFactor(Vector2 screenSize) const {
    if (uiScaleMode == CanvasScaleMode::ConstantPixelSize) {
        // A zero or negative factor would collapse or mirror the interface and upset callers that
        // divide by it, so 1 stands in.
        return scaleFactor > 0.0f ? scaleFactor : 1.0f;
    }
    // Rules out division by zero below, and logarithms of zero or negative ratios.
    if (screenSize.x <= 0.0f || screenSize.y <= 0.0f || referenceResolution.x <= 0.0f ||
        referenceResolution.y <= 0.0f) {
        return 1.0f;
    }
    const float widthRatio = screenSize.x / referenceResolution.x;
    const float heightRatio = screenSize.y / referenceResolution.y;
    switch (screenMatchMode) {
    case ScreenMatchMode::Expand:
        // A 1600 x 600 screen against 800 x 600 has ratios 2 and 1: Expand takes 1, Shrink takes
        // 2.
        return std::min(widthRatio, heightRatio);
    case ScreenMatchMode::Shrink:
        return std::max(widthRatio, heightRatio);
    case ScreenMatchMode::MatchWidthOrHeight:
        break;
    }
    // Blending the logarithms keeps a 2x wider and 2x narrower screen symmetric about the reference.
    const float match = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    const float logWidth = std::log2(widthRatio);
    const float logHeight = std::log2(heightRatio);
    // For ratios 2 and 1 with a match of 0.5, the logarithms are 1 and 0, their blend is 0.5, and
    // the factor is about 1.41.
    return std::exp2(logWidth + (logHeight - logWidth) * match);
}

} // namespace engine
