/*
 * Drives keyboard navigation over a small canvas and checks which element has the focus and which
 * buttons get pressed. Keys go in through the engine's input state, the navigator handles them
 * during a frame, and each button's click listener raises a counter under its name. Focus order
 * depends on the elements' positions, so the coordinates in the setup decide the results of nearly
 * all these tests. The remaining tests cover when the navigator must ignore keys: a disabled
 * canvas, a navigator of higher priority, or a full-screen ad.
 */
#include "engine/ads/Ads.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "game/MenuNavigator.h"
#include "tests/support/SceneFixture.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

using engine::KeyCode;

/// A canvas with a column of three buttons (Top, Middle, Bottom), one button to the right of the
/// middle (Side) and a Back button; each press is counted.
class MenuNavigatorTest : public veltra::test::SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        canvas = CreateObject("Canvas");
        canvas->AddComponent<engine::RectTransform>();
        canvas->AddComponent<engine::Canvas>();
        // The map yields the names alphabetically, so the buttons are created as Back, Bottom,
        // Middle, Side, Top. That differs from the order on screen, so a navigator that followed
        // creation order would fail the tests. Positions have y pointing up.
        for (const auto& [name, position] : std::map<std::string, engine::Vector2>{{"Top", {0, 100}},
                                                                                   {"Middle", {0, 0}},
                                                                                   {"Bottom", {0, -100}},
                                                                                   {"Side", {300, 0}},
                                                                                   {"Back", {-500, 300}}}) {
            buttons[name] = AddButton(name, position);
        }
        navigator = canvas->AddComponent<MenuNavigator>();
        navigator->backButton = buttons["Back"];
        frame = CreateObject("FocusFrame")->AddComponent<engine::RectTransform>();
        frame->GetTransform().SetParent(&canvas->GetTransform(), false);
        navigator->focusFrame = frame;
        Step(1);
    }

    void TearDown() override {
        // One test opens a full-screen ad and leaves it open; without the reset it would block the
        // keys of later tests.
        engine::Ads::Reset();
        SceneFixture::TearDown();
    }

    engine::Button* AddButton(const std::string& name, engine::Vector2 position) {
        engine::SceneObject* object = CreateObject(name);
        object->GetTransform().SetParent(&canvas->GetTransform(), false);
        auto* rect = object->AddComponent<engine::RectTransform>();
        rect->anchoredPosition = position;
        rect->sizeDelta = {200, 60};
        auto* button = object->AddComponent<engine::Button>();
        // The listener copies the name but reaches the counters through the fixture, which
        // outlives the presses made during a test.
        button->onClick.AddListener([this, name](const engine::Value&) { ++presses[name]; });
        return button;
    }

    // One frame down and one frame up, so that repeated presses of the same key each register.
    void Press(KeyCode key) {
        engine::Input::SetKeyState(key, true);
        Step(1);
        engine::Input::SetKeyState(key, false);
        Step(1);
    }

    // The focused object's name, or an empty string while nothing has the focus.
    std::string FocusedName() const {
        engine::Selectable* focused = navigator->Focused();
        return focused != nullptr ? focused->GetSceneObject().GetName() : "";
    }

    engine::SceneObject* canvas = nullptr;
    MenuNavigator* navigator = nullptr;
    engine::RectTransform* frame = nullptr;
    std::map<std::string, engine::Button*> buttons;
    std::map<std::string, int> presses;
};

TEST_F(MenuNavigatorTest, TheFirstKeyFocusesTheFirstElementInReadingOrder) {
    EXPECT_EQ(FocusedName(), "");
    EXPECT_FALSE(frame->GetSceneObject().ActiveSelf());
    Press(KeyCode::DownArrow);
    // Back sits at y 300 and Top at y 100, so Back is first although it is far to the left.
    EXPECT_EQ(FocusedName(), "Back") << "the highest element comes first";
    EXPECT_TRUE(frame->GetSceneObject().ActiveSelf());
    // The frame marks the focus by becoming a child of the focused element.
    EXPECT_EQ(frame->GetTransform().GetParent(), &buttons["Back"]->GetTransform());
    EXPECT_TRUE(presses.empty()) << "moving the focus presses nothing";
}

TEST_F(MenuNavigatorTest, ArrowsMoveToTheNearestElementInTheirDirection) {
    // The first Tab focuses Back and the second moves on to Top, the start of the walk below.
    Press(KeyCode::Tab);
    Press(KeyCode::Tab);
    ASSERT_EQ(FocusedName(), "Top");

    // Each step starts from the focus the previous one left. Nothing lies to the right of Side or
    // below Bottom, so the repeated key there must leave the focus in place rather than wrap
    // around.
    const struct {
        KeyCode key;
        const char* focused;
    } steps[] = {{KeyCode::DownArrow, "Middle"}, {KeyCode::RightArrow, "Side"},
                 {KeyCode::RightArrow, "Side"},  {KeyCode::LeftArrow, "Middle"},
                 {KeyCode::DownArrow, "Bottom"}, {KeyCode::DownArrow, "Bottom"},
                 {KeyCode::UpArrow, "Middle"}};

    for (const auto& step : steps) {
        Press(step.key);
        EXPECT_EQ(FocusedName(), step.focused);
    }
}

