/*
 * Runs the playback of one layer. Update moves the current and next states on, lets at most one
 * transition fire, and then closes a fade that has run its time. Play and CrossFade are the two
 * ways into a new state, and Update goes through CrossFade as well. Both Update and CrossFade
 * report a cut-short fade, because this code tracks just states and times; the pose itself has to
 * be held by the caller.
 */
#include "engine/anim/detail/LayerStateMachine.h"

#include "engine/anim/AnimatorController.h"
#include "engine/anim/detail/Motion.h"

#include <algorithm>

#include <cmath>

namespace engine::detail {
namespace {

bool Holds(const ConditionData& condition, const AnimatorParameters& parameters) {
    switch (condition.mode) {
    case AnimatorConditionMode::If:
        return parameters.Flag(condition.parameter);
    case AnimatorConditionMode::IfNot:
        return !parameters.Flag(condition.parameter);
    case AnimatorConditionMode::Greater:
        return parameters.Number(condition.parameter) > condition.threshold;
    case AnimatorConditionMode::Less:
        return parameters.Number(condition.parameter) < condition.threshold;
    case AnimatorConditionMode::Equals:
        return parameters.Number(condition.parameter) == condition.threshold;
    case AnimatorConditionMode::NotEqual:
        return parameters.Number(condition.parameter) != condition.threshold;
    }
    return false;
}

} // namespace

bool PassesExitTime(float from, float to, float exitTime) {
    // Time that stands still or runs backwards passes no exit point, which also covers a frozen
    // state.
    if (to <= from) {
        return false;
    }
    // Not repeated on later passes: 1.5 fires in a step from 1.4 to 1.6, but 2.5 does not count.
    if (exitTime >= 1.0f) {
        return from <= exitTime && exitTime < to;
    }
    // The first pass's exit point at or after `from`.
    const float pass = std::max(0.0f, std::ceil(from - exitTime));
    // From 2.8 to 3.3 with exit time 0.25, the pass is ceil(2.55) = 3 and the point 3.25, so it
    // fires. A point exactly at `to` is left for the next step, which starts there, so no point
    // counts twice.
    const float point = exitTime + pass;
    return point < to;
}

void LayerStateMachine::Reset(const LayerData& layer) {
    current = {};
    next = {};
    inTransition = false;
    elapsed = 0.0f;
    duration = 0.0f;
    // A layer without states keeps state -1, which makes Update return at once.
    if (!layer.states.empty()) {
        current.state = layer.defaultState;
    }
}

float LayerStateMachine::TransitionWeight() const {
    if (!inTransition) {
        return 0.0f;
    }
    return duration > 0.0f ? std::clamp(elapsed / duration, 0.0f, 1.0f) : 1.0f;
}

void LayerStateMachine::Play(int state, float normalizedTime) {
    // Both times start equal, so the jump itself spans no playback for events or root motion.
    current = {state, normalizedTime, normalizedTime, false};
    next = {};
    inTransition = false;
    elapsed = 0.0f;
}

bool LayerStateMachine::CrossFade(int state, float seconds, float normalizedOffset) {
    // With no time to fade, or no state to fade from, this is a plain switch.
    if (seconds <= 0.0f || current.state < 0) {
        Play(state, normalizedOffset);
        return false;
    }
    bool interrupted = false;
    if (inTransition) {
        // Fade out of the pose as it is now: the heavier side stands for it in the state queries.
        if (TransitionWeight() > 0.5f) {
            current = next;
        }
        // Keeps Advance from moving the old side on, since from here it stands for a held pose and
        // not for a running state.
        current.frozen = true;
        interrupted = true;
    }
    next = {state, normalizedOffset, normalizedOffset, false};
    inTransition = true;
    elapsed = 0.0f;
    duration = seconds;
    return interrupted;
}

float LayerStateMachine::StateLength(const ControllerData& data, int layer, int state,
                                     const AnimatorParameters& parameters) const {
    const LayerData& layerData = data.layers[static_cast<std::size_t>(layer)];
    if (state < 0 || state >= static_cast<int>(layerData.states.size())) {
        return 1.0f;
    }
    return MotionLength(data, layerData.states[static_cast<std::size_t>(state)].motion, parameters, scratch);
}

void LayerStateMachine::Advance(StatePlayback& playback, const ControllerData& data, int layer,
                                const AnimatorParameters& parameters, float deltaTime, float speed) {
    // Set before the early return, so a frozen state reports an empty step instead of repeating
    // its last one.
    playback.previousTime = playback.time;
    if (playback.frozen || playback.state < 0) {
        return;
    }
    const StateData& state =
        data.layers[static_cast<std::size_t>(layer)].states[static_cast<std::size_t>(playback.state)];
    float rate = speed * state.speed;
    if (state.speedParameter >= 0) {
        rate *= parameters.Number(state.speedParameter);
    }
    // Dividing by the length turns seconds into passes: 0.1 s at rate 2 in a 4-second state adds
    // 0.05. MotionLength gives no zero, so the division holds.
    playback.time += deltaTime * rate / StateLength(data, layer, playback.state, parameters);
}

bool LayerStateMachine::Allows(const TransitionData& transition, const AnimatorParameters& parameters,
                               bool fromAnyState) const {
    // Without this, a condition that stays true would restart its own destination every frame.
    if (fromAnyState && !transition.canTransitionToSelf &&
        (transition.destination == current.state || (inTransition && transition.destination == next.state))) {
        return false;
    }
    // Exit times are measured on the current state, even for transitions from any state, so during
    // a fade it is the source's time that counts.
    if (transition.hasExitTime && !PassesExitTime(current.previousTime, current.time, transition.exitTime)) {
        return false;
    }
    // An empty condition list passes, so a transition with neither conditions nor exit time fires
    // on the first check.
    return std::all_of(
        transition.conditions.begin(), transition.conditions.end(),
        [&parameters](const ConditionData& condition) { return Holds(condition, parameters); });
}

const TransitionData* LayerStateMachine::FindTransition(const LayerData& layer,
                                                        const AnimatorParameters& parameters) const {
    // Transitions from any state are tried first and win over the state's own; within a list, the
    // earlier entry wins.
    for (const TransitionData& transition : layer.anyStateTransitions) {
        if (Allows(transition, parameters, true)) {
            return &transition;
        }
    }
    if (inTransition || current.state < 0) {
        return nullptr;
    }
    for (const TransitionData& transition :
         layer.states[static_cast<std::size_t>(current.state)].transitions) {
        if (Allows(transition, parameters, false)) {
            return &transition;
        }
    }
    return nullptr;
}

bool LayerStateMachine::Update(const ControllerData& data, int layer, AnimatorParameters& parameters,
                               float deltaTime, float speed) {
    const LayerData& layerData = data.layers[static_cast<std::size_t>(layer)];
    if (current.state < 0) {
        return false;
    }
    Advance(current, data, layer, parameters, deltaTime, speed);
    if (inTransition) {
        Advance(next, data, layer, parameters, deltaTime, speed);
        // The absolute value lets a fade complete while the animator plays backwards; at speed 0
        // it stands still.
        elapsed += deltaTime * std::abs(speed);
    }
    bool interrupted = false;
    if (const TransitionData* transition = FindTransition(layerData, parameters)) {
        // Just the transition that fires uses up its triggers. One that failed on another
        // condition leaves them set for a later frame.
        for (const ConditionData& condition : transition->conditions) {
            if (parameters.Type(condition.parameter) == AnimatorControllerParameterType::Trigger) {
                parameters.SetFlag(condition.parameter, false);
            }
        }
        // Worked out before CrossFade, which may replace the current state that a relative
        // duration is measured against.
        const float seconds =
            transition->fixedDuration
                ? transition->duration
                : transition->duration * StateLength(data, layer, current.state, parameters);
        interrupted = CrossFade(transition->destination, seconds, transition->offset);
    }
    // The next state takes over with its time intact, so it plays on without a jump.
    if (inTransition && elapsed >= duration) {
        current = next;
        current.frozen = false;
        next = {};
        inTransition = false;
        elapsed = 0.0f;
    }
    return interrupted;
}

} // namespace engine::detail
