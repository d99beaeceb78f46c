#pragma once

#include "engine/anim/detail/AnimatorParameters.h"
#include "engine/anim/detail/ControllerData.h"

#include <vector>

namespace engine::detail {

/// Where a state is in its playback. Normalised time runs on past 1 (2.5 = halfway through the third pass).
struct StatePlayback {
    int state = -1;
    float time = 0.0f;
    /// The time before this frame's step: the events and root motion of the frame lie in between.
    float previousTime = 0.0f;
    /// The source of a fade that was cut short: held as the pose it had then, no longer advancing.
    bool frozen = false;
};

/// The state machine of one layer: the current state, the state being faded to, and the fade.
/// Automatic transitions do not interrupt a fade, except transitions from any state; calls to play or
/// cross-fade always do.
class LayerStateMachine {
public:
    /// Enters the layer's default state at time 0.
    void Reset(const LayerData& layer);

    const StatePlayback& Current() const { return current; }

    const StatePlayback& Next() const { return next; }

    bool InTransition() const { return inTransition; }

    /// The next state's share of the pose, 0 to 1 (0 when not fading).
    float TransitionWeight() const;

    /// Seconds of the fade in progress.
    float TransitionDuration() const { return inTransition ? duration : 0.0f; }

    /// Switches to `state` at once at `normalizedTime`, ending any fade.
    void Play(int state, float normalizedTime);

    /// Fades to `state` over `seconds`, the state starting at `normalizedOffset`. Returns whether a fade in
    /// progress was cut short (the caller then holds the layer's pose as it was, to fade out of it).
    bool CrossFade(int state, float seconds, float normalizedOffset);

    /// Advances the states by `deltaTime` at animator speed `speed`, then fires the first transition whose
    /// conditions hold (consuming its triggers). Returns whether a fade was cut short, as CrossFade does.
    bool Update(const ControllerData& data, int layer, AnimatorParameters& parameters, float deltaTime,
                float speed);

    /// Seconds one pass through `state` takes now (blend trees depend on the parameters).
    float StateLength(const ControllerData& data, int layer, int state,
                      const AnimatorParameters& parameters) const;

private:
    void Advance(StatePlayback& playback, const ControllerData& data, int layer,
                 const AnimatorParameters& parameters, float deltaTime, float speed);
    const TransitionData* FindTransition(const LayerData& layer, const AnimatorParameters& parameters) const;
    bool Allows(const TransitionData& transition, const AnimatorParameters& parameters,
                bool fromAnyState) const;

    StatePlayback current;
    StatePlayback next;
    bool inTransition = false;
    float elapsed = 0.0f;
    float duration = 0.0f;
    mutable std::vector<float> scratch;
};

/// Whether a time running from `from` to `to` (this frame's step, [from, to)) passes the exit time: every
/// pass when below 1, only the first when 1 or more.
bool PassesExitTime(float from, float to, float exitTime);

} // namespace engine::detail
