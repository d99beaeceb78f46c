#include "framework/core/CoroutineObject.h"

namespace VeltraFPSRuntime {

bool CoroutineObjectBase::Stop() {
    if (startingNumber != 0) {
        // Called from inside the first step: the start stops its routine once the step returns.
        startingNumber = 0;
        return true;
    }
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
    const std::uint64_t start = startCount;
    startingNumber = start;
    const engine::RoutineHandle handle = target->StartRoutine(std::move(wrapper));
    const bool stillCurrent = startingNumber == start;
    if (stillCurrent) {
        startingNumber = 0;
    }
    if (!handle) {
        return false;
    }
    if (!stillCurrent) {
        // Stopped, or replaced by a forced start, from inside its first step.
        target->StopRoutine(handle);
    } else if (finishedNumber != start) {
        coroutine = handle;
    }
    return true;
}

} // namespace VeltraFPSRuntime
