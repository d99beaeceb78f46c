/*
 * Checks the factor by which a canvas converts its own units to screen pixels, with a scaler in
 * two modes, disabled, missing, or sitting on an outer canvas. The tests build a canvas through
 * the fixture, attach a CanvasScaler to the same object, set the screen size and read
 * ScaleFactor() straight back. No frame is stepped in between, so the factor has to follow the
 * current screen size and scaler fields at the moment of the call.
 */
#include "engine/ui/CanvasScaler.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "tests/engine/ui/UiFixture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace veltra::test {
namespace {

using namespace engine;

// A match of 0 follows the width ratio and 1 the height ratio. The Expand and Shrink rows leave it
// at 0 and depend on their mode instead.
struct ScaleCase {
    const char* name;
    int screenWidth;
    int screenHeight;
    ScreenMatchMode mode;
    float match;
    float expected;
};

class CanvasScalerTest : public UiFixture {};

TEST_F(CanvasScalerTest, ScaleWithScreenSizeBlendsTheAxisRatiosOnALogScale) {
    Canvas* canvas = MakeCanvas();
    auto* scaler = canvas->GetSceneObject().AddComponent<CanvasScaler>();
    scaler->uiScaleMode = CanvasScaleMode::ScaleWithScreenSize;
    scaler->referenceResolution = {800, 600};
    const float root2 = std::sqrt(2.0f);
    // Ratios are screen size over the 800 x 600 reference. At 1600 x 600 they are 2 and 1, and a
    // halfway match gives sqrt(2 * 1) = 1.414, where a plain average would give 1.5. At 1920 x
    // 1080 they are 2.4 and 1.8, so halfway is sqrt(4.32), about 2.078.
    const ScaleCase cases[] = {
        {"reference size, width", 800, 600, ScreenMatchMode::MatchWidthOrHeight, 0.0f, 1.0f},
        {"reference size, height", 800, 600, ScreenMatchMode::MatchWidthOrHeight, 1.0f, 1.0f},
        {"double size, any match", 1600, 1200, ScreenMatchMode::MatchWidthOrHeight, 0.5f, 2.0f},
        {"half size", 400, 300, ScreenMatchMode::MatchWidthOrHeight, 0.25f, 0.5f},
        {"wide screen, width", 1600, 600, ScreenMatchMode::MatchWidthOrHeight, 0.0f, 2.0f},
        {"wide screen, height", 1600, 600, ScreenMatchMode::MatchWidthOrHeight, 1.0f, 1.0f},
        {"wide screen, halfway", 1600, 600, ScreenMatchMode::MatchWidthOrHeight, 0.5f, root2},
        {"tall screen, halfway", 800, 1200, ScreenMatchMode::MatchWidthOrHeight, 0.5f, root2},
        {"phone landscape, halfway", 1920, 1080, ScreenMatchMode::MatchWidthOrHeight, 0.5f,
         std::sqrt(2.4f * 1.8f)},
        {"phone landscape, width", 1920, 1080, ScreenMatchMode::MatchWidthOrHeight, 0.0f, 2.4f},
        {"phone landscape, height", 1920, 1080, ScreenMatchMode::MatchWidthOrHeight, 1.0f, 1.8f},
        {"match beyond 1 is clamped", 1600, 600, ScreenMatchMode::MatchWidthOrHeight, 3.0f, 1.0f},
        {"expand takes the smaller ratio", 1600, 600, ScreenMatchMode::Expand, 0.0f, 1.0f},
        {"shrink takes the larger ratio", 1600, 600, ScreenMatchMode::Shrink, 0.0f, 2.0f},
    };
    for (const ScaleCase& c : cases) {
        SCOPED_TRACE(c.name);
        // One scaler serves every row, so size, mode and match are all written again before
        // anything is read.
        Screen::SetSize(c.screenWidth, c.screenHeight);
        scaler->screenMatchMode = c.mode;
        scaler->matchWidthOrHeight = c.match;
        EXPECT_NEAR(canvas->ScaleFactor(), c.expected, 1e-4f);
        // The canvas covers the screen in canvas units, and its transform scales them back to pixels.
        const Rect rect = canvas->GetRectTransform()->GetRect();
        // In the "wide screen, halfway" row the canvas is about 1131.4 units wide, and 1131.4 *
        // 1.414 gives back the 1600 pixels.
        EXPECT_NEAR(rect.width * c.expected, static_cast<float>(c.screenWidth), 1e-2f);
        EXPECT_NEAR(rect.height * c.expected, static_cast<float>(c.screenHeight), 1e-2f);
        canvas->GetRectTransform()->ApplyToTransform();
        EXPECT_NEAR(canvas->GetTransform().GetLocalScale().x, c.expected, 1e-4f);
        EXPECT_NEAR(canvas->GetTransform().GetPosition().x, c.screenWidth * 0.5f, 1e-3f);
        EXPECT_NEAR(canvas->GetTransform().GetPosition().y, c.screenHeight * 0.5f, 1e-3f);
    }
}

TEST_F(CanvasScalerTest, ConstantPixelSizeUsesItsScaleFactorOnEveryScreen) {
    Canvas* canvas = MakeCanvas();
    auto* scaler = canvas->GetSceneObject().AddComponent<CanvasScaler>();
    // The scale mode is left alone, so this also pins constant pixel size as the mode of a new
    // scaler.
    scaler->scaleFactor = 1.5f;
    for (const auto& [width, height] : {std::pair{800, 600}, std::pair{1920, 1080}, std::pair{320, 480}}) {
        SCOPED_TRACE(width);
        Screen::SetSize(width, height);
        EXPECT_FLOAT_EQ(canvas->ScaleFactor(), 1.5f);
    }
}

TEST_F(CanvasScalerTest, NoScalerOrADisabledOneMeansOneUnitPerPixel) {
    Canvas* canvas = MakeCanvas();
    Screen::SetSize(1024, 768);
    EXPECT_FLOAT_EQ(canvas->ScaleFactor(), 1.0f);
    auto* scaler = canvas->GetSceneObject().AddComponent<CanvasScaler>();
    scaler->uiScaleMode = CanvasScaleMode::ScaleWithScreenSize;
    // The reference size is not set here. Against 800 x 600 both axes give 1.28 (1024 / 800 and
    // 768 / 600), so the match setting cannot affect the result.
    EXPECT_FLOAT_EQ(canvas->ScaleFactor(), 1024.0f / 800.0f);
    scaler->SetEnabled(false);
    EXPECT_FLOAT_EQ(canvas->ScaleFactor(), 1.0f);
}

TEST_F(CanvasScalerTest, NestedCanvasesUseTheRootsScale) {
    Canvas* root = MakeCanvas("Root");
    auto* scaler = root->GetSceneObject().AddComponent<CanvasScaler>();
    scaler->scaleFactor = 2.0f;
    RectTransform* panel = MakeCentred("Panel", root->GetSceneObject(), {100, 100});
    // The inner canvas gets no scaler of its own, so the factor 2 read below can only come from
    // the root.
    auto* nested = panel->GetSceneObject().AddComponent<Canvas>();
    EXPECT_FALSE(nested->IsRootCanvas());
    EXPECT_EQ(nested->RootCanvas(), root);
    EXPECT_FLOAT_EQ(nested->ScaleFactor(), 2.0f);
    // A nested canvas is laid out like any rectangle of its parent.
    EXPECT_EQ(panel->GetRect(), (Rect{-50, -50, 100, 100}));
}

} // namespace
} // namespace veltra::test
