#pragma once

#include "engine/core/Ref.h"
#include "engine/ui/Font.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/TextGenerator.h"

#include <string>

namespace engine {

/// A text element: UTF-8 `text` laid out in its rectangle with a font (the engine's default font when
/// none is set), rasterised at the size it has on the screen.
class Text final : public Graphic, public ILayoutElement {
public:
    static void Register();

    Text();

    std::string text;
    /// Null uses Font::Default().
    Ref<Font> font;
    /// Em size in canvas units.
    int fontSize = 14;
    FontStyle fontStyle = FontStyle::Normal;
    float lineSpacing = 1.0f;
    TextAnchor alignment = TextAnchor::UpperLeft;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
    /// Shrinks (or grows) the size between the two bounds so that the text fits its rectangle.
    bool resizeTextForBestFit = false;
    int resizeTextMinSize = 10;
    int resizeTextMaxSize = 40;

    /// The font in use, or null when even the default font is missing.
    Font* GetFont() const;
    TextGenerationSettings GetGenerationSettings() const;
    /// The layout as drawn now (recomputed when the text, its settings or its rectangle change).
    const TextLayout& GetLayout() const;

    float GetMinSize(int axis) const override;
    float GetPreferredSize(int axis) const override;
    float GetFlexibleSize(int axis) const override;

protected:
    void PopulateQuads(const Rect& rect, std::vector<Quad2D>& quads) const override;

private:
    struct Cache {
        bool valid = false;
        std::string text;
        Rect rect;
        ObjectId fontId;
        TextGenerationSettings settings;
        TextLayout layout;
    };

    const TextLayout& LayoutFor(const Rect& rect) const;

    mutable Cache cache;
};

} // namespace engine
