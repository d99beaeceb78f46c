#pragma once

#include "engine/core/Math.h"
#include "engine/ui/PointerEventData.h"
#include "tests/support/SceneFixture.h"

#include <array>
#include <string>

namespace engine {
class Canvas;
class EventSystem;
class RectTransform;
class SceneObject;
} // namespace engine

namespace veltra::test {

/// A headless engine with the interface system, an 800 x 600 screen and an empty 2D draw list.
class UiFixture : public SceneFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    /// A root canvas (no scaler: one canvas unit per pixel) with a graphic ray caster.
    engine::Canvas* MakeCanvas(const std::string& name = "Canvas");
    engine::EventSystem* MakeEventSystem();
    /// A child of `parent` with a rect transform set as given.
    engine::RectTransform* MakeRect(const std::string& name, engine::SceneObject& parent,
                                    engine::Vector2 anchorMin, engine::Vector2 anchorMax,
                                    engine::Vector2 pivot, engine::Vector2 anchoredPosition,
                                    engine::Vector2 sizeDelta);
    /// A centred child of `parent` with a size, at an offset from the parent's centre.
    engine::RectTransform* MakeCentred(const std::string& name, engine::SceneObject& parent,
                                       engine::Vector2 size, engine::Vector2 offset = {0.0f, 0.0f});

    /// Feeds one pointer event and runs a frame.
    void Pointer(int pointerId, engine::PointerPhase phase, engine::Vector2 position);
    /// A press and release at one point within one frame.
    void Tap(engine::Vector2 position, int pointerId = 0);
};

/// Bottom-left and top-right world corners (screen pixels under an overlay canvas) of a rectangle.
std::array<engine::Vector2, 2> ScreenBounds(const engine::RectTransform& rect);
engine::Vector2 ScreenCentre(const engine::RectTransform& rect);

} // namespace veltra::test
