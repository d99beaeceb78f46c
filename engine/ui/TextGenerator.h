#pragma once

#include "engine/render/DrawList2D.h"
#include "engine/ui/Rect.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Font;

enum class FontStyle { Normal, Bold, Italic, BoldAndItalic };
/// Lines longer than the rectangle break at spaces (or inside a word too long for a line), or run on.
enum class HorizontalWrapMode { Wrap, Overflow };
/// Lines below the rectangle are dropped, or drawn anyway.
enum class VerticalWrapMode { Truncate, Overflow };

struct TextGenerationSettings {
    /// Null draws nothing.
    Font* font = nullptr;
    /// Em size in local units.
    int fontSize = 14;
    FontStyle fontStyle = FontStyle::Normal;
    /// Multiplies the font's line height.
    float lineSpacing = 1.0f;
    TextAnchor alignment = TextAnchor::UpperLeft;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
    /// Picks the largest size from `resizeTextMinSize` to `resizeTextMaxSize` at which the text fits.
    bool resizeTextForBestFit = false;
    int resizeTextMinSize = 10;
    int resizeTextMaxSize = 40;
    Color color;
    /// Screen pixels per local unit: glyphs are rasterised at the size they appear on the screen.
    float pixelsPerUnit = 1.0f;

    friend bool operator==(const TextGenerationSettings&, const TextGenerationSettings&) = default;
};

/// Text laid out in a rectangle: one textured quad per visible glyph, in local units.
struct TextLayout {
    std::vector<Quad2D> quads;
    /// The widest line and the height of the lines shown, in local units.
    Vector2 size{0.0f, 0.0f};
    int lineCount = 0;
    /// The size used (differs from the setting under best fit).
    int fontSize = 0;
};

/// Lays out UTF-8 text: lines broken at new lines and (when wrapping) at spaces, kerning, alignment
/// of each line and of the block inside the rectangle, faux bold and italic.
namespace TextGenerator {
TextLayout Generate(std::string_view text, const Rect& rect, const TextGenerationSettings& settings);
/// The widest line without wrapping, at the set size.
float GetPreferredWidth(std::string_view text, const TextGenerationSettings& settings);
/// The height of the lines when wrapped at `width`, at the set size.
float GetPreferredHeight(std::string_view text, float width, const TextGenerationSettings& settings);
/// Code points of UTF-8 text; malformed bytes become U+FFFD.
std::u32string DecodeUtf8(std::string_view text);
} // namespace TextGenerator

} // namespace engine
