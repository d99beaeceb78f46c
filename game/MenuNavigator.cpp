/*
 * Each frame a navigator first decides whether it may react, then gathers the elements it can
 * reach and turns one key press into a new focus, a slider change or a press. Enabled navigators
 * share one list, and their priorities in it settle who listens. The focus is kept beside a flag
 * that says whether the keyboard is in use. A click or touch clears only the flag, and both
 * together decide whether the frame is visible.
 */
#include "game/MenuNavigator.h"

#include "engine/ads/Ads.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/data/Reflection.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"

#include <algorithm>

#include <cmath>
#include <limits>

namespace {

using engine::KeyCode;
using engine::Input::GetKey;
using engine::Input::GetKeyDown;

/// Screen rows closer than this (pixels) count as one row in reading order.
constexpr float kRowTolerance = 8.0f;
/// Sideways distance weighs this much more than distance along the way when picking a neighbour.
constexpr float kSidewaysWeight = 2.0f;
/// Steps a focused slider takes over its whole range.
constexpr float kSliderSteps = 10.0f;

// Built on the first call, so it exists however early a navigator is enabled. Entries can become
// empty, so each is tested before use.
std::vector<engine::Ref<MenuNavigator>>& Enabled() {
    static std::vector<engine::Ref<MenuNavigator>> navigators;
    return navigators;
}

// Corners 0 and 2 are taken as opposite ones, so their mean is the centre: (100, 40) and (300, 80)
// give (200, 60).
engine::Vector2 Centre(const engine::Selectable& selectable) {
    const auto* rect = selectable.GetComponent<engine::RectTransform>();
    if (rect == nullptr) {
        return engine::Vector2(0.0f);
    }
    const auto corners = rect->GetWorldCorners();
    return engine::Vector2((corners[0].x + corners[2].x) * 0.5f, (corners[0].y + corners[2].y) * 0.5f);
}

bool OnShownCanvas(const engine::Selectable& selectable) {
    const auto* rect = selectable.GetComponent<engine::RectTransform>();
    const engine::Canvas* canvas = rect != nullptr ? rect->GetCanvas() : nullptr;
    return canvas != nullptr && canvas->IsShown();
}

} // namespace

engine::Selectable* MenuNavigator::Focused() const {
    return focused.Get();
}

void MenuNavigator::OnEnable() {
    Enabled().push_back(this);
}

void MenuNavigator::OnDisable() {
    // Empty entries are swept out along with this one, so the list does not grow with leftovers.
    std::erase_if(Enabled(),
                  [this](const engine::Ref<MenuNavigator>& entry) { return !entry || entry == this; });
    // A disabled navigator no longer places its frame, so the frame has to be hidden here.
    if (focusFrame) {
        focusFrame->GetSceneObject().SetActive(false);
    }
}

bool MenuNavigator::IsListening() const {
    for (const auto& other : Enabled()) {
        // The comparison is strict, so navigators of equal priority all listen, and a navigator's
        // own entry does not silence it.
        if (other && other->IsActiveAndEnabled() && other->priority > priority) {
            return false;
        }
    }
    return true;
}

std::vector<engine::Selectable*> MenuNavigator::Candidates() const {
    std::vector<engine::Selectable*> result;
    for (engine::Selectable* selectable : GetSceneObject().GetComponentsInChildren<engine::Selectable>()) {
        if (selectable->IsInteractable() && OnShownCanvas(*selectable)) {
            result.push_back(selectable);
        }
    }
    std::stable_sort(result.begin(), result.end(), [](engine::Selectable* a, engine::Selectable* b) {
        const engine::Vector2 pa = Centre(*a);
        const engine::Vector2 pb = Centre(*b);
        if (std::abs(pa.y - pb.y) > kRowTolerance) {
            // y grows upward, so the larger value is the higher row and comes first.
            return pa.y > pb.y;
        }
        return pa.x < pb.x;
    });
    return result;
}

void MenuNavigator::OnUpdate() {
    if (engine::Ads::Shown().fullScreen || !IsListening()) {
        return;
    }
    // Handled ahead of Escape, whose early return skips the frame update at the end.
    if (engine::Input::GetMouseButtonDown(0) || engine::Input::TouchCount() > 0) {
        keyboardInUse = false;
        PlaceFrame();
    }
    if (GetKeyDown(KeyCode::Escape)) {
        if (backButton && backButton->IsInteractable() && OnShownCanvas(*backButton)) {
            backButton->Press();
        }
        // Escape uses up the frame even when there is nothing to press, and no elements are
        // gathered after a press that may have changed the screen.
        return;
    }
    const std::vector<engine::Selectable*> candidates = Candidates();
    engine::Selectable* current = focused.Get();
    // An element that was disabled or hidden loses the focus here, so the key handling below
    // cannot press it or change its value.
    if (current != nullptr && std::find(candidates.begin(), candidates.end(), current) == candidates.end()) {
        current = nullptr;
        focused = nullptr;
    }
    // Null both when nothing is focused and when the focused element is not a slider.
    auto* slider = dynamic_cast<engine::Slider*>(current);
    if (GetKeyDown(KeyCode::Tab)) {
        Step(GetKey(KeyCode::LeftShift) || GetKey(KeyCode::RightShift) ? -1 : 1, candidates);
    } else if (GetKeyDown(KeyCode::UpArrow)) {
        Move({0.0f, 1.0f}, candidates);
    } else if (GetKeyDown(KeyCode::DownArrow)) {
        Move({0.0f, -1.0f}, candidates);
    } else if (GetKeyDown(KeyCode::LeftArrow) || GetKeyDown(KeyCode::RightArrow)) {
        const float sign = GetKeyDown(KeyCode::RightArrow) ? 1.0f : -1.0f;
        // After a click the first arrow press only brings the focus back. Once the keyboard is in
        // use, a slider from 0 to 50 changes by 5 a press.
        if (slider != nullptr && keyboardInUse) {
            slider->SetValue(slider->GetValue() +
                             sign * (slider->maxValue - slider->minValue) / kSliderSteps);
        } else {
            Move({sign, 0.0f}, candidates);
        }
    } else if (GetKeyDown(KeyCode::Return) || GetKeyDown(KeyCode::KeypadEnter) ||
               GetKeyDown(KeyCode::Space)) {
        if (current != nullptr && keyboardInUse) {
            Activate(*current);
        } else {
            // With no frame visible, the key shows the focus on the first element instead of
            // pressing something the player cannot see marked.
            Step(1, candidates);
        }
    }
    PlaceFrame();
}

