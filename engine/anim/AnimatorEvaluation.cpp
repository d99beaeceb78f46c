/*
 * Runs the animator's frame. Evaluate advances each layer's state machine, gathers weighted clip
 * samples, feeds them to the mixer, and records the root motion and the events that were crossed.
 * It does not move the object or call event operations itself: RootMotionPass and RaiseEvents do
 * that later from the stored deltas and the pending list. The sample and weight lists are members
 * reused as scratch space, so their contents hold for one layer at a time.
 */
#include "engine/anim/Animator.h"
#include "engine/anim/detail/Motion.h"
#include "engine/core/Hooks.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/data/EventList.h"

#include <algorithm>

#include <cmath>

// The animator's frame: state machines, layer blending, root motion and events.

namespace engine {
namespace {

// Events beyond this many passes of a clip in one frame are dropped (a frame never spans that many).
constexpr int kMaxEventPasses = 64;

} // namespace

// Appends to `samples` without clearing it, so Evaluate can put the current and the next state
// side by side. Needs a successful Prepare, since it reads the controller through preparedFor.
void Animator::CollectSamples(int layer, float stateWeight, const detail::StatePlayback& playback) {
    if (playback.state < 0 || stateWeight <= 0.0f) {
        return;
    }
    const detail::ControllerData& data = preparedFor->Data();
    const detail::StateData& state =
        data.layers[static_cast<std::size_t>(layer)].states[static_cast<std::size_t>(playback.state)];
    clipWeights.clear();
    detail::AppendMotionClips(state.motion, parameters, stateWeight, clipWeights, blendWeights);
    for (const detail::ClipWeight& entry : clipWeights) {
        const AnimationClip* clip = detail::ClipAt(data, entry.clip);
        if (clip == nullptr) {
            continue;
        }
        const float length = clip->GetLength();
        // Normalised times become clip seconds: 0.9 to 1.1 on a 2-second clip gives 1.8 to 2.2,
        // past the end, which CollectEvents relies on to see loops.
        samples.push_back({entry.clip, entry.weight, playback.previousTime * length, playback.time * length});
    }
}

// Takes a half-open range of samples that belong to one state; an empty range, as for a frozen
// state, returns early.
void Animator::CollectEvents(std::size_t firstSample, std::size_t endSample) {
    // Only the heaviest clip of a state raises events, so a walk-to-run blend steps once per footfall.
    const auto first = samples.begin() + static_cast<std::ptrdiff_t>(firstSample);
    const auto last = samples.begin() + static_cast<std::ptrdiff_t>(endSample);
    const auto heaviest =
        std::max_element(first, last, [](const auto& a, const auto& b) { return a.weight < b.weight; });
    if (heaviest == last || heaviest->from == heaviest->to) {
        return;
    }
    const detail::ControllerData& data = preparedFor->Data();
    const AnimationClip* clip = detail::ClipAt(data, heaviest->clip);
    if (clip == nullptr || clip->Events().empty()) {
        return;
    }
    const float length = clip->GetLength();
    // Playing backwards makes `from` the larger time, so the span is sorted first.
    const float low = std::min(heaviest->from, heaviest->to);
    const float high = std::max(heaviest->from, heaviest->to);
    const Ref<AnimationClip>& source = data.clips[static_cast<std::size_t>(heaviest->clip)];
    const auto& events = clip->Events();
    for (std::size_t index = 0; index < events.size(); ++index) {
        const float at = events[index].time;
        if (!clip->IsLooping() || length <= 0.0f) {
            // The start counts and the end does not, so an event exactly on a frame boundary is
            // raised by one of two adjoining frames, not both.
            if (low <= at && at < high) {
                pendingEvents.push_back({source, static_cast<int>(index)});
            }
            continue;
        }
        // Finds the first repeat of the event at or after `low`. With length 1, span 0.9 to 1.2
        // and an event at 0.1, ceil(0.8) is 1, so it lands at 1.1 and is raised.
        float crossing = at + std::ceil((low - at) / length) * length;
        for (int pass = 0; crossing < high && pass < kMaxEventPasses; ++pass, crossing += length) {
            if (crossing >= low) {
                pendingEvents.push_back({source, static_cast<int>(index)});
            }
        }
    }
}

void Animator::Evaluate(float deltaTime) {
    // Results are reset before Prepare can fail, so a frame that cannot run leaves no motion or
    // events from the one before.
    pendingEvents.clear();
    deltaPosition = Vectors::Zero;
    deltaRotation = IdentityRotation();
    velocity = Vectors::Zero;
    if (!Prepare()) {
        return;
    }
    if (!bonesBound) {
        BindBones();
    }
    const detail::ControllerData& data = preparedFor->Data();
    // The machines all advance before any layer is blended, so the loop below sees settled states.
    for (std::size_t layer = 0; layer < machines.size(); ++layer) {
        if (machines[layer].Update(data, static_cast<int>(layer), parameters, deltaTime, speed)) {
            mixer.Freeze(static_cast<int>(layer));
        }
    }

    mixer.BeginFrame();
    RootMotionDelta root;
    for (std::size_t layer = 0; layer < machines.size(); ++layer) {
        const detail::LayerStateMachine& machine = machines[layer];
        const int index = static_cast<int>(layer);
        // The base layer ignores its stored weight and counts fully.
        const float weight = layer == 0 ? 1.0f : layerWeights[layer];
        const float fade = machine.TransitionWeight();
        const float currentWeight = machine.InTransition() ? 1.0f - fade : 1.0f;
        samples.clear();
        if (!machine.Current().frozen) {
            CollectSamples(index, currentWeight, machine.Current());
        }
        const std::size_t nextSamples = samples.size();
        if (machine.InTransition()) {
            CollectSamples(index, fade, machine.Next());
        }
        // A frozen current state adds no samples; its share goes in as a separate weight, so the
        // cross-fade still adds up to 1.
        mixer.BlendLayer(data, index, weight, machine.Current().frozen ? currentWeight : 0.0f, samples);
        // Root motion comes from the base layer alone. With a fade of 0.25, clips that moved 0.4
        // and 0.8 give 0.75 * 0.4 + 0.25 * 0.8 = 0.5.
        if (layer == 0) {
            for (const detail::PoseSample& sample : samples) {
                const AnimationClip* clip = detail::ClipAt(data, sample.clip);
                if (clip != nullptr && clip->HasRootMotion()) {
                    const RootMotionDelta moved = clip->RootMotionBetween(sample.from, sample.to);
                    root.translation += sample.weight * moved.translation;
                    root.yaw += sample.weight * moved.yaw;
                }
            }
        }
        // A layer at zero weight still advances but raises no events. The two states are handled
        // apart, so each has its own heaviest clip.
        if (weight > 0.0f) {
            CollectEvents(0, nextSamples);
            CollectEvents(nextSamples, samples.size());
        }
    }
    mixer.Write();

    const Transform& transform = GetTransform();
    const Quaternion rotation = transform.GetRotation();
    deltaPosition = transform.TransformVector(root.translation);
    // Rewrites a turn about the object's own up axis as a world-space turn, so that deltaRotation
    // * rotation equals rotation * yaw, as GetRootRotation expects.
    deltaRotation = glm::normalize(rotation * AngleAxis(root.yaw, Vectors::Up) * glm::inverse(rotation));
    velocity = deltaTime > 0.0f ? deltaPosition / deltaTime : Vectors::Zero;
}

// Adds this frame's delta to the present position, so it gives the target only until the transform
// has been moved.
Vector3 Animator::GetRootPosition() const {
    return GetTransform().GetPosition() + deltaPosition;
}

Quaternion Animator::GetRootRotation() const {
    return glm::normalize(deltaRotation * GetTransform().GetRotation());
}

// Skips the write when nothing moved. The absolute value is needed because w = 1 and w = -1 both
// mean no rotation.
void Animator::ApplyBuiltinRootMotion() {
    if (glm::dot(deltaPosition, deltaPosition) == 0.0f && std::abs(deltaRotation.w) >= 1.0f) {
        return;
    }
    GetTransform().SetPositionAndRotation(GetRootPosition(), GetRootRotation());
}

// Active handlers take over from the built-in motion, whatever applyRootMotion says. They are
// gathered before any is called, so the component list is not being walked while handlers run.
void Animator::RootMotionPass() {
    std::vector<Component*> handlers = std::move(passReceivers);
    handlers.clear();
    for (const auto& component : GetSceneObject().Components()) {
        if (dynamic_cast<AnimatorMoveHandler*>(component.get()) != nullptr &&
            component->IsActiveAndEnabled()) {
            handlers.push_back(component.get());
        }
    }
    if (handlers.empty() && applyRootMotion) {
        ApplyBuiltinRootMotion();
    }
    for (Component* component : handlers) {
        Hooks::Guarded(*component, "root-motion pass",
                       [component] { dynamic_cast<AnimatorMoveHandler*>(component)->OnAnimatorMove(); });
    }
    // Gives the buffer back so its capacity is reused; the old pointers in it are cleared at the
    // next pass before use.
    passReceivers = std::move(handlers);
}

void Animator::RaiseEvents() {
    // The list is moved out first, so an operation that leads to new pending events does not
    // disturb this loop.
    const std::vector<PendingEvent> raised = std::move(pendingEvents);
    pendingEvents.clear();
    for (const PendingEvent& pending : raised) {
        const AnimationClip* clip = pending.clip.Get();
        // An operation called earlier in the loop may have changed things, so the clip and the
        // event index are checked again here.
        if (clip == nullptr || pending.event >= static_cast<int>(clip->Events().size())) {
            continue;
        }
        const AnimationEvent& event = clip->Events()[static_cast<std::size_t>(pending.event)];
        if (!event.operation.empty()) {
            CallOperation(GetSceneObject(), event.operation, event.argument);
        }
    }
}

} // namespace engine
