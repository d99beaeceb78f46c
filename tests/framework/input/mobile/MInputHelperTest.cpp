/*
 * Checks the objects that the helper builds for touch controls: canvas, event system, buttons and
 * joysticks. Each test calls one creation function and then walks the resulting hierarchy,
 * comparing sizes, anchors and the links between components. Because creating a canvas returns the
 * existing one, the tests also use that call to look up the canvas their controls were placed on.
 * Sprites are judged by sampling a few pixels.
 */
#include "framework/input/mobile/MInputHelper.h"

#include "engine/core/Find.h"
#include "engine/core/Layers.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/input/mobile/ButtonHandler.h"
#include "framework/input/mobile/JoystickHandler.h"
#include "tests/framework/input/mobile/TouchControlsFixture.h"

#include <gtest/gtest.h>

namespace VeltraFPSRuntime::test {
namespace {

using engine::RectTransform;
using engine::SceneObject;
using engine::Vector2;
using Mobile::MInputHelper;

using MInputHelperTest = TouchControlsFixture;

// Requires the object to have a RectTransform, since the pointer is used unchecked. The reference
// is to the live component, so later layout changes show through it.
const RectTransform& RectOf(const SceneObject& object) {
    return *object.GetComponent<RectTransform>();
}

// Searches direct children only and returns the first match, or null if there is none. Finding an
// object this way therefore also proves who its parent is.
SceneObject* Child(const SceneObject& parent, const std::string& name) {
    for (engine::Transform* child : parent.GetTransform().Children()) {
        if (child->GetSceneObject().GetName() == name) {
            return &child->GetSceneObject();
        }
    }
    return nullptr;
}

// The match value of 0.5 gives width and height equal weight when the canvas is scaled from its
// 800 by 600 reference. The second creation call must return the same object and must not add
// another event system.
TEST_F(MInputHelperTest, CreatesOneScaledCanvasAndAnEventSystem) {
    SceneObject* canvas = MInputHelper::CreateCanvas();
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ(canvas->GetName(), "Canvas");
    EXPECT_EQ(canvas->GetLayer(), engine::Layers::NameToLayer("UI"));
    const auto* scaler = canvas->GetComponent<engine::CanvasScaler>();
    ASSERT_NE(scaler, nullptr);
    EXPECT_EQ(scaler->uiScaleMode, engine::CanvasScaleMode::ScaleWithScreenSize);
    EXPECT_EQ(scaler->referenceResolution, (Vector2{800.0f, 600.0f}));
    EXPECT_EQ(scaler->matchWidthOrHeight, 0.5f);
    EXPECT_NE(canvas->GetComponent<engine::GraphicRaycaster>(), nullptr);
    const engine::EventSystem* events = engine::FindObjectOfType<engine::EventSystem>();
    ASSERT_NE(events, nullptr);
    EXPECT_EQ(events->pixelDragThreshold, 10);
    EXPECT_EQ(MInputHelper::CreateCanvas(), canvas) << "an existing canvas is reused";
    EXPECT_EQ(engine::FindObjectsOfType<engine::EventSystem>().size(), 1u);
}

// The name given at creation ends up in two places, the handler that answers for it and the
// visible label.
TEST_F(MInputHelperTest, BuildsAButtonThatAnswersForItsName) {
    SceneObject* object = MInputHelper::CreateButton("Reload", Vector2{40.0f, -20.0f});
    EXPECT_EQ(object->GetTransform().GetParent(), &MInputHelper::CreateCanvas()->GetTransform());
    const RectTransform& rect = RectOf(*object);
    EXPECT_EQ(rect.sizeDelta, (Vector2{160.0f, 30.0f}));
    EXPECT_EQ(rect.anchoredPosition, (Vector2{40.0f, -20.0f}));
    const auto* button = object->GetComponent<engine::Button>();
    ASSERT_NE(button, nullptr);
    // The button's target graphic must be the image on the same object, so that its visual states
    // show on the button that was pressed.
    EXPECT_EQ(button->targetGraphic.Get(), object->GetComponent<engine::Image>());
    ASSERT_NE(object->GetComponent<Mobile::ButtonHandler>(), nullptr);
    EXPECT_EQ(object->GetComponent<Mobile::ButtonHandler>()->GetButtonName(), "Reload");
    SceneObject* label = Child(*object, "Text");
    ASSERT_NE(label, nullptr);
    const auto* text = label->GetComponent<engine::Text>();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text, "Reload");
    EXPECT_EQ(text->alignment, engine::TextAnchor::MiddleCenter);
    EXPECT_EQ(text->color, (engine::Color{0.0f, 0.0f, 0.0f, 1.0f}));
    // A size delta of zero adds nothing to the span between the anchors, so the label follows the
    // button's size instead of having its own.
    EXPECT_EQ(RectOf(*label).anchorMax, (Vector2{1.0f, 1.0f}));
    EXPECT_EQ(RectOf(*label).sizeDelta, (Vector2{0.0f, 0.0f}));
}

// Three nested squares make up the control: a touch area of 300 units, a ring of 200 and a knob of
// 100. The knob is looked up under the ring, so it moves along whenever the ring does. The handler
// must point at these same two transforms.
TEST_F(MInputHelperTest, BuildsAJoystickWithItsSprites) {
    SceneObject* object = MInputHelper::CreateJoystick("Move", "Character Vertical", "Character Horizontal");
    EXPECT_EQ(RectOf(*object).sizeDelta, (Vector2{300.0f, 300.0f}));
    EXPECT_EQ(RectOf(*object).pivot, (Vector2{0.0f, 0.0f}));
    EXPECT_EQ(object->GetComponent<engine::Image>()->color.a, 0.0f) << "an invisible touch area";
    SceneObject* ring = Child(*object, "Background");
    ASSERT_NE(ring, nullptr);
    SceneObject* knob = Child(*ring, "Stick");
    ASSERT_NE(knob, nullptr);
    EXPECT_EQ(RectOf(*ring).sizeDelta, (Vector2{200.0f, 200.0f}));
    EXPECT_EQ(RectOf(*knob).sizeDelta, (Vector2{100.0f, 100.0f}));
    const auto* handler = object->GetComponent<Mobile::JoystickHandler>();
    ASSERT_NE(handler, nullptr);
    EXPECT_EQ(handler->GetVerticalName(), "Character Vertical");
    EXPECT_EQ(handler->GetHorizontalName(), "Character Horizontal");
    EXPECT_EQ(handler->GetBackgroundTransform(), &RectOf(*ring));
    EXPECT_EQ(handler->GetStrickTransform(), &RectOf(*knob));

    struct SpriteCase {
        const SceneObject* object;
        const char* path;
        bool ring;
    };

    // Both sprites share the same outline and differ only at the centre, which is clear for the
    // ring and solid for the knob.
    for (const SpriteCase& test : {SpriteCase{ring, MInputHelper::kRingSprite, true},
                                   SpriteCase{knob, MInputHelper::kStickSprite, false}}) {
        SCOPED_TRACE(test.path);
        const engine::Sprite* sprite = test.object->GetComponent<engine::Image>()->sprite.Get();
        ASSERT_NE(sprite, nullptr);
        const engine::Texture* texture = sprite->GetTexture();
        ASSERT_NE(texture, nullptr);
        // The samples below derive both coordinates from the width, so the texture has to be
        // square.
        const int size = texture->Width();
        EXPECT_EQ(texture->Height(), size);
        EXPECT_EQ(texture->GetPixel(0, 0).a, 0.0f) << "transparent corners";
        EXPECT_EQ(texture->GetPixel(size / 2, 3).a, 1.0f) << "opaque at the rim";
        EXPECT_EQ(texture->GetPixel(size / 2, size / 2).a, test.ring ? 0.0f : 1.0f) << "a ring or a disc";
        // Two pixels nearer the edge than the opaque sample, the alpha must lie strictly between 0
        // and 1. This shows that the rim fades out and does not end in a hard step.
        const float edge = texture->GetPixel(size / 2, 1).a;
        EXPECT_GT(edge, 0.0f) << "a soft edge";
        EXPECT_LT(edge, 1.0f);
    }
}

// The touch area is anchored from the lower left corner to the middle of the top edge, so with no
// size delta it covers the left half at any screen size. The position passed in goes to the ring
// and not to the area.
TEST_F(MInputHelperTest, TheLeftHalfJoystickStretchesAndPlacesItsRing) {
    SceneObject* object = MInputHelper::CreateJoystick("Move", Vector2{50.0f, 80.0f}, "V", "H");
    const RectTransform& rect = RectOf(*object);
    EXPECT_EQ(rect.anchorMin, (Vector2{0.0f, 0.0f}));
    EXPECT_EQ(rect.anchorMax, (Vector2{0.5f, 1.0f}));
    EXPECT_EQ(rect.sizeDelta, (Vector2{0.0f, 0.0f}));
    EXPECT_EQ(RectOf(*Child(*object, "Background")).anchoredPosition, (Vector2{50.0f, 80.0f}));
    // A frame runs before the widths are compared, so canvas and rect are read in the same settled
    // state. On a canvas 800 units wide, the area would be 400.
    Step();
    const float canvasWidth = MInputHelper::CreateCanvas()->GetComponent<engine::Canvas>()->CanvasSize().x;
    EXPECT_NEAR(rect.GetRect().width, canvasWidth * 0.5f, 1e-3f);
}

} // namespace
} // namespace VeltraFPSRuntime::test