void MenuNavigator::Step(int direction, const std::vector<engine::Selectable*>& candidates) {
    if (candidates.empty()) {
        return;
    }
    const auto found = std::find(candidates.begin(), candidates.end(), focused.Get());
    const int count = static_cast<int>(candidates.size());
    int index = 0;
    if (found != candidates.end() && keyboardInUse) {
        // Adding the count keeps the left side of the remainder from going negative: with 4
        // elements, stepping back from 0 gives (0 - 1 + 4) % 4 = 3, and stepping on from 3 gives
        // 0.
        index = (static_cast<int>(found - candidates.begin()) + direction + count) % count;
    } else if (direction < 0) {
        // Without a focus in use, stepping back starts at the last element and stepping on starts
        // at the first.
        index = count - 1;
    }
    Focus(candidates[static_cast<std::size_t>(index)]);
}

// Scores each element that lies ahead of the focused one and takes the lowest score. When nothing
// lies ahead the focus stays where it is; unlike Step, this does not wrap round.
void MenuNavigator::Move(engine::Vector2 direction, const std::vector<engine::Selectable*>& candidates) {
    engine::Selectable* current = focused.Get();
    if (current == nullptr || !keyboardInUse) {
        // The first arrow press starts at the top of the reading order, whichever arrow it was.
        Step(1, candidates);
        return;
    }
    const engine::Vector2 from = Centre(*current);
    engine::Selectable* best = nullptr;
    float bestScore = std::numeric_limits<float>::max();
    for (engine::Selectable* candidate : candidates) {
        if (candidate == current) {
            continue;
        }
        const engine::Vector2 offset = Centre(*candidate) - from;
        const float along = offset.x * direction.x + offset.y * direction.y;
        if (along <= 0.0f) {
            continue;
        }
        // The direction is a unit vector along one axis, so this is the distance off that axis.
        // Moving right, an element at offset (100, 0) scores 100 and one at (60, 30) scores 60 + 2
        // * 30 = 120, so the one straight ahead wins although it is farther away.
        const float sideways = std::abs(offset.x * direction.y - offset.y * direction.x);
        const float score = along + kSidewaysWeight * sideways;
        // On a tie the element earlier in reading order is kept.
        if (score < bestScore) {
            bestScore = score;
            best = candidate;
        }
    }
    if (best != nullptr) {
        Focus(best);
    }
}

// Sets both halves of the focus state together; the frame follows when OnUpdate ends with
// PlaceFrame.
void MenuNavigator::Focus(engine::Selectable* selectable) {
    focused = selectable;
    keyboardInUse = true;
}

// Elements that are neither buttons nor toggles, such as sliders, are left unchanged.
void MenuNavigator::Activate(engine::Selectable& selectable) {
    if (auto* button = dynamic_cast<engine::Button*>(&selectable)) {
        button->Press();
    } else if (auto* toggle = dynamic_cast<engine::Toggle*>(&selectable)) {
        toggle->SetIsOn(!toggle->IsOn());
    }
}

void MenuNavigator::PlaceFrame() {
    if (!focusFrame) {
        return;
    }
    engine::Selectable* current = focused.Get();
    const bool show = keyboardInUse && current != nullptr;
    focusFrame->GetSceneObject().SetActive(show);
    if (!show) {
        return;
    }
    engine::Transform& target = current->GetTransform();
    // The parent is set only when the focus has moved, since this runs every listening frame.
    if (focusFrame->GetTransform().GetParent() != &target) {
        focusFrame->GetTransform().SetParent(&target, false);
    }
    // Anchors on the parent's opposite corners make the frame follow the element's size, so one
    // frame fits elements of different sizes.
    focusFrame->anchorMin = engine::Vector2(0.0f);
    focusFrame->anchorMax = engine::Vector2(1.0f);
    focusFrame->pivot = engine::Vector2(0.5f);
    focusFrame->anchoredPosition = engine::Vector2(0.0f);
}

void MenuNavigator::Register() {
    engine::TypeBuilder<MenuNavigator>("MenuNavigator")
        .Base<engine::Component>()
        .Field("backButton", &MenuNavigator::backButton)
        .Field("focusFrame", &MenuNavigator::focusFrame)
        .Field("priority", &MenuNavigator::priority);
}
