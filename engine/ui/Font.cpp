/*
 * Loads TrueType data and turns characters into textured glyphs on demand through stb_truetype.
 * GetGlyph looks in the cache of the clamped pixel size and, on a miss, has Rasterise measure the
 * glyph, place it on an atlas page and write its pixels. Each pixel size has its own atlas and
 * glyph map, both kept as long as the font. Metrics and kerning come straight from the font
 * tables, using the same clamp and scale so that they match the glyphs.
 */
#include "engine/ui/Font.h"

#include "engine/core/Log.h"
#include "engine/data/Resources.h"
#include "engine/render/Texture.h"
#include "engine/ui/detail/GlyphAtlas.h"

#include <algorithm>
#include <fmt/format.h>
#include <stb_truetype.h>

#include <fstream>
#include <iterator>
#include <unordered_map>

namespace engine {
namespace {

constexpr const char* kDefaultFontPath = "fonts/DejaVuSans.ttf";
constexpr int kMaximumPixelSize = 512;

// Every lookup by size goes through this, so requests for 600 and 512 pixels share one cache, and
// 0 is treated as 1.
int ClampSize(int pixelSize) {
    return std::clamp(pixelSize, 1, kMaximumPixelSize);
}

/// A page holds at least a dozen rows of a dozen glyphs.
int PageSizeFor(int pixelSize) {
    // Doubles from 256 until twelve em squares fit: size 12 needs 144 and stays at 256, size 40
    // needs 480 and gets 512. The 4096 cap takes over from size 342, so at 512 a page is only
    // eight em squares wide.
    int size = 256;
    while (size < pixelSize * 12 && size < 4096) {
        size *= 2;
    }
    return size;
}

} // namespace

struct Font::Impl {
    struct SizeCache {
        explicit SizeCache(int pixelSize) : atlas(PageSizeFor(pixelSize)) {}

        detail::GlyphAtlas atlas;
        std::unordered_map<char32_t, Glyph> glyphs;
    };

    // The font info points into these bytes instead of copying them, so they must stay unchanged
    // and in place for the life of the font.
    std::vector<unsigned char> bytes;
    stbtt_fontinfo info{};
    std::unordered_map<int, std::unique_ptr<SizeCache>> sizes;

    float Scale(int pixelSize) const {
        // Maps the em square to the pixel size, not the ascent-to-descent height, so glyphs can be
        // taller than the nominal size.
        return stbtt_ScaleForMappingEmToPixels(&info, static_cast<float>(pixelSize));
    }

    Glyph Rasterise(char32_t character, int pixelSize, detail::GlyphAtlas& atlas) {
        const float scale = Scale(pixelSize);
        // Index 0 stands for a character the font lacks. It is rasterised like any other, which
        // gives the missing-glyph box.
        const int index = stbtt_FindGlyphIndex(&info, static_cast<int>(character));
        Glyph glyph;
        int advance = 0;
        int bearing = 0;
        stbtt_GetGlyphHMetrics(&info, index, &advance, &bearing);
        glyph.advance = static_cast<float>(advance) * scale;
        int x0 = 0;
        int y0 = 0;
        int x1 = 0;
        int y1 = 0;
        // The box is relative to the baseline origin with y down, so y0 is the top edge and is
        // usually negative.
        stbtt_GetGlyphBitmapBox(&info, index, scale, scale, &x0, &y0, &x1, &y1);
        const int width = x1 - x0;
        const int height = y1 - y0;
        // Spaces end here: the advance is already set and the page stays null. GetGlyph caches
        // this result as well.
        if (width <= 0 || height <= 0) {
            return glyph;
        }
        const detail::GlyphAtlas::Placement placement = atlas.Place(width, height);
        if (placement.page == nullptr) {
            return glyph;
        }
        std::vector<unsigned char> coverage(static_cast<std::size_t>(width) * height);
        stbtt_MakeGlyphBitmap(&info, coverage.data(), width, height, width, scale, scale, index);
        Texture& page = *placement.page;
        for (int row = 0; row < height; ++row) {
            // Bitmaps come top row first; pages store rows from the bottom up.
            const int y = placement.y + (height - 1 - row);
            for (int column = 0; column < width; ++column) {
                // Coverage of 0 to 255 becomes alpha of 0 to 1. The colour stays white so that a
                // tint alone decides the text colour.
                const float alpha = coverage[static_cast<std::size_t>(row) * width + column] / 255.0f;
                page.SetPixel(placement.x + column, y, Color{1.0f, 1.0f, 1.0f, alpha});
            }
        }
        page.Apply();
        const float pageSize = static_cast<float>(atlas.PageSize());
        glyph.page = &page;
        // Pixels become fractions of the page: x = 64 on a 256-pixel page gives 0.25.
        glyph.uv = Rect{placement.x / pageSize, placement.y / pageSize, width / pageSize, height / pageSize};
        // Flips to y up, making the lower edge the origin. A glyph with y0 = -9 and y1 = 2 gets a
        // height of 11 and a bottom at -2, two pixels below the baseline.
        glyph.box = Rect{static_cast<float>(x0), static_cast<float>(-y1), static_cast<float>(width),
                         static_cast<float>(height)};
        return glyph;
    }
};

Font::Font() : impl(std::make_unique<Impl>()) {
}

Font::~Font() = default;

Result<std::unique_ptr<Font>> Font::FromBytes(std::vector<unsigned char> bytes, const std::string& name) {
    using Loaded = Result<std::unique_ptr<Font>>;
    if (bytes.empty()) {
        return Loaded::Failure(fmt::format("{}: the font file is empty", name));
    }
    auto font = std::make_unique<Font>();
    // Moved into the font before the pointer is taken, because the info set up below keeps that
    // pointer.
    font->impl->bytes = std::move(bytes);
    const unsigned char* data = font->impl->bytes.data();
    const int offset = stbtt_GetFontOffsetForIndex(data, 0);
    // A negative offset means the data was not recognised as a font. Testing it first keeps it
    // from reaching stbtt_InitFont, which returns 0 on failure.
    if (offset < 0 || stbtt_InitFont(&font->impl->info, data, offset) == 0) {
        return Loaded::Failure(fmt::format("{}: not a TrueType font", name));
    }
    font->SetName(name);
    return Loaded(std::move(font));
}

Result<std::unique_ptr<Font>> Font::FromFile(const std::filesystem::path& file) {
    std::ifstream stream(file, std::ios::binary);
    if (!stream) {
        return Result<std::unique_ptr<Font>>::Failure(
            fmt::format("{}: cannot open the font file", file.string()));
    }
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(stream)),
                                     std::istreambuf_iterator<char>());
    return FromBytes(std::move(bytes), file.string());
}

