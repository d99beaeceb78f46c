/*
 * Turns the frame's touches into look values and a swipe direction. OnUpdate skips touches on the
 * interface, stores the clamped movement and passes positions to DetectSwipe, which compares them
 * with a stored start point. Readers get the state left by the latest update, and a detected swipe
 * stays readable until an update resets it.
 */
#include "framework/input/mobile/MTouchManager.h"

#include "engine/data/Reflection.h"
#include "engine/input/Input.h"
#include "engine/ui/EventSystem.h"

#include <algorithm>

#include <cmath>

namespace VeltraFPSRuntime::Mobile {
namespace {

bool OverInterface(const engine::Touch& touch) {
    return engine::EventSystem::IsPointerOverGameObject(touch.fingerId);
}

} // namespace

void MTouchManager::Register() {
    engine::EnumBuilder<SwipeDirection>("SwipeDirection")
        .Value("None", SwipeDirection::None)
        .Value("Up", SwipeDirection::Up)
        .Value("Down", SwipeDirection::Down)
        .Value("Left", SwipeDirection::Left)
        .Value("Right", SwipeDirection::Right);
    engine::TypeBuilder<MTouchManager>("MTouchManager")
        .Base<engine::Component>()
        .Field("detectSwipeOnlyAfterRelease", &MTouchManager::detectSwipeOnlyAfterRelease)
        .Field("minDistanceForSwipe", &MTouchManager::minDistanceForSwipe);
}

float MTouchManager::GetVertialRaw() const {
    return std::ceil(vertical);
}

float MTouchManager::GetHorizontalRaw() const {
    return std::ceil(horizontal);
}

void MTouchManager::OnUpdate() {
    const std::vector<engine::Touch>& touches = engine::Input::Touches();
    // No touch, or a single one on the interface, ends the look: values and swipe are cleared so
    // nothing lingers from the last frame.
    if (touches.empty() || (touches.size() == 1 && OverInterface(touches.front()))) {
        vertical = 0.0f;
        horizontal = 0.0f;
        direction = engine::Vector2{0.0f, 0.0f};
        swipeDirection = SwipeDirection::None;
        return;
    }
    for (const engine::Touch& touch : touches) {
        if (OverInterface(touch)) {
            continue;
        }
        // Movement of 0.4 pixels stays 0.4, while 7 pixels becomes 1. With several free touches,
        // the last in the list sets the values.
        vertical = std::clamp(touch.deltaPosition.y, -1.0f, 1.0f);
        horizontal = std::clamp(touch.deltaPosition.x, -1.0f, 1.0f);
        direction = engine::Vector2{horizontal, vertical};
        switch (touch.phase) {
        case engine::TouchPhase::Began:
            // Both points start at the touch, so travel is measured from where the finger went
            // down.
            pressedPosition = touch.position;
            releasedPosition = touch.position;
            break;
        case engine::TouchPhase::Moved:
            if (!detectSwipeOnlyAfterRelease) {
                pressedPosition = touch.position;
                DetectSwipe();
            }
            break;
        case engine::TouchPhase::Ended:
            pressedPosition = touch.position;
            DetectSwipe();
            break;
        case engine::TouchPhase::Stationary:
        case engine::TouchPhase::Canceled:
            break;
        }
    }
}

void MTouchManager::DetectSwipe() {
    const float dy = pressedPosition.y - releasedPosition.y;
    const float dx = pressedPosition.x - releasedPosition.x;
    // Exactly the minimum distance is not yet a swipe. With a minimum of 20, a move from (100,
    // 100) to (125, 110) gives dx 25 and dy 10, which counts as Right.
    if (std::fabs(dy) <= minDistanceForSwipe && std::fabs(dx) <= minDistanceForSwipe) {
        return;
    }
    // The next swipe is measured from here, so one long drag can report several in turn.
    releasedPosition = pressedPosition;
    if (std::fabs(dy) > std::fabs(dx)) {
        swipeDirection = dy > 0.0f ? SwipeDirection::Up : SwipeDirection::Down;
    } else {
        swipeDirection = dx > 0.0f ? SwipeDirection::Right : SwipeDirection::Left;
    }
}

} // namespace VeltraFPSRuntime::Mobile
