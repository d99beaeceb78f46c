/*
 * Checks how anchors, pivot, anchored position and size delta become a rectangle on the screen,
 * and how screen points are turned back into local ones. Each test starts from a 400 x 300 screen
 * with a root canvas, builds rectangles under it and compares their corners in pixels, with the
 * origin at the bottom left and y upwards. Later tests add canvas scaling, rotation and the helper
 * setters. No test steps the engine between changing a value and reading the result, so they also
 * rely on geometry being current when it is asked for.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransformUtility.h"
#include "tests/engine/ui/UiFixture.h"

#include <gtest/gtest.h>

namespace veltra::test {
namespace {

using namespace engine;

constexpr float kTolerance = 1e-3f;

void ExpectNear(Vector2 actual, Vector2 expected) {
    EXPECT_NEAR(actual.x, expected.x, kTolerance);
    EXPECT_NEAR(actual.y, expected.y, kTolerance);
}

class RectTransformTest : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        // Sets the size the expected pixel values are based on; the canvas made next covers it,
        // with its centre at (200, 150).
        Screen::SetSize(400, 300);
        canvas = MakeCanvas();
    }

    SceneObject& Root() { return canvas->GetSceneObject(); }

    Canvas* canvas = nullptr;
};

struct RectCase {
    const char* name;
    Vector2 anchorMin;
    // When the two anchors differ, the rectangle stretches with its parent: from (0, 0) to (0.5,
    // 1) it spans half of 400 and all of 300, giving 200 x 300.
    Vector2 anchorMax;
    // The fraction of the rectangle that sits on the anchored point. With (0.25, 0.75) and a size
    // of 100 x 40 at (200, 150), the left edge is 200 - 25 = 175 and the bottom 150 - 30 = 120.
    Vector2 pivot;
    Vector2 anchoredPosition;
    // Added to the span between the anchors, so it is the plain size when they coincide and a
    // margin when they do not: -20 on a full stretch leaves 380 x 280, or 10 at each side.
    Vector2 sizeDelta;
    Vector2 bottomLeft;
    Vector2 topRight;
};

TEST_F(RectTransformTest, AnchorsPivotsAndSizeDeltasPlaceTheRectangleOnTheScreen) {
    // The root canvas covers the 400 x 300 screen.
    const RectCase cases[] = {
        {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}, {150, 125}, {250, 175}},
        {"centred and moved",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {20, -10},
         {100, 50},
         {170, 115},
         {270, 165}},
        {"bottom-left pivot", {0, 0}, {0, 0}, {0, 0}, {10, 20}, {30, 40}, {10, 20}, {40, 60}},
        {"top-right corner", {1, 1}, {1, 1}, {1, 1}, {-5, -5}, {50, 50}, {345, 245}, {395, 295}},
        {"pivot at a quarter",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.25f, 0.75f},
         {0, 0},
         {100, 40},
         {175, 120},
         {275, 160}},
        {"stretched with margins", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -20}, {10, 10}, {390, 290}},
        {"left half", {0, 0}, {0.5f, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {0, 0}, {200, 300}},
        {"bottom strip", {0, 0}, {1, 0.1f}, {0.5f, 0}, {0, 5}, {-100, 0}, {50, 5}, {350, 35}},
    };
    for (const RectCase& c : cases) {
        SCOPED_TRACE(c.name);
        RectTransform* rect =
            MakeRect(c.name, Root(), c.anchorMin, c.anchorMax, c.pivot, c.anchoredPosition, c.sizeDelta);
        const auto bounds = ScreenBounds(*rect);
        ExpectNear(bounds[0], c.bottomLeft);
        ExpectNear(bounds[1], c.topRight);
        // The object's position is its pivot, so it must lie at the pivot's fraction between the
        // two corners. For the quarter pivot this is 175 + 100 * 0.25 = 200 and 120 + 40 * 0.75 =
        // 150.
        ExpectNear(RectTransformUtility::WorldToScreenPoint(nullptr, rect->GetPosition()),
                   c.bottomLeft + (c.topRight - c.bottomLeft) * c.pivot);
    }
}

// Half covers x 0 to 200, so its centre is (100, 150) and its bottom-right corner (200, 0). The
// children must use those points and not the canvas's own centre and corner.
TEST_F(RectTransformTest, ChildrenAnchorToTheirParentsRectangle) {
    RectTransform* half = MakeRect("Half", Root(), {0, 0}, {0.5f, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    RectTransform* inner =
        MakeRect("Inner", half->GetSceneObject(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {20, 20});
    RectTransform* corner =
        MakeRect("Corner", half->GetSceneObject(), {1, 0}, {1, 0}, {1, 0}, {0, 0}, {10, 30});
    // A rectangle is expressed relative to its own pivot, hence the -10 for a centred pivot,
    // wherever the parent is.
    EXPECT_EQ(inner->GetRect(), (Rect{-10, -10, 20, 20}));
    auto bounds = ScreenBounds(*inner);
    ExpectNear(bounds[0], {90, 140});
    ExpectNear(bounds[1], {110, 160});
    bounds = ScreenBounds(*corner);
    ExpectNear(bounds[0], {190, 0});
    ExpectNear(bounds[1], {200, 30});

    // Moving the parent moves the children with it.
    half->anchoredPosition = {50, 0};
    bounds = ScreenBounds(*inner);
    ExpectNear(bounds[0], {140, 140});
}

// A factor of 2 makes one canvas unit two pixels. The canvas therefore measures 200 x 150 units,
// and the 100 x 50 box covers 200 x 100 pixels around the centre.
TEST_F(RectTransformTest, ScaleFactorShrinksTheCanvasAndScalesItsContent) {
    auto* scaler = Root().AddComponent<CanvasScaler>();
    scaler->scaleFactor = 2.0f;
    RectTransform* rect = MakeCentred("Box", Root(), {100, 50});
    const Rect canvasRect = canvas->GetRectTransform()->GetRect();
    EXPECT_FLOAT_EQ(canvasRect.width, 200.0f);
    EXPECT_FLOAT_EQ(canvasRect.height, 150.0f);
    const auto bounds = ScreenBounds(*rect);
    ExpectNear(bounds[0], {100, 100});
    ExpectNear(bounds[1], {300, 200});
    // The stretched canvas units map onto the whole screen.
    RectTransform* full = MakeRect("Full", Root(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    const auto fullBounds = ScreenBounds(*full);
    ExpectNear(fullBounds[0], {0, 0});
    ExpectNear(fullBounds[1], {400, 300});
}

struct LocalPointCase {
    const char* name;
    Vector2 screenPoint;
    Vector2 local;
    // Points on the border count as inside, as the pivot and top-right cases show.
    bool inside;
};

TEST_F(RectTransformTest, ScreenPointsBecomeLocalPointsRelativeToThePivot) {
    // Spans (10, 20) to (40, 60) on the screen, pivot at its bottom left.
    RectTransform* rect = MakeRect("Box", Root(), {0, 0}, {0, 0}, {0, 0}, {10, 20}, {30, 40});
    const LocalPointCase cases[] = {
        {"inside", {25, 30}, {15, 10}, true},         {"on the pivot", {10, 20}, {0, 0}, true},
        {"top-right edge", {40, 60}, {30, 40}, true}, {"left of it", {5, 30}, {-5, 10}, false},
        {"above it", {20, 61}, {10, 41}, false},
    };
    for (const LocalPointCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts from values no case expects, so an output that was left unwritten fails the
        // comparison.
        Vector2 local{-999.0f, -999.0f};
        // Conversion must succeed for points outside the rectangle too; whether the point is
        // contained is a separate question, asked below.
        ASSERT_TRUE(
            RectTransformUtility::ScreenPointToLocalPointInRectangle(*rect, c.screenPoint, nullptr, local));
        ExpectNear(local, c.local);
        EXPECT_EQ(RectTransformUtility::RectangleContainsScreenPoint(*rect, c.screenPoint), c.inside);
    }
}

TEST_F(RectTransformTest, LocalPointsFollowRotationAndScale) {
    RectTransform* rect = MakeCentred("Turned", Root(), {100, 20});
    rect->GetTransform().SetLocalRotation(AngleAxis(90.0f, Vectors::Forward));
    // Turned a quarter counter-clockwise, its long side runs up the screen.
    Vector2 local{0.0f, 0.0f};
    // The point is 40 pixels above the centre, which is 40 along the turned x axis.
    ASSERT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(*rect, {200, 190}, nullptr, local));
    ExpectNear(local, {40, 0});
    EXPECT_TRUE(RectTransformUtility::RectangleContainsScreenPoint(*rect, {200, 190}));
    // 40 pixels to the right is now across the short side, which reaches just 10 from the centre.
    // Without the rotation this point would be inside horizontally.
    EXPECT_FALSE(RectTransformUtility::RectangleContainsScreenPoint(*rect, {240, 150}));

    RectTransform* scaled = MakeCentred("Scaled", Root(), {10, 10});
    scaled->GetTransform().SetLocalScale(Vector3{3.0f, 3.0f, 1.0f});
    ASSERT_TRUE(
        RectTransformUtility::ScreenPointToLocalPointInRectangle(*scaled, {212, 150}, nullptr, local));
    // 12 pixels from the centre divided by the scale of 3 gives 4. The scaled box reaches 5 * 3 =
    // 15 pixels, so 214 is inside and 216 outside.
    ExpectNear(local, {4, 0});
    EXPECT_TRUE(RectTransformUtility::RectangleContainsScreenPoint(*scaled, {214, 150}));
    EXPECT_FALSE(RectTransformUtility::RectangleContainsScreenPoint(*scaled, {216, 150}));
}

// Turned 90 degrees about the vertical axis, the rectangle's plane runs along the viewing
// direction, so a screen point has no single place on it. The conversion must report failure and
// leave the output as it was, here (7, 7).
TEST_F(RectTransformTest, EdgeOnRectanglesHaveNoLocalPoint) {
    RectTransform* rect = MakeCentred("EdgeOn", Root(), {100, 100});
    rect->GetTransform().SetLocalRotation(AngleAxis(90.0f, Vectors::Up));
    Vector2 local{7.0f, 7.0f};
    EXPECT_FALSE(RectTransformUtility::ScreenPointToLocalPointInRectangle(*rect, {200, 150}, nullptr, local));
    ExpectNear(local, {7, 7});
    EXPECT_FALSE(RectTransformUtility::RectangleContainsScreenPoint(*rect, {200, 150}));
}

TEST_F(RectTransformTest, OffsetAndEdgeHelpersKeepTheOtherValuesConsistent) {
    RectTransform* rect = MakeRect("Box", Root(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    // On a full stretch the offsets are the distances of the corners from the parent's corners:
    // the top right ends at 400 - 30 = 370 and 300 - 40 = 260.
    rect->SetOffsetMin({10, 20});
    rect->SetOffsetMax({-30, -40});
    ExpectNear(rect->GetOffsetMin(), {10, 20});
    ExpectNear(rect->GetOffsetMax(), {-30, -40});
    auto bounds = ScreenBounds(*rect);
    ExpectNear(bounds[0], {10, 20});
    ExpectNear(bounds[1], {370, 260});

    // Fixes the vertical axis alone: the top is 300 - 5 = 295 and the bottom 50 lower, at 245. The
    // horizontal edges must keep their earlier values.
    rect->SetInsetAndSizeFromParentEdge(RectTransform::Edge::Top, 5, 50);
    bounds = ScreenBounds(*rect);
    ExpectNear(bounds[0], {10, 245});
    ExpectNear(bounds[1], {370, 295});

    rect->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 100);
    EXPECT_NEAR(rect->GetRect().width, 100.0f, kTolerance);
}

TEST_F(RectTransformTest, SetLocalPositionMovesThePivotThere) {
    RectTransform* rect = MakeRect("Box", Root(), {0, 0}, {0, 0}, {0.5f, 0.5f}, {0, 0}, {20, 20});
    // The root canvas's pivot is the screen centre, so local (-100, 50) is screen (100, 200).
    rect->SetLocalPosition({-100, 50});
    ExpectNear(RectTransformUtility::WorldToScreenPoint(nullptr, rect->GetPosition()), {100, 200});
    // The anchors are at the parent's bottom-left corner, so the anchored position counts from
    // there and matches the screen point, unlike the local position, which counts from the
    // parent's pivot.
    ExpectNear(rect->anchoredPosition, {100, 200});
}

TEST_F(RectTransformTest, JoystickArithmeticSeesTheRingsEdgeAtOneRadiusTimesScale) {
    // The touch controls compute (touch - ring centre) / (ring half size * canvas scale): screen pixels
    // over canvas units scaled to pixels.
    Screen::SetSize(1600, 1200);
    auto* scaler = Root().AddComponent<CanvasScaler>();
    scaler->uiScaleMode = CanvasScaleMode::ScaleWithScreenSize;
    scaler->referenceResolution = {800, 600};
    scaler->matchWidthOrHeight = 0.5f;
    RectTransform* area = MakeRect("Joystick", Root(), {0, 0}, {0, 0}, {0, 0}, {0, 0}, {300, 300});
    RectTransform* ring = MakeCentred("Background", area->GetSceneObject(), {200, 200});
    const float scale = canvas->ScaleFactor();
    ASSERT_FLOAT_EQ(scale, 2.0f);
    const Vector2 centre = RectTransformUtility::WorldToScreenPoint(nullptr, ring->GetPosition());
    // The 300-unit area covers 600 pixels from the corner, which puts its centre at 300.
    ExpectNear(centre, {300, 300});
    const Vector2 radius = ring->GetRect().Size() * 0.5f;
    const Vector2 touch{500, 300};
    // The half size of 100 units becomes 200 pixels, and the touch is 200 pixels from the centre,
    // so the quotient is exactly 1. Leaving out the scale would give 2.
    ExpectNear((touch - centre) / (radius * scale), {1, 0});
    EXPECT_TRUE(RectTransformUtility::RectangleContainsScreenPoint(*ring, touch));
    EXPECT_FALSE(RectTransformUtility::RectangleContainsScreenPoint(*ring, touch + Vector2{1, 0}));
}

} // namespace
} // namespace veltra::test
