/*
 * Turns UTF-8 text into positioned glyph quads. The bytes are decoded to code points, a Shaper for
 * one font size splits them into lines, and Generate drops lines that do not fit, aligns the rest
 * and emits their glyphs. Best fit runs the same line breaking at several sizes before the final
 * Shaper is built, and the preferred sizes reuse it without emitting quads. Glyph data is read
 * from the font in whole pixels and scaled back to local units, with y growing upwards. A wrap
 * width of 0 means no wrapping throughout.
 */
#include "engine/ui/TextGenerator.h"

#include "engine/ui/Font.h"

#include <algorithm>

#include <cmath>

namespace engine::TextGenerator {
namespace {

constexpr char32_t kReplacement = 0xFFFD;
/// Slant of faux italics: tan(12 degrees).
constexpr float kItalicSlant = 0.2126f;

// Half-open range of code point indices. The width is filled in only after all breaks are known,
// and leaves out trailing spaces.
struct Line {
    std::size_t begin = 0;
    std::size_t end = 0;
    float width = 0.0f;
};

bool IsBold(FontStyle style) {
    return style == FontStyle::Bold || style == FontStyle::BoldAndItalic;
}

bool IsItalic(FontStyle style) {
    return style == FontStyle::Italic || style == FontStyle::BoldAndItalic;
}

/// One size of one font, in local units.
class Shaper {
public:
    // The font is asked for a whole pixel size, and unitsPerPixel undoes the rounding. Size 14 at
    // 1.25 pixels per unit gives 17.5, rounded to 18, and 14 / 18 = 0.778 units per pixel. Bold
    // shifts by at least one pixel, more above 24 pixels. The initialisers build on each other, so
    // the members must stay declared in this order.
    Shaper(Font& sourceFont, int size, const TextGenerationSettings& settings)
        : font(sourceFont), fontSize(std::max(size, 1)),
          pixelSize(
              std::max(1, static_cast<int>(std::lround(fontSize * std::max(settings.pixelsPerUnit, 0.01f))))),
          unitsPerPixel(static_cast<float>(fontSize) / static_cast<float>(pixelSize)),
          boldOffset(IsBold(settings.fontStyle) ? std::max(1.0f, pixelSize / 24.0f) * unitsPerPixel : 0.0f) {
        const Font::Metrics metrics = font.GetMetrics(pixelSize);
        ascent = metrics.ascent * unitsPerPixel;
        descent = metrics.descent * unitsPerPixel;
        lineHeight = metrics.LineHeight() * unitsPerPixel * settings.lineSpacing;
    }

    float Advance(char32_t character) const {
        // Bold glyphs are drawn twice, the second copy shifted by boldOffset, so the pen moves
        // that much further.
        return font.GetGlyph(character, pixelSize).advance * unitsPerPixel + boldOffset;
    }

    float Kerning(char32_t left, char32_t right) const {
        return font.GetKerning(left, right, pixelSize) * unitsPerPixel;
    }

    /// Width of text[begin, end) without its trailing spaces.
    float Measure(const std::u32string& text, std::size_t begin, std::size_t end) const {
        while (end > begin && text[end - 1] == U' ') {
            --end;
        }
        float width = 0.0f;
        for (std::size_t index = begin; index < end; ++index) {
            if (index > begin) {
                width += Kerning(text[index - 1], text[index]);
            }
            width += Advance(text[index]);
        }
        return width;
    }

    // Greedy breaking in one pass. With advances of 10, no kerning and a wrap width of 35, "aa bb"
    // reaches 30 after the space; the first b would make 40, so the line [0, 2) is closed and the
    // next starts at 3. Empty text gives no lines, while a trailing new line gives an extra empty
    // one.
    std::vector<Line> BreakLines(const std::u32string& text, float wrapWidth) const {
        std::vector<Line> lines;
        if (text.empty()) {
            return lines;
        }
        std::size_t lineStart = 0;
        std::size_t lastSpace = std::u32string::npos;
        float pen = 0.0f;
        for (std::size_t index = 0; index < text.size(); ++index) {
            const char32_t character = text[index];
            if (character == U'\n') {
                lines.push_back({lineStart, index, 0.0f});
                lineStart = index + 1;
                lastSpace = std::u32string::npos;
                pen = 0.0f;
                continue;
            }
            float step = Advance(character);
            if (index > lineStart) {
                step += Kerning(text[index - 1], character);
            }
            // Spaces never cause a break, so they may hang over the edge. Requiring index >
            // lineStart leaves at least one character on each line, even when that character alone
            // is too wide.
            if (wrapWidth > 0.0f && character != U' ' && index > lineStart && pen + step > wrapWidth) {
                if (lastSpace != std::u32string::npos) {
                    lines.push_back({lineStart, lastSpace, 0.0f});
                    // The space at the break belongs to neither line.
                    lineStart = lastSpace + 1;
                } else {
                    // A word longer than the line breaks where it overflows.
                    lines.push_back({lineStart, index, 0.0f});
                    lineStart = index;
                }
                lastSpace = std::u32string::npos;
                // The characters from the new line start up to this one were counted on the old
                // line, so the pen is measured again. The step is redone as well, because a
                // character that now opens a line has no kerning.
                pen = Measure(text, lineStart, index);
                step = Advance(character) + (index > lineStart ? Kerning(text[index - 1], character) : 0.0f);
            }
            if (character == U' ') {
                lastSpace = index;
            }
            pen += step;
        }
        lines.push_back({lineStart, text.size(), 0.0f});
        for (Line& line : lines) {
            line.width = Measure(text, line.begin, line.end);
        }
        return lines;
    }

