/*
 * Draws antialiased white shapes whose form lives entirely in the alpha channel. Each public
 * function turns its size into radii and hands a distance-to-coverage function to one shared
 * painter, which evaluates it at every pixel.
 */
#include "tools/spritegen/HandleSprites.h"

#include <algorithm>

#include <cmath>
#include <functional>

namespace veltra::spritegen {
namespace {

// Width of the fade at each edge, in pixels.
constexpr float kEdgeSoftness = 1.5f;

// Needs edge0 below edge1, as equal edges would divide by zero. It eases from 0 to 1 with no slope
// at either end: a quarter of the way along gives 0.15625.
float Smoothstep(float edge0, float edge1, float x) {
    const float t = std::clamp((x - edge0) / (edge1 - edge0), 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

/// Fills every pixel white with the coverage `alpha(distanceFromCentre)`.
Image Paint(int size, const std::function<float(float)>& alpha) {
    Image image;
    image.size = size;
    image.rgba.resize(static_cast<std::size_t>(size) * static_cast<std::size_t>(size) * 4);
    const float centre = static_cast<float>(size) * 0.5f;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // Sampling at pixel centres keeps the shape symmetric: at size 256, columns 0 and 255
            // lie at -127.5 and 127.5.
            const float dx = static_cast<float>(x) + 0.5f - centre;
            const float dy = static_cast<float>(y) + 0.5f - centre;
            const float coverage = std::clamp(alpha(std::sqrt(dx * dx + dy * dy)), 0.0f, 1.0f);
            std::uint8_t* pixel = &image.rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(size) +
                                               static_cast<std::size_t>(x)) *
                                              4];
            pixel[0] = 255;
            pixel[1] = 255;
            pixel[2] = 255;
            pixel[3] = static_cast<std::uint8_t>(std::lround(coverage * 255.0f));
        }
    }
    return image;
}

} // namespace

Image MakeRing(int size, float thickness) {
    const float outer = static_cast<float>(size) * 0.5f - 1.0f;
    const float inner = outer - thickness;
    return Paint(size, [=](float distance) {
        // The product of a rising and a falling fade leaves only the band. Size 256 with thickness
        // 14 fades in from 111.5 to 113 and out from 125.5 to 127. A thickness below kEdgeSoftness
        // makes the fades overlap, so full opacity is never reached.
        return Smoothstep(inner - kEdgeSoftness, inner, distance) *
               (1.0f - Smoothstep(outer - kEdgeSoftness, outer, distance));
    });
}

Image MakeDisc(int size) {
    const float outer = static_cast<float>(size) * 0.5f - 1.0f;
    return Paint(size,
                 [=](float distance) { return 1.0f - Smoothstep(outer - kEdgeSoftness, outer, distance); });
}

} // namespace veltra::spritegen
