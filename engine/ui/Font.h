#pragma once

#include "engine/core/Result.h"
#include "engine/data/Asset.h"
#include "engine/ui/Rect.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Texture;

/// A TrueType font (".ttf" under assets/). Glyphs are rasterised on first use, per pixel size, into
/// atlas pages (white RGBA textures whose alpha is the coverage); a page, once written, never moves a
/// glyph, so texture coordinates handed out stay valid.
class Font final : public Asset {
public:
    /// A rasterised glyph at one pixel size.
    struct Glyph {
        /// The atlas page holding it (null for glyphs without pixels, such as a space).
        const Texture* page = nullptr;
        /// Texture coordinates of its pixels on the page.
        Rect uv;
        /// Its pixels relative to the pen on the baseline, in pixels, y up.
        Rect box;
        /// How far the pen moves after it, in pixels.
        float advance = 0.0f;
    };

    /// Vertical metrics at one pixel size, in pixels: ascent above the baseline (positive), descent
    /// below it (negative) and the extra gap between lines.
    struct Metrics {
        float ascent = 0.0f;
        float descent = 0.0f;
        float lineGap = 0.0f;

        float LineHeight() const { return ascent - descent + lineGap; }
    };

    Font();
    ~Font() override;

    /// Reads a font file; the problems name the file.
    static Result<std::unique_ptr<Font>> FromFile(const std::filesystem::path& file);
    /// `name` is used in messages.
    static Result<std::unique_ptr<Font>> FromBytes(std::vector<unsigned char> bytes, const std::string& name);
    /// The font the engine ships (fonts/DejaVuSans.ttf under assets/), or null (logged) without it.
    static Font* Default();
    /// Lets Resources load ".ttf" files.
    static void RegisterLoader();

    /// `pixelSize` is the em size in pixels, 1 to 512 (clamped, here and in the metrics). A character
    /// the font lacks gives its missing-glyph box.
    const Glyph& GetGlyph(char32_t character, int pixelSize);
    bool HasCharacter(char32_t character) const;
    Metrics GetMetrics(int pixelSize) const;
    /// Extra advance between two characters, in pixels (usually negative or zero).
    float GetKerning(char32_t left, char32_t right, int pixelSize) const;
    /// Atlas pages made so far for a pixel size.
    int PageCount(int pixelSize) const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl;
};

} // namespace engine
