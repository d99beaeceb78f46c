#pragma once

#include "engine/core/Routine.h"
#include "framework/core/IVeltraYieldInstruction.h"

namespace VeltraFPSRuntime {

/// A wait object with a condition (`Update`), pausing and termination: `co_await waitForReach;`.
/// It must outlive the routine's wait on it.
class VeltraYieldInstruction : public engine::WaitObject, public IVeltraYieldInstruction {
public:
    /// The step the engine takes once when the wait begins and once per frame after; true = keep waiting.
    /// A stopped object ends the wait and becomes ready for another one.
    bool KeepWaiting() final;

    /// Only while executing and not yet paused.
    void Pause() override;
    void Resume() override;
    /// Ends a wait that has begun (its next step ends it); raises nothing on a wait that never ran.
    void Terminate() override;
    /// Terminates, then drops every subscriber of the four callback lists.
    void Reset();

    bool IsExecuting() const override { return isExecuting; }

    bool IsPaused() const override { return isPaused; }

    YieldCallbackList& OnStartedCallback() override { return onStartedCallback; }

    YieldCallbackList& OnPausedCallback() override { return onPausedCallback; }

    YieldCallbackList& OnTerminatedCallback() override { return onTerminatedCallback; }

    YieldCallbackList& OnDoneCallback() override { return onDoneCallback; }

protected:
    bool IsStopped() const { return isStopped; }

    virtual void OnStarted() {}

    virtual void OnPaused() {}

    virtual void OnResumed() {}

    virtual void OnTerminated() {}

    virtual void OnDone() {}

    /// The condition: true while the wait must go on.
    virtual bool Update() = 0;

private:
    /// True when it was executing (and is now stopped).
    bool StopExecution();

    bool isExecuting = false;
    bool isPaused = false;
    bool isStopped = false;
    YieldCallbackList onStartedCallback;
    YieldCallbackList onPausedCallback;
    YieldCallbackList onTerminatedCallback;
    YieldCallbackList onDoneCallback;
};

} // namespace VeltraFPSRuntime
