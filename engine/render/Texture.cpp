/*
 * Keeps an image as four bytes per pixel and converts to and from float colours. Resize and
 * SetPixels replace the whole buffer and bump the version themselves. SetPixel writes in place and
 * leaves the version alone, so a run of SetPixel calls must end with Apply.
 */
#include "engine/render/Texture.h"

#include <algorithm>

namespace engine {
namespace {

std::uint8_t ToByte(float channel) {
    // Clamping keeps the cast in range and adding 0.5 rounds to nearest: 0.5 becomes 127.5 + 0.5 =
    // 128, which GetPixel returns as about 0.502.
    return static_cast<std::uint8_t>(std::clamp(channel, 0.0f, 1.0f) * 255.0f + 0.5f);
}

} // namespace

Texture::Texture(int textureWidth, int textureHeight, Color fill) {
    Resize(textureWidth, textureHeight, fill);
}

void Texture::Resize(int newWidth, int newHeight, Color fill) {
    width = std::max(0, newWidth);
    height = std::max(0, newHeight);
    pixels.resize(static_cast<std::size_t>(width) * height * 4);
    for (std::size_t index = 0; index < pixels.size(); index += 4) {
        pixels[index] = ToByte(fill.r);
        pixels[index + 1] = ToByte(fill.g);
        pixels[index + 2] = ToByte(fill.b);
        pixels[index + 3] = ToByte(fill.a);
    }
    Apply();
}

void Texture::SetPixel(int x, int y, Color color) {
    if (x < 0 || y < 0 || x >= width || y >= height) {
        return;
    }
    const std::size_t index = (static_cast<std::size_t>(y) * width + x) * 4;
    pixels[index] = ToByte(color.r);
    pixels[index + 1] = ToByte(color.g);
    pixels[index + 2] = ToByte(color.b);
    pixels[index + 3] = ToByte(color.a);
}

Color Texture::GetPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) {
        return Color{0.0f, 0.0f, 0.0f, 0.0f};
    }
    const std::size_t index = (static_cast<std::size_t>(y) * width + x) * 4;
    return Color{pixels[index] / 255.0f, pixels[index + 1] / 255.0f, pixels[index + 2] / 255.0f,
                 pixels[index + 3] / 255.0f};
}

void Texture::SetPixels(int newWidth, int newHeight, std::vector<std::uint8_t> rgba) {
    // A mismatched byte count leaves the old image and version untouched; a 2 x 3 image needs
    // exactly 24 bytes.
    if (newWidth < 0 || newHeight < 0 || rgba.size() != static_cast<std::size_t>(newWidth) * newHeight * 4) {
        return;
    }
    width = newWidth;
    height = newHeight;
    pixels = std::move(rgba);
    Apply();
}

} // namespace engine
