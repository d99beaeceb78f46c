/*
 * Checks text at three levels: the generator that turns a string and settings into positioned
 * quads, the font that rasterises glyphs into atlas pages, and the component that draws into the
 * shared 2D draw list. The layout tests call the generator directly and mostly compare measured
 * sizes with one another, which keeps them free of exact font numbers. The drawing tests build a
 * canvas, run a frame and read the list, clearing it before a further frame so that the counts
 * belong to that frame alone.
 */
#include "engine/ui/Text.h"

#include "engine/core/SceneObject.h"
#include "engine/data/Resources.h"
#include "engine/render/DrawList2D.h"
#include "engine/render/Texture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Font.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Shadow.h"
#include "engine/ui/TextGenerator.h"
#include "tests/engine/ui/UiFixture.h"

#include <algorithm>
#include <gtest/gtest.h>

#include <fstream>

namespace veltra::test {
namespace {

using namespace engine;

class TextTest : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        font = Font::Default();
        // A fatal failure in SetUp keeps the test body from running, so the tests can use the font
        // without checking it again.
        ASSERT_NE(font, nullptr);
    }

    // Both overflow modes let text run past the rectangle, so wrapping and truncation happen only
    // in tests that switch them on.
    TextGenerationSettings Settings(int size) const {
        TextGenerationSettings settings;
        settings.font = font;
        settings.fontSize = size;
        settings.horizontalOverflow = HorizontalWrapMode::Overflow;
        settings.verticalOverflow = VerticalWrapMode::Overflow;
        return settings;
    }

    // Corner 0 is a quad's bottom-left. A layout without quads returns the start value 1e9, which
    // fails a position check instead of passing by accident.
    static float Left(const TextLayout& layout) {
        float left = 1e9f;
        for (const Quad2D& quad : layout.quads) {
            left = std::min(left, quad.corners[0].x);
        }
        return left;
    }

    // Corner 2 is the top-right, opposite corner 0. Without quads the result is -1e9.
    static float Right(const TextLayout& layout) {
        float right = -1e9f;
        for (const Quad2D& quad : layout.quads) {
            right = std::max(right, quad.corners[2].x);
        }
        return right;
    }

    Font* font = nullptr;
};

TEST_F(TextTest, AKnownStringHasOneGlyphQuadPerVisibleCharacterAndAWidthThatGrows) {
    const Rect box{0, 0, 1000, 100};
    const TextLayout hello = TextGenerator::Generate("Hello", box, Settings(20));
    const TextLayout helloWorld = TextGenerator::Generate("Hello world", box, Settings(20));
    EXPECT_EQ(hello.quads.size(), 5u);
    // The string has 11 characters, but the space yields no quad.
    EXPECT_EQ(helloWorld.quads.size(), 10u);
    EXPECT_EQ(hello.lineCount, 1);
    // DejaVu Sans is a little over half an em per letter on average.
    EXPECT_GT(hello.size.x, 40.0f);
    // Five letters at size 20 and half an em each come to 5 * 20 * 0.5 = 50, so the limits 40 and
    // 80 leave room for narrow and wide letters.
    EXPECT_LT(hello.size.x, 80.0f);
    EXPECT_GT(helloWorld.size.x, hello.size.x + 40.0f);
    // Measuring and laying out must agree, or elements sized by the preferred width would not
    // match their text.
    EXPECT_FLOAT_EQ(TextGenerator::GetPreferredWidth("Hello", Settings(20)), hello.size.x);
    for (const Quad2D& quad : hello.quads) {
        ASSERT_NE(quad.texture, nullptr);
        EXPECT_GT(quad.corners[2].x - quad.corners[0].x, 0.0f);
        // Corners run from the bottom-left up to corner 1 and then across to corner 2, so a
        // positive height and width here also pin down that order.
        EXPECT_GT(quad.corners[1].y - quad.corners[0].y, 0.0f);
        EXPECT_GT(quad.uv[2].x, quad.uv[0].x);
    }
    // Each added character widens the line.
    float previous = 0.0f;
    const std::string sample = "0123456789";
    // Measures the prefixes of 1 to 10 digits, each of which must be strictly wider than the one
    // before.
    for (std::size_t length = 1; length <= sample.size(); ++length) {
        const float width = TextGenerator::GetPreferredWidth(sample.substr(0, length), Settings(20));
        EXPECT_GT(width, previous) << length;
        previous = width;
    }
}

