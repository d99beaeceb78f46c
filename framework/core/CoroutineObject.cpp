#include "framework/core/CoroutineObject.h"

namespace VeltraFPSRuntime {

bool CoroutineObjectBase::Stop() {
    if (!coroutine) {
        return false;
    }
    if (engine::Component* target = owner.Get()) {
        target->StopRoutine(coroutine);
    }
    coroutine = {};
    return true;
}

bool CoroutineObjectBase::StartWrapper(engine::Routine wrapper) {
    engine::Component* target = owner.Get();
    if (target == nullptr) {
        return false;
    }
    coroutine = target->StartRoutine(std::move(wrapper));
    return static_cast<bool>(coroutine);
}

} // namespace VeltraFPSRuntime
