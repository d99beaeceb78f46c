/*
 * Checks the quads an image produces for its simple, filled and sliced types, and the order in
 * which canvases emit them. The fixture puts one image on a canvas, and the tests change its
 * fields, call Draw() to clear the list and step a frame, then compare corners, texture
 * coordinates and colours. Fills, which may be cut into several quads, are judged by covered area
 * instead, so those tests do not depend on how a shape is divided.
 */
#include "engine/ui/Image.h"

#include "engine/core/SceneObject.h"
#include "engine/render/DrawList2D.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "tests/engine/ui/UiFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace veltra::test {
namespace {

using namespace engine;

// Half the absolute cross product of two edges, so the winding does not matter. For (0, 0), (10,
// 0), (0, 10) it gives |10 * 10 - 0 * 0| / 2 = 50.
float TriangleArea(Vector2 a, Vector2 b, Vector2 c) {
    return std::abs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5f;
}

/// Area covered by quads drawn as the triangles (0, 1, 2) and (0, 2, 3).
float CoveredArea(const std::vector<Quad2D>& quads) {
    // Overlapping quads are counted twice, so a match with the expected area also speaks against
    // overlaps. A quad with two equal corners simply counts as a triangle.
    float area = 0.0f;
    for (const Quad2D& quad : quads) {
        area += TriangleArea(quad.corners[0], quad.corners[1], quad.corners[2]);
        area += TriangleArea(quad.corners[0], quad.corners[2], quad.corners[3]);
    }
    return area;
}

/// A 100 x 100 image at the screen centre (350 to 450, 250 to 350).
class ImageTest : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        canvas = MakeCanvas();
        rect = MakeCentred("Picture", canvas->GetSceneObject(), {100, 100});
        image = rect->GetSceneObject().AddComponent<Image>();
        texture = std::make_unique<Texture>(64, 32);
        // An all-zero rectangle stands for the whole texture; the preferred size test below reads
        // 64 x 32 from this sprite.
        sprite = Sprite::Create(texture.get(), Vector4(0.0f));
    }

    std::vector<Quad2D> Draw() {
        DrawList2D::Clear();
        Step(1);
        return DrawList2D::Quads();
    }

    Canvas* canvas = nullptr;
    RectTransform* rect = nullptr;
    Image* image = nullptr;
    std::unique_ptr<Texture> texture;
    Sprite* sprite = nullptr;
};

TEST_F(ImageTest, ASimpleImageCoversItsRectangle) {
    image->color = Color{0.5f, 1, 1, 1};
    std::vector<Quad2D> quads = Draw();
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_EQ(quads[0].texture, nullptr);
    EXPECT_EQ(quads[0].corners[0], (Vector2{350, 250}));
    EXPECT_EQ(quads[0].corners[2], (Vector2{450, 350}));
    EXPECT_EQ(quads[0].color, (Color{0.5f, 1, 1, 1}));

    // A sprite's part of the texture maps onto the corners.
    image->sprite = Sprite::Create(texture.get(), Vector4(16, 8, 32, 16));
    quads = Draw();
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_EQ(quads[0].texture, texture.get());
    // The sprite's rectangle is in texture pixels: 16 / 64 and 8 / 32 are both 0.25. The far
    // corner is (16 + 32) / 64 and (8 + 16) / 32, both 0.75.
    EXPECT_EQ(quads[0].uv[0], (Vector2{0.25f, 0.25f}));
    EXPECT_EQ(quads[0].uv[2], (Vector2{0.75f, 0.75f}));
}

TEST_F(ImageTest, PreserveAspectFitsThePictureAroundThePivot) {
    image->sprite = sprite;
    image->preserveAspect = true;
    std::vector<Quad2D> quads = Draw();
    ASSERT_EQ(quads.size(), 1u);
    // A 2:1 picture in a square: full width, half height, centred.
    EXPECT_EQ(quads[0].corners[0], (Vector2{350, 275}));
    EXPECT_EQ(quads[0].corners[2], (Vector2{450, 325}));
    // Moving the pivot to the bottom edge lifts the rectangle, which now starts at y = 300. The
    // picture, 50 high, keeps to the pivot and starts there too; centred in the rectangle it would
    // start at 325.
    rect->pivot = {0.5f, 0.0f};
    quads = Draw();
    EXPECT_EQ(quads[0].corners[0].y, 300.0f);
}

// The origin is a plain int because its meaning depends on the fill method, which has its own
// enumeration of origins.
struct FillCase {
    const char* name;
    FillMethod method;
    int origin;
    bool clockwise;
    float amount;
    float expectedArea;
};

