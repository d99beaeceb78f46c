#pragma once

#include "framework/core/CallbackList.h"

namespace VeltraFPSRuntime {

class VeltraYieldInstruction;

/// The callbacks of a wait object receive it.
using YieldCallbackList = CallbackList<VeltraYieldInstruction&>;

/// Control of a wait object that routines await.
class IVeltraYieldInstruction {
public:
    virtual ~IVeltraYieldInstruction() = default;

    virtual bool IsExecuting() const = 0;
    virtual bool IsPaused() const = 0;
    virtual void Pause() = 0;
    virtual void Resume() = 0;
    virtual void Terminate() = 0;

    /// Raised on the first step.
    virtual YieldCallbackList& OnStartedCallback() = 0;
    virtual YieldCallbackList& OnPausedCallback() = 0;
    /// Raised when a running wait is terminated.
    virtual YieldCallbackList& OnTerminatedCallback() = 0;
    /// Raised when the wait's condition has been met.
    virtual YieldCallbackList& OnDoneCallback() = 0;
};

} // namespace VeltraFPSRuntime
