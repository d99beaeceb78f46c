#pragma once

namespace engine {

/// The size of the screen (the window's drawable area) in pixels. Headless runs use 1280 x 720.
namespace Screen {
int Width();
int Height();
/// Set by the window when it opens or is resized.
void SetSize(int width, int height);
/// Dots per inch of the display (96 when unknown).
float Dpi();
void SetDpi(float dpi);
} // namespace Screen

} // namespace engine
