#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

/// How a canvas scaler turns the screen size into a scale factor.
enum class CanvasScaleMode {
    ConstantPixelSize,   ///< `scaleFactor` as set
    ScaleWithScreenSize, ///< from the screen size against `referenceResolution`
};

/// How a scale-with-screen-size scaler compares the two axes.
enum class ScreenMatchMode {
    MatchWidthOrHeight, ///< a logarithmic blend of the width and height ratios by `matchWidthOrHeight`
    Expand,             ///< the smaller ratio: the canvas is never smaller than the reference
    Shrink,             ///< the larger ratio: the canvas is never larger than the reference
};

/// Sets the scale factor of the canvas on its object (screen pixels per canvas unit).
class CanvasScaler final : public Component {
public:
    static void Register();

    CanvasScaleMode uiScaleMode = CanvasScaleMode::ConstantPixelSize;
    /// Used by ConstantPixelSize.
    float scaleFactor = 1.0f;
    /// The screen size, in pixels, the interface was designed for.
    Vector2 referenceResolution{800.0f, 600.0f};
    ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
    /// 0 matches the width, 1 the height; in between blends the two on a log scale.
    float matchWidthOrHeight = 0.0f;
    /// Sliced images draw their borders at this many canvas units per 100 texture pixels.
    float referencePixelsPerUnit = 100.0f;

    /// The scale factor for a screen of `screenSize` pixels; 1 when the inputs are not positive.
    float ComputeScaleFactor(Vector2 screenSize) const;
};

} // namespace engine