    float BlockHeight(std::size_t lineCount) const {
        // Line spacing applies only between baselines, and a negative descent adds height. With
        // ascent 11, descent -3 and line height 16, three lines take 2 * 16 + 14 = 46.
        return lineCount == 0 ? 0.0f : static_cast<float>(lineCount - 1) * lineHeight + (ascent - descent);
    }

    void AppendGlyph(char32_t character, float penX, float baseline, const TextGenerationSettings& settings,
                     std::vector<Quad2D>& out) const {
        const Font::Glyph& glyph = font.GetGlyph(character, pixelSize);
        // A glyph without a page has nothing to draw; the caller still advances the pen past it.
        if (glyph.page == nullptr) {
            return;
        }
        const float left = penX + glyph.box.x * unitsPerPixel;
        const float bottom = baseline + glyph.box.y * unitsPerPixel;
        const float right = left + glyph.box.width * unitsPerPixel;
        const float top = bottom + glyph.box.height * unitsPerPixel;
        const float slant = IsItalic(settings.fontStyle) ? kItalicSlant : 0.0f;
        Quad2D quad;
        // Corners run bottom left, top left, top right, bottom right, and the uv entries follow
        // the same order. The slant grows with the height above the baseline: a corner 10 units up
        // moves 2.126 to the right, and one below the baseline moves left.
        quad.corners[0] = {left + (bottom - baseline) * slant, bottom};
        quad.corners[1] = {left + (top - baseline) * slant, top};
        quad.corners[2] = {right + (top - baseline) * slant, top};
        quad.corners[3] = {right + (bottom - baseline) * slant, bottom};
        const Rect& uv = glyph.uv;
        quad.uv[0] = {uv.x, uv.y};
        quad.uv[1] = {uv.x, uv.y + uv.height};
        quad.uv[2] = {uv.x + uv.width, uv.y + uv.height};
        quad.uv[3] = {uv.x + uv.width, uv.y};
        quad.texture = glyph.page;
        quad.color = settings.color;
        out.push_back(quad);
        // Faux bold pushes the same quad again, moved to the right.
        if (boldOffset > 0.0f) {
            for (Vector2& corner : quad.corners) {
                corner.x += boldOffset;
            }
            out.push_back(quad);
        }
    }

