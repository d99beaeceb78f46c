/*
 * Loads a complete menu from a JSON scene and checks that its fields, references, layout and click
 * binding survive the trip from file to running interface. Setup writes the scene and its font
 * into an asset folder made for the test, loads it by name through the scene manager and runs one
 * frame. The test then finds the objects by path, compares their state with the file and clicks
 * the button, which must reach a counter component on another object.
 */
#include "engine/core/Find.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/data/Reflection.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "tests/engine/data/DataTestTypes.h"
#include "tests/engine/ui/UiFixture.h"
#include "tests/support/TestEngine.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

namespace veltra::test {
namespace {

using namespace engine;

/// A designer target for the menu's click list.
class MenuCounter final : public Component {
public:
    // The scene file names both this type and its operation, so this has to run before the scene
    // is loaded.
    static void Register() {
        TypeBuilder<MenuCounter>("MenuCounter")
            .Base<Component>()
            .Operation("Campaign", &MenuCounter::Campaign);
    }

    void Campaign() { ++campaigns; }

    int campaigns = 0;
};

// The button's click target refers to object 9, which stands later in the list, so references can
// be resolved only once that object exists. The screen is twice the reference resolution on both
// axes, 800 / 400 and 600 / 300, so the match weight does not affect the scale. The layout group
// leaves child heights alone, which keeps the title at 30 and the button at 40 units.
constexpr const char* kMenuScene = R"({
  "format": 1,
  "objects": [
    {"id": 1, "name": "Canvas", "components": [
      {"type": "RectTransform"},
      {"type": "Canvas", "fields": {"sortingOrder": 2}},
      {"type": "CanvasScaler", "fields": {"uiScaleMode": "ScaleWithScreenSize", "referenceResolution": [400, 300],
                                          "matchWidthOrHeight": 0.5}},
      {"type": "GraphicRaycaster"}]},
    {"id": 2, "name": "MenuPanel", "parent": 1, "components": [
      {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}},
      {"type": "VerticalLayoutGroup", "fields": {"spacing": 10, "padding": {"left": 5, "top": 20},
                                                 "childForceExpandHeight": false, "childControlHeight": false}}]},
    {"id": 3, "name": "Title", "parent": 2, "components": [
      {"type": "RectTransform", "fields": {"sizeDelta": [100, 30]}},
      {"type": "Text", "fields": {"text": "Veltra", "font": "fonts/DejaVuSans.ttf", "fontSize": 18,
                                  "alignment": "MiddleCenter"}}]},
    {"id": 4, "name": "Campaign", "parent": 2, "components": [
      {"type": "RectTransform", "fields": {"sizeDelta": [100, 40]}},
      {"type": "Image", "fields": {"color": [0.2, 0.4, 0.8, 1]}},
      {"type": "Button", "fields": {"colors": {"pressedColor": [1, 0, 0, 1]},
                                    "onClick": [{"target": {"ref": 9}, "operation": "Campaign"}]}}]},
    {"id": 9, "name": "Menu", "components": [{"type": "MenuCounter"}]},
    {"id": 8, "name": "EventSystem", "components": [{"type": "EventSystem", "fields": {"pixelDragThreshold": 5}}]}
  ]
})";

class UiSceneFileTest : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        MenuCounter::Register();
        assets.emplace();
        // Copying a file does not create missing directories, so the folder has to be there first.
        std::filesystem::create_directories(assets->Root() / "fonts");
        // The title names its font by a path relative to the asset root, so the font must lie
        // under this root too.
        std::filesystem::copy_file(AssetsDir() / "fonts" / "DejaVuSans.ttf",
                                   assets->Root() / "fonts" / "DejaVuSans.ttf");
        assets->Write("scenes/Menu.json", kMenuScene);
        // The scene is loaded by its bare name, which the build list has to contain and which
        // matches the file written above.
        SceneManager::SetBuildList({"Menu"});
        SceneManager::LoadScene("Menu");
        Step(1);
    }

    void TearDown() override {
        // The asset folder goes before the base fixture shuts the engine down.
        assets.reset();
        UiFixture::TearDown();
    }

    // Optional, so that its lifetime is set by SetUp and TearDown and not by the fixture's
    // construction.
    std::optional<AssetFolder> assets;
};

TEST_F(UiSceneFileTest, AMenuReadFromAFileLaysOutAndClicksThroughItsBoundOperation) {
    // Comes first so that a problem while reading the scene shows its own message and not a null
    // pointer further on.
    ASSERT_EQ(LoggedErrors(), "");
    SceneObject* canvasObject = FindByPath("Canvas");
    ASSERT_NE(canvasObject, nullptr);
    const auto* canvas = canvasObject->GetComponent<Canvas>();
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ(canvas->sortingOrder, 2);
    // 800 x 600 against 400 x 300.
    EXPECT_FLOAT_EQ(canvas->ScaleFactor(), 2.0f);
    const auto* group = FindByPath("Canvas/MenuPanel")->GetComponent<VerticalLayoutGroup>();
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->padding.top, 20);
    const auto* title = FindByPath("Canvas/MenuPanel/Title")->GetComponent<Text>();
    ASSERT_NE(title, nullptr);
    // The path in the file has been resolved to a loaded font.
    EXPECT_NE(title->font.Get(), nullptr);
    EXPECT_EQ(title->alignment, TextAnchor::MiddleCenter);
    EXPECT_FALSE(title->GetLayout().quads.empty());

    // The column places the button 20 + 30 + 10 canvas units below the top: 120 pixels at scale 2.
    const auto* button = FindByPath("Canvas/MenuPanel/Campaign")->GetComponent<RectTransform>();
    // Index 1 is the top-right corner, so this is the button's top edge at y = 480.
    EXPECT_NEAR(ScreenBounds(*button)[1].y, 600.0f - 120.0f, 1e-3f);
    // The file gives one colour of the nested block, so this checks that fields inside a structure
    // are reached.
    EXPECT_EQ(button->GetComponent<Button>()->colors.pressedColor, (Color{1, 0, 0, 1}));
    EXPECT_EQ(EventSystem::Current()->pixelDragThreshold, 5);

    ASSERT_TRUE(EventSystem::ClickByPath("Canvas/MenuPanel/Campaign"));
    Step(1);
    // Exactly one call: the click went through the binding from the file and was not raised twice.
    EXPECT_EQ(FindByPath("Menu")->GetComponent<MenuCounter>()->campaigns, 1);
}

} // namespace
} // namespace veltra::test
