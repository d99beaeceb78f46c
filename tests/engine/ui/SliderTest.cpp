/*
 * Drives one slider with synthetic pointer events and direct setter calls, then checks its value,
 * the rectangles it moves and the notifications it raises. Setup builds a track with a fill and a
 * handle and hooks up a listener that appends raised values to a list shared with the test body.
 * Pointer positions come from a helper that maps a fraction of the track to screen pixels, so
 * expected values can be read off the press position.
 */
#include "engine/ui/Slider.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "tests/engine/ui/UiFixture.h"

#include <gtest/gtest.h>

namespace veltra::test {
namespace {

using namespace engine;

/// A 200 x 20 slider across the screen centre (x 300 to 500), with a fill and a 20-wide handle.
class SliderTest : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        MakeEventSystem();
        Canvas* canvas = MakeCanvas();
        RectTransform* rect = MakeCentred("Volume", canvas->GetSceneObject(), {200, 20});
        rect->GetSceneObject().AddComponent<Image>();
        SceneObject& root = rect->GetSceneObject();
        RectTransform* fillArea = MakeRect("Fill Area", root, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
        fill = MakeRect("Fill", fillArea->GetSceneObject(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
        // The fill takes no ray casts, so a press over it reaches the track instead.
        fill->GetSceneObject().AddComponent<Image>()->raycastTarget = false;
        RectTransform* handleArea =
            MakeRect("Handle Slide Area", root, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
        // Both x anchors coincide, so the width is the size delta of 20, while the y anchors
        // stretch the handle to the track's height. The slider moves it by setting the two x
        // anchors to the same fraction.
        handle =
            MakeRect("Handle", handleArea->GetSceneObject(), {0, 0}, {0, 1}, {0.5f, 0.5f}, {0, 0}, {20, 0});
        handle->GetSceneObject().AddComponent<Image>();
        slider = root.AddComponent<Slider>();
        slider->fillRect = fill;
        slider->handleRect = handle;
        slider->onValueChanged.AddListener(
            [this](const Value& value) { changes.push_back(static_cast<float>(value.AsNumber())); });
        Step(1);
    }

    // Fraction 0.25 gives x = 300 + 200 * 0.25 = 350, on the track's centre line. Fractions above
    // 1 lie past the right end.
    Vector2 At(float fraction) const { return Vector2{300.0f + 200.0f * fraction, 300.0f}; }

    RectTransform* fill = nullptr;
    RectTransform* handle = nullptr;
    Slider* slider = nullptr;
    std::vector<float> changes;
};

TEST_F(SliderTest, PressingTheTrackSetsTheValueAndDraggingFollowsThePointer) {
    Pointer(0, PointerPhase::Began, At(0.25f));
    EXPECT_FLOAT_EQ(slider->GetValue(), 0.25f);
    // The drag threshold does not hold a slider back: a few pixels move it.
    Pointer(0, PointerPhase::Moved, At(0.27f));
    EXPECT_NEAR(slider->GetValue(), 0.27f, 1e-4f);
    Pointer(0, PointerPhase::Moved, At(0.75f));
    // This is x = 600, a hundred pixels past the track's end, so the value clamps to 1.
    Pointer(0, PointerPhase::Moved, At(1.5f));
    Pointer(0, PointerPhase::Ended, At(1.5f));
    EXPECT_FLOAT_EQ(slider->GetValue(), 1.0f);
    // One entry for the press and one for each of the three moves. The release repeats the last
    // position and adds nothing.
    ASSERT_EQ(changes.size(), 4u);
    EXPECT_FLOAT_EQ(changes[0], 0.25f);
    EXPECT_NEAR(changes[1], 0.27f, 1e-4f);
    EXPECT_FLOAT_EQ(changes[2], 0.75f);
    EXPECT_FLOAT_EQ(changes[3], 1.0f);
}

TEST_F(SliderTest, TheFillAndHandleShowTheValue) {
    // No frame runs between the set and the reads, so SetValue itself has to move the rectangles.
    // The fill's right edge and the handle's centre both land at 300 + 200 * 0.25 = 350.
    slider->SetValue(0.25f);
    EXPECT_EQ(fill->anchorMax, (Vector2{0.25f, 1.0f}));
    EXPECT_EQ(handle->anchorMin.x, 0.25f);
    EXPECT_EQ(handle->anchorMax.x, 0.25f);
    const auto fillBounds = ScreenBounds(*fill);
    EXPECT_NEAR(fillBounds[0].x, 300.0f, 1e-3f);
    EXPECT_NEAR(fillBounds[1].x, 350.0f, 1e-3f);
    EXPECT_NEAR(ScreenCentre(*handle).x, 350.0f, 1e-3f);
    // A filled image shows the fraction as its fill amount instead.
    Image* fillImage = fill->GetComponent<Image>();
    fillImage->type = ImageType::Filled;
    slider->SetValue(0.6f);
    EXPECT_FLOAT_EQ(fillImage->fillAmount, 0.6f);
    // The fill rectangle returns to full width here. If it kept a shrunken anchor as well, the
    // fraction would apply twice and show 0.6 * 0.6 = 0.36 of the track.
    EXPECT_EQ(fill->anchorMax, (Vector2{1.0f, 1.0f}));
}

TEST_F(SliderTest, GrabbingTheHandleKeepsTheGrabPointUnderThePointer) {
    slider->SetValue(0.5f);
    Step(1);
    // Drops the entry raised by setting the start value, so the list shows what the pointer
    // causes.
    changes.clear();
    // The handle covers x 390 to 410 and the press is at 405, so it grabs the handle 5 pixels
    // right of its centre and must not change the value.
    Pointer(0, PointerPhase::Began, At(0.5f) + Vector2{5, 0});
    EXPECT_FLOAT_EQ(slider->GetValue(), 0.5f);
    EXPECT_TRUE(changes.empty());
    // The pointer is at 415. Taking off the 5 pixel grab offset leaves 410, which is 0.55; without
    // the offset the value would jump to 0.575.
    Pointer(0, PointerPhase::Moved, At(0.55f) + Vector2{5, 0});
    EXPECT_NEAR(slider->GetValue(), 0.55f, 1e-4f);
    Pointer(0, PointerPhase::Ended, At(0.55f) + Vector2{5, 0});
}

// One slider setup and the value a press should give. The pressed fraction is measured from the
// left end, whatever the slider's direction.
struct RangeCase {
    const char* name;
    float minValue;
    float maxValue;
    bool wholeNumbers;
    SliderDirection direction;
    float pressedFraction;
    float expected;
};

TEST_F(SliderTest, RangesWholeNumbersAndDirectionsShapeThePressedValue) {
    // The value is the minimum plus the fraction of the range: 10 + 0.5 * 10 = 15. Whole numbers
    // round to the nearest, so 3.3 gives 3 and 3.6 gives 4. Right to left mirrors the fraction, 1
    // - 0.25 = 0.75.
    const RangeCase cases[] = {
        {"unit range", 0, 1, false, SliderDirection::LeftToRight, 0.4f, 0.4f},
        {"shifted range", 10, 20, false, SliderDirection::LeftToRight, 0.5f, 15.0f},
        {"whole numbers round", 0, 10, true, SliderDirection::LeftToRight, 0.33f, 3.0f},
        {"whole numbers round up", 0, 10, true, SliderDirection::LeftToRight, 0.36f, 4.0f},
        {"right to left", 0, 1, false, SliderDirection::RightToLeft, 0.25f, 0.75f},
    };
    for (const RangeCase& c : cases) {
        SCOPED_TRACE(c.name);
        slider->minValue = c.minValue;
        slider->maxValue = c.maxValue;
        slider->wholeNumbers = c.wholeNumbers;
        slider->direction = c.direction;
        // The cases share one slider, and a press on the handle would grab it instead of setting
        // the value. A new row must therefore press clear of where the previous one left the
        // handle: after value 3 it covers 350 to 370, and the next press is at 372.
        Tap(At(c.pressedFraction));
        EXPECT_NEAR(slider->GetValue(), c.expected, 1e-3f);
    }
}

TEST_F(SliderTest, SetValueClampsAndWithoutNotifyIsSilent) {
    slider->SetValue(3.0f);
    EXPECT_FLOAT_EQ(slider->GetValue(), 1.0f);
    slider->SetValue(-1.0f);
    EXPECT_FLOAT_EQ(slider->GetValue(), 0.0f);
    EXPECT_EQ(changes, (std::vector<float>{1.0f, 0.0f}));
    // The value is already 0, so this raises nothing, and the silent set after it leaves the count
    // at two.
    slider->SetValue(0.0f);
    slider->SetValueWithoutNotify(0.5f);
    EXPECT_FLOAT_EQ(slider->GetNormalizedValue(), 0.5f);
    EXPECT_EQ(changes.size(), 2u);
}

TEST_F(SliderTest, ANonInteractableSliderIgnoresThePointer) {
    slider->interactable = false;
    Pointer(0, PointerPhase::Began, At(0.8f));
    Pointer(0, PointerPhase::Moved, At(0.9f));
    Pointer(0, PointerPhase::Ended, At(0.9f));
    EXPECT_FLOAT_EQ(slider->GetValue(), 0.0f);
    EXPECT_TRUE(changes.empty());
}

} // namespace
} // namespace veltra::test