TEST_F(TextTest, WidthScalesWithTheFontSize) {
    const float small = TextGenerator::GetPreferredWidth("Respawn after: 3", Settings(16));
    const float large = TextGenerator::GetPreferredWidth("Respawn after: 3", Settings(32));
    EXPECT_NEAR(large / small, 2.0f, 0.05f);
    // Sharper glyphs for a scaled canvas keep the same layout size.
    TextGenerationSettings scaled = Settings(16);
    scaled.pixelsPerUnit = 2.5f;
    // At 16 units and 2.5 pixels per unit the glyphs are made for 40 pixels, yet the width still
    // has to come back in units, within 3 percent.
    EXPECT_NEAR(TextGenerator::GetPreferredWidth("Respawn after: 3", scaled), small, small * 0.03f);
}

TEST_F(TextTest, WrappingBreaksAtSpacesAndInsideTooLongWords) {
    TextGenerationSettings settings = Settings(20);
    settings.horizontalOverflow = HorizontalWrapMode::Wrap;
    // The preferred width is that of an unbroken line even with wrapping on, which makes it a
    // usable yardstick for the rectangles below.
    const float oneWord = TextGenerator::GetPreferredWidth("Campaign", settings);
    const TextLayout wrapped =
        TextGenerator::Generate("Campaign Campaign Campaign", Rect{0, 0, oneWord * 1.5f, 500}, settings);
    // One word fits into 1.5 word widths, but two words and a space need more than 2, so each word
    // gets a line of its own.
    EXPECT_EQ(wrapped.lineCount, 3);
    EXPECT_LE(wrapped.size.x, oneWord * 1.5f);
    // There is no space to break at, so the word splits between letters. At 0.6 of its width it
    // needs two lines, and all eight letters must survive the split.
    const TextLayout broken = TextGenerator::Generate("Campaign", Rect{0, 0, oneWord * 0.6f, 500}, settings);
    EXPECT_EQ(broken.lineCount, 2);
    EXPECT_EQ(broken.quads.size(), 8u);
    const TextLayout lines = TextGenerator::Generate("one\ntwo\n\nfour", Rect{0, 0, 1000, 500}, settings);
    // The empty line between the two consecutive newlines counts as well.
    EXPECT_EQ(lines.lineCount, 4);
    // A second line adds exactly one line height to the preferred height.
    EXPECT_NEAR(TextGenerator::GetPreferredHeight("one\ntwo", 1000, settings),
                TextGenerator::GetPreferredHeight("one", 1000, settings) + font->GetMetrics(20).LineHeight(),
                0.01f);
}

