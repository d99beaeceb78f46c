/*
 * Drives a button with simulated pointer events and counts how often its click list fires. The
 * fixture builds an event system, a canvas, one button with an image, and a counter object that
 * the click list calls by operation name. Tests then send press, move, release and cancel events,
 * or ask for a click by object path, and compare the count, the selection state or the image's
 * tint. A click by path takes effect in a later frame, so a step must follow it. Time scale is
 * shared state, so tests that pause the game set it back at the end.
 */
#include "engine/ui/Button.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/data/EventList.h"
#include "engine/data/Reflection.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "tests/engine/ui/UiFixture.h"

#include <gtest/gtest.h>

namespace veltra::test {
namespace {

using namespace engine;

/// A designer target for click lists: counts calls of its registered operation.
class ClickCounter final : public Component {
public:
    // Ties the name "Count" to the method, which is how the click list finds it. The fixture calls
    // this before each test, so registering repeatedly has to be harmless.
    static void Register() {
        TypeBuilder<ClickCounter>("ClickCounter").Base<Component>().Operation("Count", &ClickCounter::Count);
    }

    void Count() { ++count; }

    int count = 0;
};

class ButtonTest : public UiFixture {
protected:
    // The base fixture comes first because the helpers used here build on it, and the counter's
    // type is registered before a call refers to its operation by name.
    void SetUp() override {
        UiFixture::SetUp();
        ClickCounter::Register();
        MakeEventSystem();
        canvas = MakeCanvas();
        // At 160 by 30 the button reaches 80 units to each side of its centre and 15 up and down;
        // the test points below depend on this.
        RectTransform* rect = MakeCentred("Play", canvas->GetSceneObject(), {160, 30});
        image = rect->GetSceneObject().AddComponent<Image>();
        button = rect->GetSceneObject().AddComponent<Button>();
        counter = CreateObject("Counter")->AddComponent<ClickCounter>();
        // A stored call names its target and operation as data, the way a designer would set it
        // up, unlike a listener added from code.
        EventCall call;
        call.target = counter;
        call.operation = "Count";
        button->onClick.AddCall(call);
        // Lets one frame pass so that the new objects are in place before a test sends input.
        Step(1);
    }

