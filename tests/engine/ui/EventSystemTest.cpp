/*
 * Drives the event system with scripted pointers and checks which handlers are called, in what
 * order, and what the static pointer queries answer. Pads made by AddPad write "name:event"
 * strings into one shared log, so a single comparison covers both the order and the absence of
 * extra events. Pointer input is either fed to EventSystem directly or scripted through Input, and
 * is handled when a frame is stepped. Where two fingers must act in the same frame, both are fed
 * before one Step.
 */
#include "engine/ui/EventSystem.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "tests/engine/ui/PointerRecorder.h"
#include "tests/engine/ui/UiFixture.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace veltra::test {
namespace {

using namespace engine;

using EventLog = std::vector<std::string>;

// Fails on press only, so the rest of the same tap shows whether the other handlers on the object
// go on working.
class Thrower final : public Component, public IPointerDownHandler {
public:
    void OnPointerDown(PointerEventData&) override { throw std::runtime_error("broken handler"); }
};

class EventSystemTest : public UiFixture {
protected:
    // The base fixture is set up first, since the event system and canvas are made with its
    // helpers.
    void SetUp() override {
        UiFixture::SetUp();
        eventSystem = MakeEventSystem();
        canvas = MakeCanvas();
    }

    /// An image with a recorder at an offset from the screen centre (400, 300).
    PointerRecorder* AddPad(const std::string& name, SceneObject& parent, Vector2 size,
                            Vector2 offset = {0, 0}) {
        RectTransform* rect = MakeCentred(name, parent, size, offset);
        // The image gives the pad something for a ray to hit; the recorder alone has no area.
        rect->GetSceneObject().AddComponent<Image>();
        auto* recorder = rect->GetSceneObject().AddComponent<PointerRecorder>();
        // The log belongs to the fixture and is shared by all pads, which keeps the order of
        // events between different pads visible.
        recorder->log = &events;
        return recorder;
    }

    SceneObject& Root() { return canvas->GetSceneObject(); }

