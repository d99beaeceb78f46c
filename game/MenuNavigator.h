#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

#include <vector>

namespace engine {
class Button;
class RectTransform;
class Selectable;
} // namespace engine

/// Keyboard control of the interactive elements below its object: the arrow keys move the focus to
/// the nearest element in that direction (on a focused slider, left and right change its value), Tab
/// and Shift+Tab step through them in reading order, Return or Space presses the focused element and
/// Escape presses `backButton`. Of the navigators enabled at once only the one with the highest
/// `priority` listens (an open panel above its screen); none listens while a full-screen ad is shown.
/// `focusFrame` is moved onto the focused element while the keyboard is in use.
class MenuNavigator final : public engine::Component {
public:
    engine::Ref<engine::Button> backButton;
    engine::Ref<engine::RectTransform> focusFrame;
    int priority = 0;

    /// The element with the keyboard focus, or null.
    engine::Selectable* Focused() const;

    /// Interactable elements below this object on a shown canvas, in reading order (top to bottom,
    /// then left to right).
    std::vector<engine::Selectable*> Candidates() const;

    static void Register();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate() override;

private:
    bool IsListening() const;
    void Move(engine::Vector2 direction, const std::vector<engine::Selectable*>& candidates);
    void Step(int direction, const std::vector<engine::Selectable*>& candidates);
    void Focus(engine::Selectable* selectable);
    void Activate(engine::Selectable& selectable);
    void PlaceFrame();

    engine::Ref<engine::Selectable> focused;
    bool keyboardInUse = false;
};
