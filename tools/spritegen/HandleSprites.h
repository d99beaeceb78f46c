#pragma once

#include <cstdint>
#include <vector>

namespace veltra::spritegen {

/// A square RGBA8 image, rows from the top down as PNG files store them.
struct Image {
    int size = 0;
    std::vector<std::uint8_t> rgba;
};

/// White ring whose outer edge touches the image border; `thickness` in pixels. The edges fade over
/// about a pixel and a half, so the ring stays smooth when scaled.
Image MakeRing(int size, float thickness);
/// White filled disc touching the image border, with the same soft edge.
Image MakeDisc(int size);

} // namespace veltra::spritegen