    EventSystem* eventSystem = nullptr;
    Canvas* canvas = nullptr;
    EventLog events;
    const Vector2 centre{400, 300};
};

TEST_F(EventSystemTest, APressDragAndReleaseSendsEachEventOnceInOrder) {
    PointerRecorder* pad = AddPad("Pad", Root(), {200, 200});
    Pointer(0, PointerPhase::Began, centre);
    Pointer(0, PointerPhase::Moved, centre + Vector2{20, 0});
    Pointer(0, PointerPhase::Moved, centre + Vector2{25, 5});
    Pointer(0, PointerPhase::Ended, centre + Vector2{25, 5});
    // The first move both begins the drag and delivers it, so "begin" and "drag" come from one
    // move. The click is still sent because the pad handles the press and the drag itself, and it
    // falls between "up" and "end". The exit comes last, as a lifted finger no longer hovers.
    EXPECT_EQ(events, (EventLog{"Pad:enter", "Pad:down", "Pad:begin", "Pad:drag", "Pad:drag", "Pad:up",
                                "Pad:click", "Pad:end", "Pad:exit"}));
    ASSERT_EQ(pad->dragDeltas.size(), 2u);
    // Deltas are measured from the previous position, not from the press: (25, 5) - (20, 0) = (5,
    // 5).
    EXPECT_EQ(pad->dragDeltas[0], (Vector2{20, 0}));
    EXPECT_EQ(pad->dragDeltas[1], (Vector2{5, 5}));
}

TEST_F(EventSystemTest, ADragStartsOnlyPastTheThreshold) {
    AddPad("Pad", Root(), {200, 200});
    eventSystem->pixelDragThreshold = 10;
    Pointer(0, PointerPhase::Began, centre);
    // Distance is counted from the press point. The moves are steps of 6, 3 and 1 pixels, none of
    // which reaches 10 alone, yet the drag begins at offset 10. Reaching the threshold exactly is
    // enough; 9 is not.
    Pointer(0, PointerPhase::Moved, centre + Vector2{6, 0});
    Pointer(0, PointerPhase::Moved, centre + Vector2{9, 0});
    EXPECT_EQ(std::count(events.begin(), events.end(), "Pad:begin"), 0);
    Pointer(0, PointerPhase::Moved, centre + Vector2{10, 0});
    EXPECT_EQ(std::count(events.begin(), events.end(), "Pad:begin"), 1);
    Pointer(0, PointerPhase::Ended, centre + Vector2{10, 0});
}

TEST_F(EventSystemTest, DraggingAScrollingParentCancelsTheButtonsClick) {
    RectTransform* list = MakeCentred("List", Root(), {300, 300});
    // The list has no graphic of its own. The press lands on the item's image, and the drag finds
    // its handler by going up to the parent.
    auto* scroller = list->GetSceneObject().AddComponent<DragOnly>();
    RectTransform* itemRect = MakeCentred("Item", list->GetSceneObject(), {100, 40});
    itemRect->GetSceneObject().AddComponent<Image>();
    auto* button = itemRect->GetSceneObject().AddComponent<Button>();
    int clicks = 0;
    button->onClick.AddListener([&clicks](const Value&) { ++clicks; });
    Pointer(0, PointerPhase::Began, centre);
    EXPECT_EQ(button->GetCurrentState(), SelectionState::Pressed);
    // 15 pixels is far enough to start a drag but stays inside the item, which reaches 20 pixels
    // above its centre. The button therefore falls back to Highlighted and not to its normal
    // state.
    Pointer(0, PointerPhase::Moved, centre + Vector2{0, 15});
    // The drag went to the list, and the button got its release at once.
    EXPECT_EQ(scroller->begins, 1);
    EXPECT_EQ(scroller->drags, 1);
    EXPECT_EQ(button->GetCurrentState(), SelectionState::Highlighted);
    // The finger is lifted right over the button, so only the cancelled press can explain the
    // missing click.
    Pointer(0, PointerPhase::Ended, centre);
    EXPECT_EQ(clicks, 0);
    // Without a drag, the same press clicks.
    Tap(centre);
    EXPECT_EQ(clicks, 1);
}

TEST_F(EventSystemTest, HoverEntersAndExitsNestedElementsInnermostFirst) {
    PointerRecorder* panel = AddPad("Panel", Root(), {300, 300});
    AddPad("Item", panel->GetSceneObject(), {50, 50});
    // The mouse pointer hovers without being pressed, so only enter and exit events are expected.
    Pointer(kMousePointerId, PointerPhase::Moved, centre);
    EXPECT_EQ(events, (EventLog{"Item:enter", "Panel:enter"}));
    events.clear();
    // 100 pixels to the right is outside the item (25 to each side) but inside the panel (150 to
    // each side). The panel stays entered and gets neither an exit nor a second enter.
    Pointer(kMousePointerId, PointerPhase::Moved, centre + Vector2{100, 0});
    EXPECT_EQ(events, (EventLog{"Item:exit"}));
    events.clear();
    Pointer(kMousePointerId, PointerPhase::Moved, {10, 10});
    EXPECT_EQ(events, (EventLog{"Panel:exit"}));
    EXPECT_FALSE(EventSystem::IsPointerOverGameObject(kMousePointerId));
}

TEST_F(EventSystemTest, IsPointerOverGameObjectAnswersPerFinger) {
    AddPad("Pad", Root(), {100, 100});
    EventSystem::FeedPointer(0, PointerPhase::Began, centre);
    EventSystem::FeedPointer(1, PointerPhase::Began, {50, 50});
    Step(1);
    EXPECT_TRUE(EventSystem::IsPointerOverGameObject(0));
    EXPECT_FALSE(EventSystem::IsPointerOverGameObject(1));
    // An id that was never fed answers false, and so does the mouse, which has not been used in
    // this test.
    EXPECT_FALSE(EventSystem::IsPointerOverGameObject(7));
    EXPECT_FALSE(EventSystem::IsPointerOverGameObject(kMousePointerId));

    // Fingers swap places.
    EventSystem::FeedPointer(0, PointerPhase::Moved, {50, 50});
    EventSystem::FeedPointer(1, PointerPhase::Moved, centre);
    Step(1);
    EXPECT_FALSE(EventSystem::IsPointerOverGameObject(0));
    EXPECT_TRUE(EventSystem::IsPointerOverGameObject(1));

    // A finger that has ended is over nothing; the other is still known.
    Pointer(1, PointerPhase::Ended, centre);
    EXPECT_FALSE(EventSystem::IsPointerOverGameObject(1));
    EXPECT_FALSE(EventSystem::IsPointerOverGameObject(0));
    // Finger 0 is over nothing but still down, so its data remains and holds the last position fed
    // to it. Checked with ASSERT because the next line dereferences the pointer.
    ASSERT_NE(EventSystem::GetPointerEventData(0), nullptr);
    EXPECT_EQ(EventSystem::GetPointerEventData(0)->position, (Vector2{50, 50}));
}

TEST_F(EventSystemTest, AStillPointerNoticesTheInterfaceChangingUnderIt) {
    PointerRecorder* pad = AddPad("Pad", Root(), {100, 100});
    Pointer(0, PointerPhase::Began, centre);
    ASSERT_TRUE(EventSystem::IsPointerOverGameObject(0));
    pad->GetSceneObject().SetActive(false);
    // No pointer input is fed for this frame. The answer changes only if the event system looks
    // again at what lies under a resting finger.
    Step(1);
    EXPECT_FALSE(EventSystem::IsPointerOverGameObject(0));
    // The pressed object is destroyed while the finger is still down. The release that follows
    // must cope with a press whose target no longer exists.
    Destroy(&pad->GetSceneObject());
    Step(2);
    Pointer(0, PointerPhase::Ended, centre);
    EXPECT_FALSE(EventSystem::IsPointerOverGameObject(0));
}

TEST_F(EventSystemTest, TwoFingersPressTwoButtonsIndependently) {
    // The offsets put the pads' centres at (200, 300) and (600, 300), the points pressed below.
    AddPad("Left", Root(), {100, 100}, {-200, 0});
    AddPad("Right", Root(), {100, 100}, {200, 0});
    EventSystem::FeedPointer(0, PointerPhase::Began, {200, 300});
    EventSystem::FeedPointer(1, PointerPhase::Began, {600, 300});
    Step(1);
    // The fingers lift in the opposite order to their presses, so each release has to find the
    // target of its own finger and not the latest one.
    EventSystem::FeedPointer(1, PointerPhase::Ended, {600, 300});
    Step(1);
    EventSystem::FeedPointer(0, PointerPhase::Ended, {200, 300});
    Step(1);
    EXPECT_EQ(events, (EventLog{"Left:enter", "Left:down", "Right:enter", "Right:down", "Right:up",
                                "Right:click", "Right:exit", "Left:up", "Left:click", "Left:exit"}));
}

TEST_F(EventSystemTest, TouchesAndTheMouseOfTheInputModuleReachTheInterface) {
    AddPad("Pad", Root(), {100, 100});
    // This goes through the input module instead of FeedPointer, so it also covers the hand-over
    // of touches to the event system.
    ASSERT_TRUE(Input::ScriptTouch(0, TouchPhase::Began, centre).Ok());
    Step(1);
    EXPECT_TRUE(EventSystem::IsPointerOverGameObject(0));
    ASSERT_TRUE(Input::ScriptTouch(0, TouchPhase::Ended, centre).Ok());
    Step(1);
    EXPECT_EQ(events, (EventLog{"Pad:enter", "Pad:down", "Pad:up", "Pad:click", "Pad:exit"}));
    EXPECT_FALSE(EventSystem::IsPointerOverGameObject(0));
}

TEST_F(EventSystemTest, WithoutAnEventSystemPointerInputIsDropped) {
    AddPad("Pad", Root(), {100, 100});
    // A disabled event system no longer counts as current, and what is fed meanwhile leaves no
    // trace in the log or in the hover query.
    eventSystem->SetEnabled(false);
    EXPECT_EQ(EventSystem::Current(), nullptr);
    Tap(centre);
    Pointer(0, PointerPhase::Began, centre);
    EXPECT_TRUE(events.empty());
    EXPECT_FALSE(EventSystem::IsPointerOverGameObject(0));
    // A second one takes over when the first is gone.
    EventSystem* second = MakeEventSystem();
    EXPECT_EQ(EventSystem::Current(), second);
    Tap(centre, 3);
    // The log was empty before the second system was made, so this click must have come through
    // it.
    EXPECT_NE(std::find(events.begin(), events.end(), "Pad:click"), events.end());
}

TEST_F(EventSystemTest, AFailingHandlerIsDisabledAndTheOthersStillRun) {
    PointerRecorder* pad = AddPad("Pad", Root(), {100, 100});
    // The thrower sits on the pad's own object, next to the recorder, so both are called for the
    // same press.
    auto* thrower = pad->GetSceneObject().AddComponent<Thrower>();
    // Clears earlier lines so that only an error logged during this tap can satisfy the search
    // below.
    Log::ClearCapture();
    Tap(centre);
    EXPECT_FALSE(thrower->IsEnabled());
    // The click comes after the press that threw, so finding it shows the tap was carried through
    // to its end.
    EXPECT_NE(std::find(events.begin(), events.end(), "Pad:click"), events.end());
    bool logged = false;
    for (const LogLine& line : Log::Captured()) {
        logged = logged ||
                 (line.level == LogLevel::Error && line.text.find("broken handler") != std::string::npos);
    }
    EXPECT_TRUE(logged);
}

} // namespace
} // namespace veltra::test