TEST_F(TextTest, AlignmentPlacesTheBlockInTheRectangle) {
    const Rect box{-100, -50, 200, 100};

    struct Case {
        const char* name;
        TextAnchor alignment;
        float horizontal;
        float vertical;
    };

    // The two factors say how much of the free space lies before the text: 0 puts it at the left
    // or top edge, 0.5 in the middle and 1 at the right or bottom edge.
    const Case cases[] = {
        {"upper left", TextAnchor::UpperLeft, 0.0f, 0.0f},
        {"middle centre", TextAnchor::MiddleCenter, 0.5f, 0.5f},
        {"lower right", TextAnchor::LowerRight, 1.0f, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TextGenerationSettings settings = Settings(20);
        settings.alignment = c.alignment;
        const TextLayout layout = TextGenerator::Generate("Hi", box, settings);
        const float width = layout.size.x;
        // With a text width w the free space is 200 - w. The start is then -100 for the left, -w /
        // 2 for the middle and 100 - w for the right.
        const float expectedPen = box.x + (box.width - width) * c.horizontal;
        // Glyph boxes sit within a pixel or two of the pen's start and end.
        EXPECT_NEAR(Left(layout), expectedPen, 3.0f);
        EXPECT_NEAR(Right(layout), expectedPen + width, 3.0f);
        // The y axis points up, so the box's top is y + height = 50. For the lower case a block of
        // height h starts at 50 - (100 - h) = h - 50, which puts its bottom on the box's bottom
        // edge at -50.
        const float blockTop = box.y + box.height - (box.height - layout.size.y) * c.vertical;
        for (const Quad2D& quad : layout.quads) {
            EXPECT_LE(quad.corners[1].y, blockTop + 0.01f);
            EXPECT_GE(quad.corners[0].y, blockTop - layout.size.y - 0.01f);
        }
    }
}

TEST_F(TextTest, TruncationDropsLinesBelowAndBestFitShrinksToFit) {
    TextGenerationSettings settings = Settings(20);
    settings.verticalOverflow = VerticalWrapMode::Truncate;
    const float lineHeight = font->GetMetrics(20).LineHeight();
    // Two and a half lines of room hold two whole lines. The third would be cut, so it is dropped
    // entirely, leaving one quad each for a and b.
    const TextLayout truncated =
        TextGenerator::Generate("a\nb\nc\nd", Rect{0, 0, 200, lineHeight * 2.5f}, settings);
    EXPECT_EQ(truncated.lineCount, 2);
    EXPECT_EQ(truncated.quads.size(), 2u);

    // Best fit picks a size between the two limits and reports it in the layout's fontSize. The
    // text is too large for this rectangle at 20, so the result must be smaller than the size set
    // above.
    settings.resizeTextForBestFit = true;
    settings.resizeTextMinSize = 1;
    settings.resizeTextMaxSize = 40;
    const Rect narrow{0, 0, 60, 30};
    const TextLayout fitted = TextGenerator::Generate("Weapon Name", narrow, settings);
    EXPECT_LT(fitted.fontSize, 20);
    EXPECT_GE(fitted.fontSize, 1);
    EXPECT_LE(fitted.size.x, narrow.width + 0.01f);
    EXPECT_LE(fitted.size.y, narrow.height + 0.01f);
    // One size larger no longer fits.
    TextGenerationSettings larger = settings;
    // With best fit off, the layout uses the given size as it stands instead of searching for one
    // again.
    larger.resizeTextForBestFit = false;
    larger.fontSize = fitted.fontSize + 1;
    const TextLayout over = TextGenerator::Generate("Weapon Name", narrow, larger);
    EXPECT_TRUE(over.size.x > narrow.width || over.size.y > narrow.height || over.lineCount < 2);
}

TEST_F(TextTest, Utf8IsDecodedAndMalformedBytesAreReplaced) {
    struct Case {
        const char* name;
        std::string text;
        std::u32string expected;
    };

    // Some literals are split because a hex escape takes in every hex digit after it: joined up,
    // \xAC and 5 would read as \xAC5, and b is a hex digit too. The last case holds two bytes of a
    // three-byte sequence and expects two replacement characters, one for each byte and not one
    // for the whole sequence.
    const Case cases[] = {
        {"ascii", "HP 100", U"HP 100"},
        {"two bytes", "caf\xC3\xA9", U"caf\u00E9"},
        {"three bytes",
         "\xE2\x82\xAC"
         "5",
         U"\u20AC5"},
        {"four bytes", "\xF0\x9F\x98\x80", U"\U0001F600"},
        {"stray continuation",
         "a\x80"
         "b",
         U"a\uFFFDb"},
        {"cut short", "a\xE2\x82", U"a\uFFFD\uFFFD"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(TextGenerator::DecodeUtf8(c.text), c.expected);
    }
    // This is the character of the two-byte case, so the default font can show what the decoder
    // produces.
    EXPECT_TRUE(font->HasCharacter(U'\u00E9'));
}

TEST_F(TextTest, GlyphsAreRasterisedIntoAnAtlasWithCoverage) {
    // The reference is kept across the later lookup of the space, and the last check compares
    // addresses. Glyph entries must therefore stay in place when others are added.
    const Font::Glyph& glyph = font->GetGlyph(U'W', 32);
    ASSERT_NE(glyph.page, nullptr);
    EXPECT_EQ(font->PageCount(32), 1);
    EXPECT_GT(glyph.box.width, 20.0f);
    EXPECT_GT(glyph.advance, glyph.box.width * 0.8f);
    // Some pixel inside the glyph's box is covered.
    const int x0 = static_cast<int>(glyph.uv.x * glyph.page->Width());
    const int y0 = static_cast<int>(glyph.uv.y * glyph.page->Height());
    float coverage = 0.0f;
    for (int y = y0; y < y0 + static_cast<int>(glyph.box.height); ++y) {
        for (int x = x0; x < x0 + static_cast<int>(glyph.box.width); ++x) {
            // Coverage is stored in the alpha channel. The maximum is enough here, as a solid
            // stroke should reach nearly full alpha somewhere.
            coverage = std::max(coverage, glyph.page->GetPixel(x, y).a);
        }
    }
    EXPECT_GT(coverage, 0.9f);
    // A space moves the pen but has no pixels.
    const Font::Glyph& space = font->GetGlyph(U' ', 32);
    EXPECT_EQ(space.page, nullptr);
    EXPECT_GT(space.advance, 0.0f);
    // The same glyph again is the same entry.
    EXPECT_EQ(&font->GetGlyph(U'W', 32), &glyph);
}

TEST_F(TextTest, ABrokenFontFileIsReportedWithItsName) {
    const std::filesystem::path file = DataDir() / "broken.ttf";
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // font loader opens the file.
    std::ofstream(file) << "not a font";
    const Result<std::unique_ptr<Font>> loaded = Font::FromFile(file);
    ASSERT_FALSE(loaded.Ok());
    EXPECT_NE(loaded.Message().find("broken.ttf"), std::string::npos);
    EXPECT_NE(loaded.Message().find("not a TrueType font"), std::string::npos);
    // A missing file also comes back as a failed result.
    EXPECT_FALSE(Font::FromFile(DataDir() / "missing.ttf").Ok());
}

TEST_F(TextTest, ATextElementDrawsItsGlyphsWithShadowsAndOutlinesBehind) {
    Canvas* canvas = MakeCanvas();
    RectTransform* rect = MakeCentred("Label", canvas->GetSceneObject(), {300, 50});
    auto* text = rect->GetSceneObject().AddComponent<Text>();
    text->text = "AB";
    text->fontSize = 24;
    text->color = Color{1, 1, 1, 1};
    Step(1);
    ASSERT_EQ(DrawList2D::Quads().size(), 2u);
    // A copy, because clearing the list and drawing again replaces the quads it came from.
    const Quad2D plain = DrawList2D::Quads()[0];
    EXPECT_NE(plain.texture, nullptr);

    auto* shadow = rect->GetSceneObject().AddComponent<Shadow>();
    shadow->effectDistance = {2, -3};
    DrawList2D::Clear();
    Step(1);
    // The two shadow quads come first so that they are drawn behind, and the two original glyphs
    // follow at index 2 and 3. The offset moves the shadow 2 to the right and, with y pointing up,
    // 3 down.
    ASSERT_EQ(DrawList2D::Quads().size(), 4u);
    const Quad2D& shadowQuad = DrawList2D::Quads()[0];
    EXPECT_NEAR(shadowQuad.corners[0].x, plain.corners[0].x + 2, 1e-3f);
    EXPECT_NEAR(shadowQuad.corners[0].y, plain.corners[0].y - 3, 1e-3f);
    EXPECT_EQ(shadowQuad.color, (Color{0, 0, 0, 0.5f}));
    EXPECT_EQ(DrawList2D::Quads()[2].corners[0], plain.corners[0]);

    // The outline works on what the shadow has already produced, so 4 quads become 4 + 4 * 4 = 20.
    // Applied to the two plain glyphs alone it would add only 8.
    rect->GetSceneObject().AddComponent<Outline>();
    DrawList2D::Clear();
    Step(1);
    // Shadowed glyphs (2 x 2), then four outline copies of those, then nothing more.
    EXPECT_EQ(DrawList2D::Quads().size(), 20u);
}

TEST_F(TextTest, ATextOnAScaledCanvasIsRasterisedAtItsScreenSize) {
    Canvas* canvas = MakeCanvas();
    canvas->GetSceneObject().AddComponent<CanvasScaler>()->scaleFactor = 2.0f;
    RectTransform* rect = MakeCentred("Label", canvas->GetSceneObject(), {300, 50});
    auto* text = rect->GetSceneObject().AddComponent<Text>();
    text->text = "W";
    text->fontSize = 16;
    Step(1);
    ASSERT_EQ(DrawList2D::Quads().size(), 1u);
    // Checked before the lookup below, which could itself create a page for size 32. Font size 16
    // times the canvas scale of 2 gives that size.
    EXPECT_GT(font->PageCount(32), 0);
    const Quad2D& quad = DrawList2D::Quads()[0];
    const Font::Glyph& glyph = font->GetGlyph(U'W', 32);
    // The quad is as wide on screen as the glyph's box in pixels, so the glyph is drawn without
    // stretching.
    EXPECT_NEAR(quad.corners[2].x - quad.corners[0].x, glyph.box.width, 1e-3f);
}

} // namespace
} // namespace veltra::test