TEST_F(MenuNavigatorTest, TabStepsThroughEveryElementAndShiftTabGoesBack) {
    // Reading order goes from top to bottom and, on the same height, from left to right: Middle at
    // x 0 comes before Side at x 300. The sixth Tab wraps from Bottom to Back.
    const char* order[] = {"Back", "Top", "Middle", "Side", "Bottom", "Back"};
    for (const char* expected : order) {
        Press(KeyCode::Tab);
        EXPECT_EQ(FocusedName(), expected);
    }
    // Shift has to be down during the whole press. The loop ended on Back, the first element, so
    // stepping backwards wraps to Bottom.
    engine::Input::SetKeyState(KeyCode::LeftShift, true);
    Press(KeyCode::Tab);
    engine::Input::SetKeyState(KeyCode::LeftShift, false);
    EXPECT_EQ(FocusedName(), "Bottom");
}

TEST_F(MenuNavigatorTest, ReturnPressesTheFocusedElementAndEscapeTheBackButton) {
    Press(KeyCode::Tab);
    Press(KeyCode::Tab);
    Press(KeyCode::Return);
    EXPECT_EQ(presses["Top"], 1);
    // Escape presses Back while the focus is still on Top, so the back button needs no focus.
    Press(KeyCode::Escape);
    EXPECT_EQ(presses["Back"], 1);
    EXPECT_EQ(presses["Top"], 1);
}

TEST_F(MenuNavigatorTest, ElementsThatCannotBeUsedAreSkipped) {
    // A button that is not interactable and one whose object is inactive are both left out. The
    // order becomes Back, Side, Bottom, and the second Tab lands on Side.
    buttons["Top"]->interactable = false;
    buttons["Middle"]->GetSceneObject().SetActive(false);
    Press(KeyCode::Tab);
    Press(KeyCode::Tab);
    EXPECT_EQ(FocusedName(), "Side");
    canvas->GetComponent<engine::Canvas>()->SetEnabled(false);
    Press(KeyCode::Escape);
    EXPECT_EQ(presses["Back"], 0) << "a hidden canvas takes no keys";
}

TEST_F(MenuNavigatorTest, OnlyTheNavigatorWithTheHighestPriorityListens) {
    engine::SceneObject* panel = CreateObject("Panel");
    panel->AddComponent<engine::RectTransform>();
    panel->AddComponent<engine::Canvas>();
    auto* panelNavigator = panel->AddComponent<MenuNavigator>();
    // The panel's navigator has no back button, so while it is active Escape presses nothing at
    // all. Deactivating the panel takes it out of the running and the lower navigator gets the
    // keys again.
    panelNavigator->priority = 10;
    Press(KeyCode::Escape);
    EXPECT_EQ(presses["Back"], 0) << "the open panel above takes the keys";
    panel->SetActive(false);
    Press(KeyCode::Escape);
    EXPECT_EQ(presses["Back"], 1);
}

TEST_F(MenuNavigatorTest, NoKeyReachesTheScreenWhileAFullScreenAdIsShown) {
    // The ad is loaded and shown in full, since it is the shown state of the network that blocks
    // the keys. Neither a press nor a change of focus may get through.
    engine::Ads::Initialize();
    Step(1);
    engine::Ads::LoadInterstitial("test-interstitial");
    RunSeconds(1.0f);
    engine::Ads::ShowInterstitial("test-interstitial");
    Step(1);
    Press(KeyCode::Escape);
    Press(KeyCode::Tab);
    EXPECT_EQ(presses["Back"], 0);
    EXPECT_EQ(FocusedName(), "");
}

TEST_F(MenuNavigatorTest, LeftAndRightChangeAFocusedSlider) {
    engine::SceneObject* object = CreateObject("Volume");
    object->GetTransform().SetParent(&canvas->GetTransform(), false);
    // At y 400 the slider is above Back, so the first Tab reaches it.
    object->AddComponent<engine::RectTransform>()->anchoredPosition = {0, 400};
    auto* slider = object->AddComponent<engine::Slider>();
    slider->SetValueWithoutNotify(0.5f);
    Step(1);
    Press(KeyCode::Tab);
    ASSERT_EQ(FocusedName(), "Volume");
    // Left and right change the value by 0.1 instead of moving the focus: 0.5 becomes 0.6, then
    // two steps back give 0.4.
    Press(KeyCode::RightArrow);
    EXPECT_FLOAT_EQ(slider->GetValue(), 0.6f);
    Press(KeyCode::LeftArrow);
    Press(KeyCode::LeftArrow);
    EXPECT_FLOAT_EQ(slider->GetValue(), 0.4f);
    EXPECT_EQ(FocusedName(), "Volume");
}

} // namespace
