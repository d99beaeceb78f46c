/*
 * Runs a wait as a small state machine that the engine advances through KeepWaiting. Pause and
 * Terminate only set flags and notify; the next step acts on them. The stop flag is checked before
 * the pause flag, so stopping wins.
 */
#include "framework/core/VeltraYieldInstruction.h"

namespace VeltraFPSRuntime {

bool VeltraYieldInstruction::KeepWaiting() {
    if (isStopped) {
        isPaused = false;
        isStopped = false;
        return false;
    }
    if (!isExecuting) {
        isExecuting = true;
        OnStarted();
        onStartedCallback.Raise(*this);
    }
    if (isPaused) {
        return true;
    }
    if (Update()) {
        return true;
    }
    OnDone();
    onDoneCallback.Raise(*this);
    isStopped = true;
    return false;
}

void VeltraYieldInstruction::Pause() {
    if (!isExecuting || isPaused) {
        return;
    }
    isPaused = true;
    OnPaused();
    onPausedCallback.Raise(*this);
}

void VeltraYieldInstruction::Resume() {
    isPaused = false;
    OnResumed();
}

bool VeltraYieldInstruction::StopExecution() {
    if (!isExecuting) {
        return false;
    }
    isPaused = false;
    isStopped = true;
    return true;
}

void VeltraYieldInstruction::Terminate() {
    if (StopExecution()) {
        OnTerminated();
        onTerminatedCallback.Raise(*this);
    }
}

void VeltraYieldInstruction::Reset() {
    // Must come before the lists are cleared, so that subscribers still hear of the termination.
    Terminate();
    onStartedCallback.Clear();
    onPausedCallback.Clear();
    onTerminatedCallback.Clear();
    onDoneCallback.Clear();
}

} // namespace VeltraFPSRuntime
