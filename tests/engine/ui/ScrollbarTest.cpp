/*
 * Checks how a scroll bar places its handle and how dragging, paging and stepping change its
 * value. The fixture builds a bar with a sliding area and a handle, and a listener collects the
 * reported values in changes; tests then either set values directly or send pointer events and
 * compare the value, the handle's edges or the reports.
 */
#include "engine/ui/Scrollbar.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "tests/engine/ui/UiFixture.h"

#include <gtest/gtest.h>

namespace veltra::test {
namespace {

using namespace engine;

/// A 200 x 20 scroll bar across the screen centre (x 300 to 500).
class ScrollbarTest : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        MakeEventSystem();
        Canvas* canvas = MakeCanvas();
        RectTransform* rect = MakeCentred("Damage", canvas->GetSceneObject(), {200, 20});
        rect->GetSceneObject().AddComponent<Image>();
        RectTransform* area =
            MakeRect("Sliding Area", rect->GetSceneObject(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
        handle = MakeRect("Handle", area->GetSceneObject(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
        handle->GetSceneObject().AddComponent<Image>();
        scrollbar = rect->GetSceneObject().AddComponent<Scrollbar>();
        scrollbar->handleRect = handle;
        // The callback captures the fixture, so the scroll bar must not report changes after the
        // fixture is gone.
        scrollbar->onValueChanged.AddListener(
            [this](const Value& value) { changes.push_back(static_cast<float>(value.AsNumber())); });
        scrollbar->UpdateVisuals();
        Step(1);
    }

    RectTransform* handle = nullptr;
    Scrollbar* scrollbar = nullptr;
    std::vector<float> changes;
};

struct HandleCase {
    const char* name;
    float value;
    float size;
    SliderDirection direction;
    float left;
    float right;
};

// The handle is size * 200 wide and travels over the rest: left = 300 + value * (1 - size) * 200.
// For value 0.5 and size 0.2 that is 300 + 0.5 * 160 = 380. At full size there is no travel, so
// the value 0.3 does not shift it.
TEST_F(ScrollbarTest, TheHandleCoversItsSizeAtItsValue) {
    const HandleCase cases[] = {
        {"start", 0.0f, 0.2f, SliderDirection::LeftToRight, 300, 340},
        {"middle", 0.5f, 0.2f, SliderDirection::LeftToRight, 380, 420},
        {"end", 1.0f, 0.2f, SliderDirection::LeftToRight, 460, 500},
        {"bar of 0.7", 0.0f, 0.7f, SliderDirection::LeftToRight, 300, 440},
        {"reversed start", 0.0f, 0.2f, SliderDirection::RightToLeft, 460, 500},
        {"full size", 0.3f, 1.0f, SliderDirection::LeftToRight, 300, 500},
    };
    for (const HandleCase& c : cases) {
        SCOPED_TRACE(c.name);
        scrollbar->direction = c.direction;
        scrollbar->SetSize(c.size);
        scrollbar->SetValueWithoutNotify(c.value);
        // Called after direction, size and value are set, so that the handle reflects all three
        // when it is measured.
        scrollbar->UpdateVisuals();
        const auto bounds = ScreenBounds(*handle);
        EXPECT_NEAR(bounds[0].x, c.left, 1e-3f);
        EXPECT_NEAR(bounds[1].x, c.right, 1e-3f);
    }
}

TEST_F(ScrollbarTest, DraggingTheHandleMovesTheValue) {
    // The press lands on the handle, which covers 300 to 340 at the default size of 0.2, so it
    // starts a drag instead of paging.
    Pointer(0, PointerPhase::Began, {320, 300});
    Pointer(0, PointerPhase::Moved, {420, 300});
    // 100 pixels of the 160 the handle can travel.
    EXPECT_NEAR(scrollbar->GetValue(), 0.625f, 1e-4f);
    // Far beyond the end of the bar, the value has to stop at 1.
    Pointer(0, PointerPhase::Moved, {600, 300});
    Pointer(0, PointerPhase::Ended, {600, 300});
    EXPECT_FLOAT_EQ(scrollbar->GetValue(), 1.0f);
    // One report for each move; neither the press nor the release adds one.
    ASSERT_EQ(changes.size(), 2u);
    EXPECT_NEAR(changes[0], 0.625f, 1e-4f);
}

// Each tap moves the value by one handle size, 0.2, and does not jump to the pointer. After two
// taps the handle covers 364 to 404, so 305 lies on its other side and pages back.
TEST_F(ScrollbarTest, PressingBesideTheHandlePagesTowardsThePointer) {
    Tap({480, 300});
    EXPECT_FLOAT_EQ(scrollbar->GetValue(), 0.2f);
    Tap({480, 300});
    EXPECT_FLOAT_EQ(scrollbar->GetValue(), 0.4f);
    Tap({305, 300});
    EXPECT_FLOAT_EQ(scrollbar->GetValue(), 0.2f);
}

TEST_F(ScrollbarTest, StepsSnapTheValue) {
    // Five steps divide the range into four intervals of 0.25. Both 0.3 * 4 = 1.2 and 0.32 * 4 =
    // 1.28 round to step 1.
    scrollbar->numberOfSteps = 5;
    scrollbar->SetValue(0.3f);
    EXPECT_FLOAT_EQ(scrollbar->GetValue(), 0.25f);
    scrollbar->SetValue(0.32f);
    // The same step: no change to report.
    EXPECT_EQ(changes, (std::vector<float>{0.25f}));
}

} // namespace
} // namespace veltra::test
