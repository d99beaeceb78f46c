/*
 * Forwards static look queries to the touch manager, substituting a neutral value when there is
 * none. Each query fetches the manager through TouchManagerInstance, so callers need no setup and
 * hold no pointer of their own.
 */
#include "framework/input/mobile/MTouch.h"

#include "engine/core/Ref.h"

namespace VeltraFPSRuntime::Mobile {

MTouchManager* MTouch::TouchManagerInstance() {
    // Kept between calls to spare the lookup; once the manager is destroyed the reference tests
    // false and the next query asks for the instance again.
    static engine::Ref<MTouchManager> manager;
    if (!manager) {
        manager = MTouchManager::Instance();
    }
    return manager.Get();
}

float MTouch::GetVertical() {
    const MTouchManager* manager = TouchManagerInstance();
    return manager != nullptr ? manager->GetVertical() : 0.0f;
}

float MTouch::GetHorizontal() {
    const MTouchManager* manager = TouchManagerInstance();
    return manager != nullptr ? manager->GetHorizontal() : 0.0f;
}

float MTouch::GetVerticalRaw() {
    const MTouchManager* manager = TouchManagerInstance();
    return manager != nullptr ? manager->GetVertialRaw() : 0.0f;
}

float MTouch::GetHorizontalRaw() {
    const MTouchManager* manager = TouchManagerInstance();
    return manager != nullptr ? manager->GetHorizontalRaw() : 0.0f;
}

engine::Vector2 MTouch::GetDirection() {
    const MTouchManager* manager = TouchManagerInstance();
    return manager != nullptr ? manager->GetDirection() : engine::Vector2{0.0f, 0.0f};
}

bool MTouch::GetSwipe(SwipeDirection direction) {
    const MTouchManager* manager = TouchManagerInstance();
    return manager != nullptr && manager->GetSwipe(direction);
}

} // namespace VeltraFPSRuntime::Mobile