    Canvas* canvas = nullptr;
    Image* image = nullptr;
    Button* button = nullptr;
    ClickCounter* counter = nullptr;
    const Vector2 centre{400, 300};
    // 200 units from the centre vertically, well beyond the button's 15.
    const Vector2 outside{400, 100};
};

TEST_F(ButtonTest, PressAndReleaseOverItCallsTheBoundOperation) {
    Pointer(0, PointerPhase::Began, centre);
    // Pressing alone must not count; the click belongs to the release.
    EXPECT_EQ(counter->count, 0);
    // Released at a different spot that is still on the button, as 30 is less than 80 and 5 less
    // than 15.
    Pointer(0, PointerPhase::Ended, centre + Vector2{30, 5});
    EXPECT_EQ(counter->count, 1);
    Tap(centre);
    EXPECT_EQ(counter->count, 2);
}

TEST_F(ButtonTest, CodeListenersRunAfterTheStoredCalls) {
    std::vector<std::string> order;
    button->onClick.AddListener(
        [&](const Value&) { order.push_back(counter->count == 1 ? "after" : "before"); });
    Tap(centre);
    EXPECT_EQ(order, (std::vector<std::string>{"after"}));
}

TEST_F(ButtonTest, ReleasingAwayFromItOrCancellingIsNoClick) {
    // Each scenario in this test uses a pointer id of its own, so no press or hover carries over
    // from the one before.
    Pointer(0, PointerPhase::Began, centre);
    Pointer(0, PointerPhase::Moved, outside);
    Pointer(0, PointerPhase::Ended, outside);
    EXPECT_EQ(counter->count, 0);

    // Leaving and coming back before the release still clicks.
    Pointer(1, PointerPhase::Began, centre);
    Pointer(1, PointerPhase::Moved, outside);
    Pointer(1, PointerPhase::Moved, centre);
    Pointer(1, PointerPhase::Ended, centre);
    EXPECT_EQ(counter->count, 1);

    Pointer(2, PointerPhase::Began, centre);
    // The position is still over the button, so only the cancel phase can be what prevents the
    // click.
    Pointer(2, PointerPhase::Canceled, centre);
    EXPECT_EQ(counter->count, 1);

    // A press that starts elsewhere and ends on the button is no click either.
    Pointer(3, PointerPhase::Began, outside);
    Pointer(3, PointerPhase::Moved, centre);
    Pointer(3, PointerPhase::Ended, centre);
    EXPECT_EQ(counter->count, 1);
}

TEST_F(ButtonTest, NotInteractableOrDisabledButtonsIgnoreClicks) {
    // The two switches are tested one at a time, each with the other left on, to show that either
    // is enough to block clicks.
    button->interactable = false;
    Tap(centre);
    EXPECT_EQ(counter->count, 0);
    button->interactable = true;
    button->SetEnabled(false);
    Tap(centre);
    EXPECT_EQ(counter->count, 0);
    button->SetEnabled(true);
    Tap(centre);
    EXPECT_EQ(counter->count, 1);
}

TEST_F(ButtonTest, ALabelOverTheButtonPassesTheClickToIt) {
    RectTransform* labelRect =
        MakeRect("Text", button->GetSceneObject(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    labelRect->GetSceneObject().AddComponent<Text>()->text = "Play";
    Step(1);
    // Confirms that the label really is the topmost hit. Without this the test could pass because
    // the button was hit directly.
    ASSERT_EQ(EventSystem::RaycastAll(centre).front().gameObject.Get(), &labelRect->GetSceneObject());
    Tap(centre);
    EXPECT_EQ(counter->count, 1);
}

TEST_F(ButtonTest, ClicksWorkWhileTheGameIsPaused) {
    // With the time scale at zero scaled time stands still, so clicks that waited on it would not
    // arrive.
    Time::SetTimeScale(0.0f);
    Tap(centre);
    EXPECT_EQ(counter->count, 1);
    EXPECT_TRUE(EventSystem::ClickByPath("Canvas/Play"));
    // The click by path is delivered during this frame, not inside the call.
    Step(1);
    EXPECT_EQ(counter->count, 2);
    // The scale is global and would otherwise leave later tests paused.
    Time::SetTimeScale(1.0f);
}

TEST_F(ButtonTest, TheTargetGraphicIsTintedByState) {
    const ColorBlock& colors = button->colors;
    EXPECT_EQ(image->GetRendererColor(), colors.normalColor);
    // Hovering fades to the highlighted tint over the fade duration, in unscaled time.
    Time::SetTimeScale(0.0f);
    Pointer(kMousePointerId, PointerPhase::Moved, centre);
    // The state changes at once, while the tint needs time to follow; that is why a wait separates
    // the two checks.
    EXPECT_EQ(button->GetCurrentState(), SelectionState::Highlighted);
    // The extra 0.05 seconds carry the run past the end of the fade, so the final colour is
    // compared and not a blend.
    RunSeconds(colors.fadeDuration + 0.05f);
    EXPECT_EQ(image->GetRendererColor(), colors.highlightedColor);
    Pointer(kMousePointerId, PointerPhase::Began, centre);
    EXPECT_EQ(button->GetCurrentState(), SelectionState::Pressed);
    RunSeconds(colors.fadeDuration + 0.05f);
    EXPECT_EQ(image->GetRendererColor(), colors.pressedColor);
    Pointer(kMousePointerId, PointerPhase::Ended, centre);
    // Releasing leaves the mouse over the button, so it has to move away before the state returns
    // to normal.
    Pointer(kMousePointerId, PointerPhase::Moved, outside);
    EXPECT_EQ(button->GetCurrentState(), SelectionState::Normal);
    // Made not interactable directly, the next drawn frame shows the disabled tint.
    button->interactable = false;
    RunSeconds(colors.fadeDuration + 0.05f);
    EXPECT_EQ(image->GetRendererColor(), colors.disabledColor);
    Time::SetTimeScale(1.0f);
}

TEST_F(ButtonTest, ClickByPathPressesTheElementsCentreThroughTheEventSystem) {
    // Moves the button far from its first place, so a click aimed at the old centre would miss and
    // only one at its current position counts.
    button->GetComponent<RectTransform>()->anchoredPosition = {-250, 200};
    EXPECT_TRUE(EventSystem::ClickByPath("Canvas/Play"));
    // Still 0, because the call only prepares the click and the next step carries it out.
    EXPECT_EQ(counter->count, 0);
    Step(1);
    EXPECT_EQ(counter->count, 1);
    // A cover over the button takes the click, and the scenario is told.
    RectTransform* cover =
        MakeRect("Cover", canvas->GetSceneObject(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    cover->GetSceneObject().AddComponent<Image>();
    // Makes sure the message found below stems from this click.
    Log::ClearCapture();
    // True although the button is covered: the result says that the click was accepted, not that
    // the button received it. The cover is reported in the log once the step has run.
    EXPECT_TRUE(EventSystem::ClickByPath("Canvas/Play"));
    Step(1);
    EXPECT_EQ(counter->count, 1);
    ASSERT_FALSE(Log::Captured().empty());
    EXPECT_NE(Log::Captured().back().text.find("covered by 'Canvas/Cover'"), std::string::npos);
}

TEST_F(ButtonTest, ClickByPathReportsWhatItCannotClick) {
    struct Case {
        const char* name;
        std::string path;
        const char* message;
    };

    // An object made without a RectTransform, for the case where the path exists but has no place
    // on a canvas.
    CreateObject("Plain");
    RectTransform* hidden = MakeCentred("Hidden", canvas->GetSceneObject(), {10, 10});
    hidden->GetSceneObject().SetActive(false);
    const Case cases[] = {
        {"missing", "Canvas/Nope", "no object at that path"},
        {"inactive", "Canvas/Hidden", "inactive"},
        {"not an element", "Plain", "no RectTransform"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared for each case, so that the last line cannot be left over from the one before.
        Log::ClearCapture();
        EXPECT_FALSE(EventSystem::ClickByPath(c.path));
        ASSERT_FALSE(Log::Captured().empty());
        EXPECT_EQ(Log::Captured().back().level, LogLevel::Error);
        EXPECT_NE(Log::Captured().back().text.find(c.message), std::string::npos);
    }
    // Comes last because without an enabled event system no path can be clicked; the path used
    // here is otherwise valid, so only the disabled system can be the reason.
    EventSystem::Current()->SetEnabled(false);
    Log::ClearCapture();
    EXPECT_FALSE(EventSystem::ClickByPath("Canvas/Play"));
    EXPECT_NE(Log::Captured().back().text.find("no enabled event system"), std::string::npos);
    // A refused click must not stay pending, so a further frame has to leave the count at 0.
    Step(1);
    EXPECT_EQ(counter->count, 0);
}

} // namespace
} // namespace veltra::test
