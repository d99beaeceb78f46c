#pragma once

#include "engine/core/Routine.h"

namespace VeltraFPSRuntime {

/// A short bob computed without moving anything: PlayBobCycle raises `offset` to `bobAmount` over
/// `bobDuration`, lowers it back over the same time, and ends at 0. Whoever applies the offset reads it
/// with GetOffset.
class LerpControlledBob {
public:
    static void Register();

    /// The cycle, to be started on a component; this object must outlive it.
    engine::Routine PlayBobCycle();

    /// The bob of this frame (metres).
    float GetOffset() const { return offset; }

    float GetBobDuration() const { return bobDuration; }

    /// Seconds of each half of the cycle.
    void SetBobDuration(float value) { bobDuration = value; }

    float GetBobAmount() const { return bobAmount; }

    void SetBobAmount(float value) { bobAmount = value; }

private:
    float bobDuration = 0.1f;
    float bobAmount = 0.05f;
    float offset = 0.0f;
};

} // namespace VeltraFPSRuntime
