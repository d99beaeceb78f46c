/*
 * Builds on-screen touch controls as hierarchies of scene objects. Each control starts from
 * CreateElement, which supplies the layer, parent and rectangle; Place then lays the rectangle
 * out, and the engine's UI components and the input handler are added on top. CreateCanvas
 * supplies the root for buttons and joysticks alike, so controls made one after another share a
 * canvas. The handlers carry the names under which MInputManager registers the controls, which
 * ties these objects to the input queries.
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

namespace VeltraFPSRuntime::Mobile {
namespace {

using engine::RectTransform;
using engine::SceneObject;
using engine::Vector2;

// Serves both as an anchor and as a pivot, which places a rectangle's middle on its parent's
// middle.
constexpr Vector2 kCentre{0.5f, 0.5f};

/// A new object on the layer "UI" with a rectangle, under `parent` when given.
SceneObject* CreateElement(const std::string& name, SceneObject* parent) {
    SceneObject* object = SceneObject::Create(name);
    const int layer = engine::Layers::NameToLayer("UI");
    // A negative index means there is no such layer; the object then keeps the layer it was
    // created with.
    if (layer >= 0) {
        object->SetLayer(layer);
    }
    if (parent != nullptr) {
        object->GetTransform().SetParent(&parent->GetTransform(), false);
    }
    // Rotation and scale are set after parenting, so they hold relative to the new parent.
    object->GetTransform().SetLocalRotation(engine::IdentityRotation());
    object->GetTransform().SetLocalScale(engine::Vectors::One);
    object->AddComponent<RectTransform>();
    return object;
}

// Dereferences without a check, so the object must have a RectTransform, as everything from
// CreateElement does.
RectTransform& Rect(SceneObject& object) {
    return *object.GetComponent<RectTransform>();
}

// With equal anchors sizeDelta is the size itself, such as 160 x 30 for a button; with anchors
// apart it is added to the span between them, so zero fills that span. The offset is reset to
// zero, so a caller that wants another position must set it after this call.
void Place(RectTransform& rect, Vector2 anchorMin, Vector2 anchorMax, Vector2 pivot, Vector2 sizeDelta) {
    rect.anchorMin = anchorMin;
    rect.anchorMax = anchorMax;
    rect.pivot = pivot;
    rect.sizeDelta = sizeDelta;
    rect.anchoredPosition = Vector2{0.0f, 0.0f};
}

engine::Image* AddSprite(SceneObject& object, const char* sprite) {
    auto* image = object.AddComponent<engine::Image>();
    image->sprite = engine::Sprite::Load(sprite);
    return image;
}

} // namespace

SceneObject* MInputHelper::CreateCanvas() {
    // An existing canvas is returned as it stands: its scaling, ray caster and event system are
    // neither checked nor completed here.
    if (engine::Canvas* existing = engine::FindObjectOfType<engine::Canvas>()) {
        return &existing->GetSceneObject();
    }
    SceneObject* object = CreateElement("Canvas", nullptr);
    auto* canvas = object->AddComponent<engine::Canvas>();
    canvas->renderMode = engine::CanvasRenderMode::ScreenSpaceOverlay;
    canvas->pixelPerfect = false;
    canvas->sortingOrder = 0;
    canvas->targetDisplay = 0;
    auto* scaler = object->AddComponent<engine::CanvasScaler>();
    scaler->uiScaleMode = engine::CanvasScaleMode::ScaleWithScreenSize;
    scaler->referenceResolution = Vector2{800.0f, 600.0f};
    scaler->screenMatchMode = engine::ScreenMatchMode::MatchWidthOrHeight;
    // Halfway between 0 and 1, so width and height weigh equally in the scale.
    scaler->matchWidthOrHeight = 0.5f;
    scaler->referencePixelsPerUnit = 100.0f;
    object->AddComponent<engine::GraphicRaycaster>()->ignoreReversedGraphics = true;
    // An event system already in the scene is kept, so creating the canvas never adds a second
    // one.
    if (engine::FindObjectOfType<engine::EventSystem>() == nullptr) {
        SceneObject* events = SceneObject::Create("EventSystem");
        if (const int layer = engine::Layers::NameToLayer("UI"); layer >= 0) {
            events->SetLayer(layer);
        }
        events->AddComponent<engine::EventSystem>()->pixelDragThreshold = 10;
    }
    return object;
}

SceneObject* MInputHelper::CreateButton(const std::string& name) {
    return CreateButton(name, Vector2{0.0f, 0.0f});
}

SceneObject* MInputHelper::CreateButton(const std::string& name, Vector2 position) {
    SceneObject* object = CreateElement(name, CreateCanvas());
    RectTransform& rect = Rect(*object);
    Place(rect, kCentre, kCentre, kCentre, Vector2{160.0f, 30.0f});
    // Must follow Place, which resets the offset. Anchors and pivot are centred, so the position
    // counts from the middle of the canvas.
    rect.SetLocalPosition(position);
    auto* image = object->AddComponent<engine::Image>();
    object->AddComponent<engine::Button>()->targetGraphic = image;
    // The object's name doubles as the action name, the key MInputManager looks the button up by.
    object->AddComponent<ButtonHandler>()->SetButtonName(name);

    SceneObject* label = CreateElement("Text", object);
    // Anchors at opposite corners with no extra size make the label cover the whole button,
    // whatever its size.
    Place(Rect(*label), Vector2{0.0f, 0.0f}, Vector2{1.0f, 1.0f}, kCentre, Vector2{0.0f, 0.0f});
    auto* text = label->AddComponent<engine::Text>();
    text->text = name;
    text->alignment = engine::TextAnchor::MiddleCenter;
    text->color = engine::Color{0.0f, 0.0f, 0.0f, 1.0f};
    return object;
}

SceneObject* MInputHelper::CreateJoystick(const std::string& name, const std::string& vertical,
                                          const std::string& horizontal) {
    SceneObject* object = CreateElement(name, CreateCanvas());
    Place(Rect(*object), Vector2{0.0f, 0.0f}, Vector2{0.0f, 0.0f}, Vector2{0.0f, 0.0f},
          Vector2{300.0f, 300.0f});
    // The touch area catches pointers without being seen.
    object->AddComponent<engine::Image>()->color = engine::Color{1.0f, 1.0f, 1.0f, 0.0f};
    // Added before the ring and knob exist; their rectangles are handed over at the end, once both
    // have been created.
    auto* joystick = object->AddComponent<JoystickHandler>();

    SceneObject* background = CreateElement("Background", object);
    Place(Rect(*background), kCentre, kCentre, kCentre, Vector2{200.0f, 200.0f});
    AddSprite(*background, kRingSprite);

    // The knob is a child of the ring, so its offset is measured from the ring's centre and it
    // moves along with the ring.
    SceneObject* stick = CreateElement("Stick", background);
    Place(Rect(*stick), kCentre, kCentre, kCentre, Vector2{100.0f, 100.0f});
    AddSprite(*stick, kStickSprite);

    joystick->SetVerticalName(vertical);
    joystick->SetHorizontalName(horizontal);
    joystick->SetBackgroundTransform(&Rect(*background));
    joystick->SetStrickTransform(&Rect(*stick));
    return object;
}

SceneObject* MInputHelper::CreateJoystick(const std::string& name, Vector2 position,
                                          const std::string& vertical, const std::string& horizontal) {
    SceneObject* object = CreateJoystick(name, vertical, horizontal);
    // Only the anchors and size change; the bottom-left pivot and zero offset from the basic
    // version remain. Anchors from (0, 0) to (0.5, 1) span half the width and the full height.
    RectTransform& rect = Rect(*object);
    rect.anchorMin = Vector2{0.0f, 0.0f};
    rect.anchorMax = Vector2{0.5f, 1.0f};
    rect.sizeDelta = Vector2{0.0f, 0.0f};
    // The ring is anchored to the middle of the touch area, so the position is an offset from that
    // middle, not from the canvas corner.
    object->GetComponent<JoystickHandler>()->GetBackgroundTransform()->anchoredPosition = position;
    return object;
}

} // namespace VeltraFPSRuntime::Mobile