Font* Font::Default() {
    return Resources::Load<Font>(kDefaultFontPath);
}

void Font::RegisterLoader() {
    Resources::RegisterLoader(".ttf",
                              [](const std::filesystem::path& file) -> Result<std::unique_ptr<Asset>> {
                                  Result<std::unique_ptr<Font>> font = FromFile(file);
                                  // The result types differ, so a failure is rebuilt with the same
                                  // problems, and a success hands over ownership as an Asset.
                                  if (!font) {
                                      return Result<std::unique_ptr<Asset>>::Failure(font.Problems());
                                  }
                                  return Result<std::unique_ptr<Asset>>(std::move(font.Value()));
                              });
}

const Font::Glyph& Font::GetGlyph(char32_t character, int pixelSize) {
    const int size = ClampSize(pixelSize);
    // Indexing inserts a null entry for a size not seen before, which is filled just below.
    auto& cache = impl->sizes[size];
    if (cache == nullptr) {
        cache = std::make_unique<Impl::SizeCache>(size);
    }
    if (const auto found = cache->glyphs.find(character); found != cache->glyphs.end()) {
        return found->second;
    }
    const Glyph glyph = impl->Rasterise(character, size, cache->atlas);
    // The map keeps its elements in place when it grows, so the returned reference outlives later
    // glyph insertions.
    return cache->glyphs.emplace(character, glyph).first->second;
}

bool Font::HasCharacter(char32_t character) const {
    return stbtt_FindGlyphIndex(&impl->info, static_cast<int>(character)) != 0;
}

Font::Metrics Font::GetMetrics(int pixelSize) const {
    int ascent = 0;
    int descent = 0;
    int lineGap = 0;
    stbtt_GetFontVMetrics(&impl->info, &ascent, &descent, &lineGap);
    const float scale = impl->Scale(ClampSize(pixelSize));
    return Metrics{static_cast<float>(ascent) * scale, static_cast<float>(descent) * scale,
                   static_cast<float>(lineGap) * scale};
}

float Font::GetKerning(char32_t left, char32_t right, int pixelSize) const {
    const int kern =
        stbtt_GetCodepointKernAdvance(&impl->info, static_cast<int>(left), static_cast<int>(right));
    return static_cast<float>(kern) * impl->Scale(ClampSize(pixelSize));
}

int Font::PageCount(int pixelSize) const {
    // Uses find, so asking about an unused size creates no cache and gives 0.
    const auto found = impl->sizes.find(ClampSize(pixelSize));
    return found == impl->sizes.end() ? 0 : found->second->atlas.PageCount();
}

} // namespace engine