TEST_F(ImageTest, FilledImagesCoverTheirFillAmount) {
    image->type = ImageType::Filled;
    const float full = 100.0f * 100.0f;
    // The radial amounts are chosen so that angle and area agree. In a square this holds at
    // multiples of 45 degrees: an eighth of a full turn covers a triangle of 50 * 50 / 2 = 1250,
    // exactly an eighth of 10000. A sixteenth would cover about 518 and not 625, so such a row
    // could not use full * amount.
    const FillCase cases[] = {
        {"horizontal quarter", FillMethod::Horizontal, 0, true, 0.25f, full * 0.25f},
        {"vertical from the top", FillMethod::Vertical, 1, true, 0.6f, full * 0.6f},
        {"radial 360 half", FillMethod::Radial360, 0, true, 0.5f, full * 0.5f},
        {"radial 360 an eighth", FillMethod::Radial360, 2, false, 0.125f, full * 0.125f},
        {"radial 360 full", FillMethod::Radial360, 1, true, 1.0f, full},
        {"radial 180 half", FillMethod::Radial180, 0, true, 0.5f, full * 0.5f},
        {"radial 90 half", FillMethod::Radial90, 0, true, 0.5f, full * 0.5f},
        {"radial 90 full", FillMethod::Radial90, 3, false, 1.0f, full},
        {"empty", FillMethod::Radial360, 0, true, 0.0f, 0.0f},
        {"over one is full", FillMethod::Horizontal, 0, true, 2.0f, full},
    };
    for (const FillCase& c : cases) {
        SCOPED_TRACE(c.name);
        image->fillMethod = c.method;
        image->fillOrigin = c.origin;
        image->fillClockwise = c.clockwise;
        image->fillAmount = c.amount;
        // The last two rows show the limits: an amount of 0 covers nothing, and 2 is treated as 1.
        EXPECT_NEAR(CoveredArea(Draw()), c.expectedArea, 0.5f);
    }
}

TEST_F(ImageTest, FillsStartAtTheirOrigin) {
    image->type = ImageType::Filled;
    image->fillMethod = FillMethod::Horizontal;
    image->fillOrigin = static_cast<int>(OriginHorizontal::Right);
    image->fillAmount = 0.25f;
    std::vector<Quad2D> quads = Draw();
    ASSERT_EQ(quads.size(), 1u);
    // A quarter of the 100-pixel width, measured from the right edge at 450, begins at 425.
    EXPECT_EQ(quads[0].corners[0].x, 425.0f);
    EXPECT_EQ(quads[0].corners[2].x, 450.0f);

    // A clockwise quarter from the top of a radial 360 fill covers the upper-right quarter.
    image->fillMethod = FillMethod::Radial360;
    image->fillOrigin = static_cast<int>(Origin360::Top);
    quads = Draw();
    // Without this check an image that draws nothing would pass the loop below.
    ASSERT_FALSE(quads.empty());
    for (const Quad2D& quad : quads) {
        for (const Vector2& corner : quad.corners) {
            // The fill amount is still 0.25 from the first half of the test. The quarter must stay
            // right of and above the centre (400, 300); the tolerance absorbs rounding.
            EXPECT_GE(corner.x, 400.0f - 1e-3f);
            EXPECT_GE(corner.y, 300.0f - 1e-3f);
        }
    }
}

TEST_F(ImageTest, SlicedImagesKeepTheirBordersAndStretchTheCentre) {
    // The last argument is the border: 8 pixels wide at the left and right, 4 high at the bottom
    // and top.
    image->sprite = Sprite::Create(texture.get(), Vector4(0.0f), {0.5f, 0.5f}, 100.0f, Vector4(8, 4, 8, 4));
    image->type = ImageType::Sliced;
    rect->sizeDelta = {200, 100};
    std::vector<Quad2D> quads = Draw();
    // Three rows of three cells, starting at the bottom left, so index 4 is the centre.
    ASSERT_EQ(quads.size(), 9u);
    // Bottom-left corner cell: the border's size on the screen and texture.
    EXPECT_EQ(quads[0].corners[0], (Vector2{300, 250}));
    EXPECT_EQ(quads[0].corners[2], (Vector2{308, 254}));
    EXPECT_EQ(quads[0].uv[2], (Vector2{8.0f / 64.0f, 4.0f / 32.0f}));
    // Centre cell stretched over the rest.
    EXPECT_EQ(quads[4].corners[0], (Vector2{308, 254}));
    // The rectangle spans 300 to 500 by 250 to 350. Less the borders at the right and top, the
    // centre ends at 492 and 346.
    EXPECT_EQ(quads[4].corners[2], (Vector2{492, 346}));
    EXPECT_NEAR(CoveredArea(quads), 200.0f * 100.0f, 0.5f);

    image->fillCenter = false;
    // Only the centre cell is left out; the corners and edges remain.
    EXPECT_EQ(Draw().size(), 8u);
    // Smaller than its borders, the corners shrink to meet.
    rect->sizeDelta = {8, 4};
    quads = Draw();
    // The borders need 16 x 8 but only 8 x 4 is there, so the corners are halved to 4 x 2. Four of
    // them cover 32 exactly, even with the centre off. Unshrunk corners would overlap and add up
    // to 128.
    EXPECT_NEAR(CoveredArea(quads), 8.0f * 4.0f, 1e-3f);
}