    // Held by reference, so the font must outlive the Shaper.
    Font& font;
    int fontSize;
    int pixelSize;
    float unitsPerPixel;
    float boldOffset;
    float ascent = 0.0f;
    float descent = 0.0f;
    float lineHeight = 0.0f;
};

// A rectangle of zero or negative width also yields 0 and so turns wrapping off.
float WrapWidth(const Rect& rect, const TextGenerationSettings& settings) {
    return settings.horizontalOverflow == HorizontalWrapMode::Wrap ? std::max(rect.width, 0.0f) : 0.0f;
}

bool Fits(const Shaper& shaper, const std::u32string& text, const Rect& rect,
          const TextGenerationSettings& settings) {
    const std::vector<Line> lines = shaper.BreakLines(text, WrapWidth(rect, settings));
    for (const Line& line : lines) {
        // Still needed when wrapping, since a single character can be wider than the rectangle.
        // The small tolerance absorbs rounding in the summed widths.
        if (line.width > rect.width + 1e-3f) {
            return false;
        }
    }
    return shaper.BlockHeight(lines.size()) <= rect.height + 1e-3f;
}

// Binary search that takes a fitting size to mean that smaller ones fit too. From 10 to 40 with 27
// as the largest fit, it tries 25, 33, 29, 27 and 28, then returns 27. When no tried size fits,
// the lower bound is returned.
int BestFitSize(Font& font, const std::u32string& text, const Rect& rect,
                const TextGenerationSettings& settings) {
    // Swapped bounds collapse to the smaller one: a minimum of 40 with a maximum of 10 leaves only
    // size 10.
    int low = std::max(1, std::min(settings.resizeTextMinSize, settings.resizeTextMaxSize));
    int high = std::max(low, settings.resizeTextMaxSize);
    int best = low;
    while (low <= high) {
        const int middle = low + (high - low) / 2;
        if (Fits(Shaper(font, middle, settings), text, rect, settings)) {
            best = middle;
            low = middle + 1;
        } else {
            high = middle - 1;
        }
    }
    return best;
}

} // namespace

// The lead byte gives the sequence length and the top bits, and each continuation byte adds six
// more. C3 A9 gives 3, then (3 << 6) | 0x29 = 0xE9. Each step consumes at least one byte per code
// point, so the reserved size is enough.
std::u32string DecodeUtf8(std::string_view text) {
    std::u32string result;
    result.reserve(text.size());
    std::size_t index = 0;
    while (index < text.size()) {
        const auto lead = static_cast<unsigned char>(text[index]);
        int length = 0;
        char32_t value = 0;
        if (lead < 0x80) {
            length = 1;
            value = lead;
        } else if ((lead & 0xE0) == 0xC0) {
            length = 2;
            value = lead & 0x1F;
        } else if ((lead & 0xF0) == 0xE0) {
            length = 3;
            value = lead & 0x0F;
        } else if ((lead & 0xF8) == 0xF0) {
            length = 4;
            value = lead & 0x07;
        }
        // The length is checked against the end first, so the loop cannot read past the text.
        // Length 0 marks a byte that cannot start a sequence.
        bool valid = length > 0 && index + length <= text.size();
        for (int offset = 1; valid && offset < length; ++offset) {
            const auto next = static_cast<unsigned char>(text[index + offset]);
            valid = (next & 0xC0) == 0x80;
            value = (value << 6) | (next & 0x3F);
        }
        if (!valid) {
            result.push_back(kReplacement);
            // Skips only the lead byte, so the bytes after it are decoded on their own: E2 41 42
            // gives U+FFFD, A, B.
            ++index;
            continue;
        }
        result.push_back(value);
        index += static_cast<std::size_t>(length);
    }
    return result;
}

TextLayout Generate(std::string_view text, const Rect& rect, const TextGenerationSettings& settings) {
    TextLayout layout;
    if (settings.font == nullptr) {
        return layout;
    }
    Font& font = *settings.font;
    const std::u32string characters = DecodeUtf8(text);
    const int size =
        settings.resizeTextForBestFit ? BestFitSize(font, characters, rect, settings) : settings.fontSize;
    const Shaper shaper(font, size, settings);
    std::vector<Line> lines = shaper.BreakLines(characters, WrapWidth(rect, settings));
    if (settings.verticalOverflow == VerticalWrapMode::Truncate) {
        // Drops lines from the end until the block fits. With the height of 46 for three lines and
        // a rectangle of 40, two lines (30) remain; if even one line is too tall, none do.
        while (!lines.empty() && shaper.BlockHeight(lines.size()) > rect.height + 1e-3f) {
            lines.pop_back();
        }
    }
    layout.fontSize = shaper.fontSize;
    layout.lineCount = static_cast<int>(lines.size());
    const float blockHeight = shaper.BlockHeight(lines.size());
    layout.size.y = blockHeight;
    // An alignment factor of 0 puts the block at the top edge and 1 at the bottom. With y 0,
    // height 100, block 30 and factor 0.5, the top lies at 100 - 35 = 65.
    const float blockTop =
        rect.y + rect.height - (rect.height - blockHeight) * VerticalAlignment(settings.alignment);
    for (std::size_t lineIndex = 0; lineIndex < lines.size(); ++lineIndex) {
        const Line& line = lines[lineIndex];
        layout.size.x = std::max(layout.size.x, line.width);
        const float baseline = blockTop - shaper.ascent - static_cast<float>(lineIndex) * shaper.lineHeight;
        // A line wider than the rectangle makes the difference negative, so a factor of 0.5 lets
        // it overhang both sides equally.
        float pen = rect.x + (rect.width - line.width) * HorizontalAlignment(settings.alignment);
        for (std::size_t index = line.begin; index < line.end; ++index) {
            if (index > line.begin) {
                pen += shaper.Kerning(characters[index - 1], characters[index]);
            }
            shaper.AppendGlyph(characters[index], pen, baseline, settings, layout.quads);
            pen += shaper.Advance(characters[index]);
        }
    }
    return layout;
}

float GetPreferredWidth(std::string_view text, const TextGenerationSettings& settings) {
    if (settings.font == nullptr) {
        return 0.0f;
    }
    const Shaper shaper(*settings.font, settings.fontSize, settings);
    float width = 0.0f;
    // Wrap width 0 leaves only the new lines in the text as breaks.
    for (const Line& line : shaper.BreakLines(DecodeUtf8(text), 0.0f)) {
        width = std::max(width, line.width);
    }
    return width;
}

float GetPreferredHeight(std::string_view text, float width, const TextGenerationSettings& settings) {
    if (settings.font == nullptr) {
        return 0.0f;
    }
    const Shaper shaper(*settings.font, settings.fontSize, settings);
    const float wrapWidth =
        settings.horizontalOverflow == HorizontalWrapMode::Wrap ? std::max(width, 0.0f) : 0.0f;
    return shaper.BlockHeight(shaper.BreakLines(DecodeUtf8(text), wrapWidth).size());
}

} // namespace engine::TextGenerator
