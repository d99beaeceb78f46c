/*
 * Prepares the engine for interface tests and supplies the helpers they share for building
 * canvases and rectangles, sending pointer input and reading screen positions. Screen size and
 * draw list are static state, so they are set on the way in and put back on the way out. Input is
 * fed to the event system first and takes effect in the frame that the helper then runs.
 */
#include "tests/engine/ui/UiFixture.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Screen.h"
#include "engine/render/DrawList2D.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/RectTransform.h"

namespace veltra::test {

using namespace engine;

void UiFixture::SetUp() {
    // The base setup comes first because the render system must exist before it can be removed.
    SceneFixture::SetUp();
    // The tests read what the interface draws; no renderer consumes the list.
    Engine::RemoveSystem(Engine::FindSystem("render"));
    Screen::SetSize(800, 600);
    DrawList2D::Clear();
}

// Undoes the setup in reverse, so that neither leftover quads nor the small screen reach a later
// test.
void UiFixture::TearDown() {
    DrawList2D::Clear();
    Screen::SetSize(1280, 720);
    SceneFixture::TearDown();
}

Canvas* UiFixture::MakeCanvas(const std::string& name) {
    SceneObject* object = CreateObject(name);
    object->AddComponent<RectTransform>();
    auto* canvas = object->AddComponent<Canvas>();
    object->AddComponent<GraphicRaycaster>();
    return canvas;
}

EventSystem* UiFixture::MakeEventSystem() {
    return CreateObject("EventSystem")->AddComponent<EventSystem>();
}

RectTransform* UiFixture::MakeRect(const std::string& name, SceneObject& parent, Vector2 anchorMin,
                                   Vector2 anchorMax, Vector2 pivot, Vector2 anchoredPosition,
                                   Vector2 sizeDelta) {
    SceneObject* object = CreateObject(name);
    object->GetTransform().SetParent(&parent.GetTransform(), false);
    auto* rect = object->AddComponent<RectTransform>();
    rect->anchorMin = anchorMin;
    rect->anchorMax = anchorMax;
    rect->pivot = pivot;
    rect->anchoredPosition = anchoredPosition;
    rect->sizeDelta = sizeDelta;
    return rect;
}

RectTransform* UiFixture::MakeCentred(const std::string& name, SceneObject& parent, Vector2 size,
                                      Vector2 offset) {
    // With anchors and pivot all in the middle, the size delta is the actual size and the offset
    // runs from centre to centre. A size of 200 x 20 centred on the 800 x 600 screen covers x 300
    // to 500 and y 290 to 310.
    return MakeRect(name, parent, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, offset, size);
}

void UiFixture::Pointer(int pointerId, PointerPhase phase, Vector2 position) {
    EventSystem::FeedPointer(pointerId, phase, position);
    Step(1);
}

void UiFixture::Tap(Vector2 position, int pointerId) {
    // Both events are fed before the frame runs, so the event system meets press and release in
    // the same update.
    EventSystem::FeedPointer(pointerId, PointerPhase::Began, position);
    EventSystem::FeedPointer(pointerId, PointerPhase::Ended, position);
    Step(1);
}

std::array<Vector2, 2> ScreenBounds(const RectTransform& rect) {
    const std::array<Vector3, 4> corners = rect.GetWorldCorners();
    // Corners 0 and 2 lie diagonally opposite, so these two describe the whole rectangle as long
    // as it is not rotated. Depth is dropped.
    return {Vector2{corners[0].x, corners[0].y}, Vector2{corners[2].x, corners[2].y}};
}

Vector2 ScreenCentre(const RectTransform& rect) {
    const std::array<Vector2, 2> bounds = ScreenBounds(rect);
    return (bounds[0] + bounds[1]) * 0.5f;
}

} // namespace veltra::test