TEST_F(ImageTest, PreferredSizeIsTheSpritesPixelSize) {
    // Axis 0 is the width and 1 the height. Without a sprite the image asks for no space.
    EXPECT_EQ(image->GetPreferredSize(0), 0.0f);
    image->sprite = sprite;
    EXPECT_EQ(image->GetPreferredSize(0), 64.0f);
    EXPECT_EQ(image->GetPreferredSize(1), 32.0f);
}

TEST_F(ImageTest, CanvasesDrawParentsBeforeChildrenAndHigherOrdersLater) {
    // Every image gets its own colour, so the list of quad colours shows the drawing order.
    image->color = Color{1, 0, 0, 1};
    RectTransform* childRect = MakeCentred("Child", rect->GetSceneObject(), {10, 10});
    childRect->GetSceneObject().AddComponent<Image>()->color = Color{0, 1, 0, 1};
    RectTransform* siblingRect = MakeCentred("Sibling", canvas->GetSceneObject(), {10, 10});
    siblingRect->GetSceneObject().AddComponent<Image>()->color = Color{0, 0, 1, 1};
    Canvas* top = MakeCanvas("Top");
    top->sortingOrder = 1;
    MakeCentred("OnTop", top->GetSceneObject(), {10, 10})->GetSceneObject().AddComponent<Image>()->color =
        Color{1, 1, 0, 1};
    // "Bottom" is created last but has the lowest sorting order, so creation order alone would
    // give a different list.
    Canvas* bottom = MakeCanvas("Bottom");
    bottom->sortingOrder = -1;
    MakeCentred("Beneath", bottom->GetSceneObject(), {10, 10})
        ->GetSceneObject()
        .AddComponent<Image>()
        ->color = Color{0, 0, 0, 1};

    auto colours = [this] {
        std::vector<Color> result;
        for (const Quad2D& quad : Draw()) {
            result.push_back(quad.color);
        }
        return result;
    };
    // Black from the canvas at -1, then red with its child green before the later sibling blue,
    // and last yellow from the canvas at 1.
    EXPECT_EQ(colours(),
              (std::vector<Color>{{0, 0, 0, 1}, {1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}, {1, 1, 0, 1}}));

    // Hidden: a disabled image, an inactive object, a disabled canvas.
    siblingRect->GetComponent<Image>()->SetEnabled(false);
    childRect->GetSceneObject().SetActive(false);
    top->SetEnabled(false);
    EXPECT_EQ(colours(), (std::vector<Color>{{0, 0, 0, 1}, {1, 0, 0, 1}}));
}

TEST_F(ImageTest, PixelPerfectCanvasesSnapAndCanvasesForOtherDisplaysShowNothing) {
    rect->anchoredPosition = {0.3f, 0.6f};
    std::vector<Quad2D> quads = Draw();
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_NEAR(quads[0].corners[0].x, 350.3f, 1e-3f);
    canvas->pixelPerfect = true;
    quads = Draw();
    ASSERT_EQ(quads.size(), 1u);
    // Unsnapped, the corners are (350.3, 250.6) and (450.3, 350.6). Both round to whole pixels, x
    // down and y up, and the size stays 100 x 100.
    EXPECT_EQ(quads[0].corners[0], (Vector2{350, 251}));
    EXPECT_EQ(quads[0].corners[2], (Vector2{450, 351}));

    // Moving the canvas to another display takes it out of drawing and ray casting alike, so an
    // image that is not shown cannot catch a pointer.
    canvas->targetDisplay = 1;
    EXPECT_TRUE(Draw().empty());
    EXPECT_TRUE(EventSystem::RaycastAll({400, 300}).empty());
}

} // namespace
} // namespace veltra::test
