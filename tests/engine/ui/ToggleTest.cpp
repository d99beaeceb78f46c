/*
 * Clicks a toggle and sets it from code, then checks its value, the fade of its checkmark and the
 * calls it makes. The toggle's change event is bound by operation name to a small component that
 * records the bools it receives, so the tests cover the designer binding along with the toggle.
 * Nothing sets the start value: the tests rely on a new toggle being on.
 */
#include "engine/ui/Toggle.h"

#include "engine/core/SceneObject.h"
#include "engine/data/EventList.h"
#include "engine/data/Reflection.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "tests/engine/ui/UiFixture.h"

#include <gtest/gtest.h>

namespace veltra::test {
namespace {

using namespace engine;

/// A designer target that stores the bool an event passes on.
class FlagTarget final : public Component {
public:
    // Makes the operation known by name, which the event call in SetUp needs. SetUp runs this for
    // every test, so registering the type again has to be accepted.
    static void Register() {
        TypeBuilder<FlagTarget>("FlagTarget").Base<Component>().Operation("SetFlag", &FlagTarget::SetFlag);
    }

    void SetFlag(bool value) { flags.push_back(value); }

    std::vector<bool> flags;
};

class ToggleTest : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        FlagTarget::Register();
        MakeEventSystem();
        Canvas* canvas = MakeCanvas();
        RectTransform* rect = MakeCentred("Sound", canvas->GetSceneObject(), {40, 40});
        rect->GetSceneObject().AddComponent<Image>();
        RectTransform* markRect = MakeCentred("Checkmark", rect->GetSceneObject(), {20, 20});
        mark = markRect->GetSceneObject().AddComponent<Image>();
        // The checkmark lies over the click point, so it must let the ray cast through to the
        // toggle's own image.
        mark->raycastTarget = false;
        toggle = rect->GetSceneObject().AddComponent<Toggle>();
        toggle->graphic = mark;
        target = CreateObject("Settings")->AddComponent<FlagTarget>();
        EventCall call;
        call.target = target;
        call.operation = "SetFlag";
        // Hands the toggle's new value to the operation, which takes a bool.
        call.passEventArgument = true;
        toggle->onValueChanged.AddCall(call);
        Step(1);
    }

    Image* mark = nullptr;
    Toggle* toggle = nullptr;
    FlagTarget* target = nullptr;
    const Vector2 centre{400, 300};
};

TEST_F(ToggleTest, AClickFlipsTheValueAndPassesItToTheBoundOperation) {
    ASSERT_TRUE(toggle->IsOn());
    Tap(centre);
    EXPECT_FALSE(toggle->IsOn());
    Tap(centre);
    EXPECT_TRUE(toggle->IsOn());
    EXPECT_EQ(target->flags, (std::vector<bool>{false, true}));
}

TEST_F(ToggleTest, TheCheckmarkFadesOutWhenOffAndBackWhenOn) {
    EXPECT_FLOAT_EQ(mark->GetRendererColor().a, 1.0f);
    Tap(centre);
    // The fade runs over time, so its end can be checked only after some frames.
    RunSeconds(0.2f);
    EXPECT_FLOAT_EQ(mark->GetRendererColor().a, 0.0f);
    // Without a transition the alpha changes inside SetIsOn, with no frame in between.
    toggle->toggleTransition = Toggle::ToggleTransition::None;
    toggle->SetIsOn(true);
    EXPECT_FLOAT_EQ(mark->GetRendererColor().a, 1.0f);
}

TEST_F(ToggleTest, SettingTheSameValueOrWithoutNotifyRaisesNothing) {
    // The toggle is already on, so this is no change. The silent set then turns it off, which
    // makes the next SetIsOn(true) a real change and the single entry in the list.
    toggle->SetIsOn(true);
    toggle->SetIsOnWithoutNotify(false);
    EXPECT_FALSE(toggle->IsOn());
    EXPECT_TRUE(target->flags.empty());
    toggle->SetIsOn(true);
    EXPECT_EQ(target->flags, (std::vector<bool>{true}));
}

TEST_F(ToggleTest, ANonInteractableToggleKeepsItsValue) {
    toggle->interactable = false;
    Tap(centre);
    EXPECT_TRUE(toggle->IsOn());
    EXPECT_TRUE(target->flags.empty());
}

} // namespace
} // namespace veltra::test
