/*
 * Turns the component's fields and transform scale into generator settings, and keeps the last
 * generated layout so that unchanged text is not shaped again. Drawing and layout queries both go
 * through LayoutFor, which compares text, rectangle, font and settings with one cached entry
 * before it calls TextGenerator. Preferred sizes bypass that entry and are measured afresh on each
 * call. The cache is mutable behind const methods, so a call that looks read-only may rewrite it.
 */
#include "engine/ui/Text.h"

#include "engine/core/Transform.h"
#include "engine/data/Reflection.h"
#include "engine/ui/RectTransform.h"

#include <cmath>

namespace engine {

void Text::Register() {
    EnumBuilder<FontStyle>("FontStyle")
        .Value("Normal", FontStyle::Normal)
        .Value("Bold", FontStyle::Bold)
        .Value("Italic", FontStyle::Italic)
        .Value("BoldAndItalic", FontStyle::BoldAndItalic);
    EnumBuilder<TextAnchor>("TextAnchor")
        .Value("UpperLeft", TextAnchor::UpperLeft)
        .Value("UpperCenter", TextAnchor::UpperCenter)
        .Value("UpperRight", TextAnchor::UpperRight)
        .Value("MiddleLeft", TextAnchor::MiddleLeft)
        .Value("MiddleCenter", TextAnchor::MiddleCenter)
        .Value("MiddleRight", TextAnchor::MiddleRight)
        .Value("LowerLeft", TextAnchor::LowerLeft)
        .Value("LowerCenter", TextAnchor::LowerCenter)
        .Value("LowerRight", TextAnchor::LowerRight);
    EnumBuilder<HorizontalWrapMode>("HorizontalWrapMode")
        .Value("Wrap", HorizontalWrapMode::Wrap)
        .Value("Overflow", HorizontalWrapMode::Overflow);
    EnumBuilder<VerticalWrapMode>("VerticalWrapMode")
        .Value("Truncate", VerticalWrapMode::Truncate)
        .Value("Overflow", VerticalWrapMode::Overflow);
    TypeBuilder<Text>("Text")
        .Base<Graphic>()
        .Field("text", &Text::text)
        .Field("font", &Text::font)
        .Field("fontSize", &Text::fontSize)
        .Field("fontStyle", &Text::fontStyle)
        .Field("lineSpacing", &Text::lineSpacing)
        .Field("alignment", &Text::alignment)
        .Field("horizontalOverflow", &Text::horizontalOverflow)
        .Field("verticalOverflow", &Text::verticalOverflow)
        .Field("resizeTextForBestFit", &Text::resizeTextForBestFit)
        .Field("resizeTextMinSize", &Text::resizeTextMinSize)
        .Field("resizeTextMaxSize", &Text::resizeTextMaxSize);
}

Text::Text() {
    // Opaque dark grey in the inherited colour field; 0.196 is about 50 / 255.
    color = Color{0.196f, 0.196f, 0.196f, 1.0f};
}

Font* Text::GetFont() const {
    if (Font* chosen = font.Get()) {
        return chosen;
    }
    return Font::Default();
}

TextGenerationSettings Text::GetGenerationSettings() const {
    TextGenerationSettings settings;
    settings.font = GetFont();
    settings.fontSize = fontSize;
    settings.fontStyle = fontStyle;
    settings.lineSpacing = lineSpacing;
    settings.alignment = alignment;
    settings.horizontalOverflow = horizontalOverflow;
    settings.verticalOverflow = verticalOverflow;
    settings.resizeTextForBestFit = resizeTextForBestFit;
    settings.resizeTextMinSize = resizeTextMinSize;
    settings.resizeTextMaxSize = resizeTextMaxSize;
    settings.color = color;
    // The absolute value lets a mirrored object (scale -2) still rasterise at 2 pixels per unit.
    // Only x counts, and a scale of 1e-4 or less falls back to 1.
    const float scale = std::abs(GetTransform().GetLossyScale().x);
    settings.pixelsPerUnit = scale > 1e-4f ? scale : 1.0f;
    return settings;
}

// The returned reference points into the cache, so its contents change at the next call with a
// different key. With a single entry, alternating between two rectangles regenerates each time.
const TextLayout& Text::LayoutFor(const Rect& rect) const {
    const TextGenerationSettings settings = GetGenerationSettings();
    // Compared besides the font pointer in the settings, so another font at the same address is
    // noticed when its id differs.
    const ObjectId fontId = settings.font != nullptr ? settings.font->GetInstanceId() : ObjectId{};
    if (!cache.valid || cache.text != text || cache.rect != rect || cache.fontId != fontId ||
        !(cache.settings == settings)) {
        // The settings hold colour and pixels per unit, so a tint or a scale change regenerates
        // the quads too.
        cache.layout = TextGenerator::Generate(text, rect, settings);
        cache.text = text;
        cache.rect = rect;
        cache.fontId = fontId;
        cache.settings = settings;
        cache.valid = true;
    }
    return cache.layout;
}

const TextLayout& Text::GetLayout() const {
    const RectTransform* rect = GetRectTransform();
    if (rect != nullptr) {
        // Must come before LayoutFor, which reads the transform's scale to choose the raster size.
        rect->ApplyToTransform();
    }
    return LayoutFor(rect != nullptr ? rect->GetRect() : Rect{});
}

void Text::PopulateQuads(const Rect& rect, std::vector<Quad2D>& quads) const {
    const TextLayout& layout = LayoutFor(rect);
    // Appends copies, so later changes to these quads leave the cached layout as it was.
    quads.insert(quads.end(), layout.quads.begin(), layout.quads.end());
}

float Text::GetMinSize(int /*axis*/) const {
    return 0.0f;
}

float Text::GetPreferredSize(int axis) const {
    const TextGenerationSettings settings = GetGenerationSettings();
    if (axis == 0) {
        return TextGenerator::GetPreferredWidth(text, settings);
    }
    const RectTransform* rect = GetRectTransform();
    // The height depends on the rectangle's width at this moment, so the width has to be settled
    // before axis 1 is asked for. Without a rectangle the width of 0 means no wrapping.
    return TextGenerator::GetPreferredHeight(text, rect != nullptr ? rect->GetRect().width : 0.0f, settings);
}

float Text::GetFlexibleSize(int /*axis*/) const {
    return -1.0f;
}

} // namespace engine
