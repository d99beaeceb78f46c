#pragma once

#include "engine/core/Math.h"
#include "engine/data/Asset.h"

#include <cstdint>
#include <vector>

namespace engine {

/// An RGBA8 image (loaded from a PNG, made in code, or rendered). Pixels live on the CPU side; the
/// renderer uploads them when `Version()` changes. Headless runs keep only the CPU side.
class Texture : public Asset {
public:
    Texture() = default;
    Texture(int width, int height, Color fill = Color{1.0f, 1.0f, 1.0f, 1.0f});

    int Width() const { return width; }

    int Height() const { return height; }

    /// Rows from the bottom up (row 0 is the bottom of the image, as texture coordinates run).
    const std::vector<std::uint8_t>& Pixels() const { return pixels; }

    void Resize(int newWidth, int newHeight, Color fill = Color{1.0f, 1.0f, 1.0f, 1.0f});
    void SetPixel(int x, int y, Color color);
    Color GetPixel(int x, int y) const;
    /// Replaces every pixel: width * height * 4 bytes, rows from the bottom up.
    void SetPixels(int newWidth, int newHeight, std::vector<std::uint8_t> rgba);

    /// Marks the pixels changed so the renderer uploads them again.
    void Apply() { ++version; }

    std::uint64_t Version() const { return version; }

    /// Bilinear filtering when true, nearest otherwise.
    bool linearFiltering = true;
    /// Repeat outside [0, 1] when true, clamp otherwise.
    bool repeat = false;

private:
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;
    std::uint64_t version = 1;
};

} // namespace engine
