/*
 * Connects callers to the runtime that an animator builds from its controller. Calls that touch
 * parameters, states or layers go through Prepare first, which rebuilds that runtime when the
 * controller or its revision has changed; only then are hashes turned into indices and passed to
 * the parameter store or a layer's state machine. Bone bindings are tracked apart by two flags,
 * which are cleared when they go stale and acted on later. A list shared by all animators records
 * which ones are enabled.
 */
#include "engine/anim/Animator.h"

#include "engine/anim/detail/Motion.h"
#include "engine/core/Hooks.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/data/Reflection.h"

#include <algorithm>
#include <fmt/format.h>

#include <cmath>

// The animator's component side: lifetime, parameters, playback calls and state queries.
// AnimatorEvaluation.cpp runs its frame; AnimatorIK.cpp holds the humanoid bones and IK.

namespace engine {
namespace {

using Type = AnimatorControllerParameterType;

// The pointers do not own their animators, so OnDisable and the destructor must take them out. A
// local static is built on first use, which avoids depending on static initialisation order.
std::vector<Animator*>& RunningList() {
    static std::vector<Animator*> running;
    return running;
}

// The article is part of the text because it completes a warning such as "parameter 'Speed' is an
// int".
const char* ParameterTypeName(Type type) {
    switch (type) {
    case Type::Float:
        return "a float";
    case Type::Int:
        return "an int";
    case Type::Bool:
        return "a bool";
    case Type::Trigger:
        return "a trigger";
    }
    return "?";
}

} // namespace

bool AnimatorStateInfo::IsName(std::string_view name) const {
    const int hash = Animator::StringToHash(name);
    // A zero nameHash marks an info that describes no state, and such an info matches no name.
    return nameHash != 0 && (hash == nameHash || hash == fullPathHash);
}

bool AnimatorStateInfo::IsTag(std::string_view tag) const {
    return nameHash != 0 && Animator::StringToHash(tag) == tagHash;
}

Animator::Animator() = default;

// Removes the animator again even if OnDisable already did, since a pointer left behind would
// dangle in the shared list. Erasing an absent entry does nothing.
Animator::~Animator() {
    auto& running = RunningList();
    running.erase(std::remove(running.begin(), running.end(), this), running.end());
}

const std::vector<Animator*>& Animator::Running() {
    return RunningList();
}

void Animator::OnEnable() {
    auto& running = RunningList();
    // A second entry would make the animation system step this animator twice per frame. Enabling
    // again after a disable puts it at the end of the order.
    if (std::find(running.begin(), running.end(), this) == running.end()) {
        running.push_back(this);
    }
}

void Animator::OnDisable() {
    auto& running = RunningList();
    running.erase(std::remove(running.begin(), running.end(), this), running.end());
}

std::string Animator::Owner() const {
    return fmt::format("{} (Animator)", ObjectPath(GetSceneObject()));
}

// Keys are 0 for a missing controller, otherwise the parameter or state hash. They share one list,
// so the first warning under a key silences later ones with that key, even from another operation.
// Changing the controller does not clear the list. Callers format the text before the call, so a
// repeated mistake still pays for the formatting.
void Animator::WarnOnce(int key, const std::string& text) {
    if (std::find(warned.begin(), warned.end(), key) != warned.end()) {
        return;
    }
    warned.push_back(key);
    Log::Warning(text);
}

void Animator::SetController(AnimatorController* value) {
    controller = value;
    // Forgetting the prepared controller forces a full rebuild, even when the same controller is
    // set again.
    preparedFor.Reset();
    Prepare();
}

// Only marks both bindings as stale; parameters and state machines carry on unchanged.
void Animator::SetAvatar(Avatar* value) {
    avatar = value;
    humanBound = false;
    bonesBound = false;
}

// Returns false when there is no controller, and then leaves the runtime empty. After true,
// preparedFor is set, and machines and layerWeights hold one entry per layer of its data. Other
// methods rely on this when they check a layer against machines.size() and then index the data
// with it.
bool Animator::Prepare() {
    AnimatorController* current = controller.Get();
    if (current == nullptr) {
        preparedFor.Reset();
        machines.clear();
        layerWeights.clear();
        parameters.Reset({});
        bonesBound = false;
        return false;
    }
    // The usual path: nothing changed, so the cost is two comparisons. This is what lets each
    // public call start with Prepare.
    if (preparedFor == current && current->Revision() == preparedRevision) {
        return true;
    }
    preparedFor = current;
    preparedRevision = current->Revision();
    const detail::ControllerData& data = current->Data();
    // From here on the old runtime is replaced. A new revision of the same controller therefore
    // also resets parameter values, playing states and weights set through SetLayerWeight.
    parameters.Reset(data.parameters);
    machines.assign(data.layers.size(), {});
    layerWeights.clear();
    for (std::size_t layer = 0; layer < data.layers.size(); ++layer) {
        machines[layer].Reset(data.layers[layer]);
        layerWeights.push_back(data.layers[layer].weight);
    }
    // The mixer was bound against the old data, so it must be bound again before it is used.
    bonesBound = false;
    return true;
}

// Requires a successful Prepare, since it reads preparedFor without a check.
void Animator::BindBones() {
    // Must come before the IK list below, which is filled from humanBones.
    if (!humanBound) {
        BindHumanBones();
    }
    const detail::ControllerData& data = preparedFor->Data();
    std::vector<Transform*> turnedByIK;
    // The human bones are handed to the mixer only if at least one layer has an IK pass; otherwise
    // the list stays empty. Bones the skeleton lacks are skipped.
    const bool hasIK = std::any_of(data.layers.begin(), data.layers.end(),
                                   [](const detail::LayerData& layer) { return layer.ikPass; });
    if (hasIK) {
        for (const Ref<Transform>& bone : humanBones) {
            if (Transform* transform = bone.Get()) {
                turnedByIK.push_back(transform);
            }
        }
    }
    mixer.Bind(GetTransform(), data, turnedByIK, Owner());
    bonesBound = true;
}

// The human bones are looked up again even without a controller, whereas binding the mixer needs
// one.
void Animator::Rebind() {
    humanBound = false;
    BindHumanBones();
    if (Prepare()) {
        BindBones();
    }
}

// Parameters ----------------------------------------------------------------------------------------------

int Animator::ParameterIndex(int hash, std::string_view parameterName, std::initializer_list<Type> wanted,
                             const char* operation) {
    // Named only for a warning: parameters are set every frame, and the name costs an allocation.
    const auto shown = [&] {
        return parameterName.empty() ? fmt::format("with hash {}", hash) : fmt::format("'{}'", parameterName);
    };
    // Must run before the lookup, because a rebuild replaces the parameters that the index refers
    // to.
    if (!Prepare()) {
        WarnOnce(0, fmt::format("{}: {}: the animator has no controller", Owner(), operation));
        return -1;
    }
    const int index = parameters.Find(hash);
    if (index < 0) {
        WarnOnce(hash, fmt::format("{}: {}: parameter {} does not exist", Owner(), operation, shown()));
        return -1;
    }
    const Type type = parameters.Type(index);
    // Types must match exactly and nothing is converted: SetFloat on an int parameter warns and
    // changes nothing.
    if (std::find(wanted.begin(), wanted.end(), type) == wanted.end()) {
        WarnOnce(hash, fmt::format("{}: {}: parameter {} is {}", Owner(), operation, shown(),
                                   ParameterTypeName(type)));
        return -1;
    }
    return index;
}

// Passes no name, so a warning shows the hash. The index is looked up on each call and not kept,
// as Prepare may have rebuilt the parameters in between.
void Animator::SetFloat(int hash, float value) {
    if (const int index = ParameterIndex(hash, {}, {Type::Float}, "SetFloat"); index >= 0) {
        parameters.SetNumber(index, value);
    }
}

// The name is hashed for the lookup and passed along only so that a warning can show it.
void Animator::SetFloat(std::string_view parameterName, float value) {
    if (const int index =
            ParameterIndex(StringToHash(parameterName), parameterName, {Type::Float}, "SetFloat");
        index >= 0) {
        parameters.SetNumber(index, value);
    }
}

// A failed lookup returns 0, which looks the same as a stored 0; HasParameter tells whether the
// parameter exists.
float Animator::GetFloat(int hash) {
    const int index = ParameterIndex(hash, {}, {Type::Float}, "GetFloat");
    return index >= 0 ? parameters.Number(index) : 0.0f;
}

float Animator::GetFloat(std::string_view parameterName) {
    const int index = ParameterIndex(StringToHash(parameterName), parameterName, {Type::Float}, "GetFloat");
    return index >= 0 ? parameters.Number(index) : 0.0f;
}

void Animator::SetInteger(int hash, int value) {
    if (const int index = ParameterIndex(hash, {}, {Type::Int}, "SetInteger"); index >= 0) {
        parameters.SetInteger(index, value);
    }
}

void Animator::SetInteger(std::string_view parameterName, int value) {
    if (const int index =
            ParameterIndex(StringToHash(parameterName), parameterName, {Type::Int}, "SetInteger");
        index >= 0) {
        parameters.SetInteger(index, value);
    }
}

int Animator::GetInteger(int hash) {
    const int index = ParameterIndex(hash, {}, {Type::Int}, "GetInteger");
    return index >= 0 ? parameters.Integer(index) : 0;
}

int Animator::GetInteger(std::string_view parameterName) {
    const int index = ParameterIndex(StringToHash(parameterName), parameterName, {Type::Int}, "GetInteger");
    return index >= 0 ? parameters.Integer(index) : 0;
}

void Animator::SetBool(int hash, bool value) {
    // Accepts bools only. A trigger has to be set through SetTrigger, although GetBool reads both.
    if (const int index = ParameterIndex(hash, {}, {Type::Bool}, "SetBool"); index >= 0) {
        parameters.SetFlag(index, value);
    }
}

void Animator::SetBool(std::string_view parameterName, bool value) {
    if (const int index = ParameterIndex(StringToHash(parameterName), parameterName, {Type::Bool}, "SetBool");
        index >= 0) {
        parameters.SetFlag(index, value);
    }
}

bool Animator::GetBool(int hash) {
    // Bools and triggers are both stored as flags, so one read serves either type.
    const int index = ParameterIndex(hash, {}, {Type::Bool, Type::Trigger}, "GetBool");
    return index >= 0 && parameters.Flag(index);
}

bool Animator::GetBool(std::string_view parameterName) {
    const int index =
        ParameterIndex(StringToHash(parameterName), parameterName, {Type::Bool, Type::Trigger}, "GetBool");
    return index >= 0 && parameters.Flag(index);
}

void Animator::SetTrigger(int hash) {
    if (const int index = ParameterIndex(hash, {}, {Type::Trigger}, "SetTrigger"); index >= 0) {
        parameters.SetFlag(index, true);
    }
}

void Animator::SetTrigger(std::string_view parameterName) {
    if (const int index =
            ParameterIndex(StringToHash(parameterName), parameterName, {Type::Trigger}, "SetTrigger");
        index >= 0) {
        parameters.SetFlag(index, true);
    }
}

// Withdraws a trigger that no transition has used yet.
void Animator::ResetTrigger(int hash) {
    if (const int index = ParameterIndex(hash, {}, {Type::Trigger}, "ResetTrigger"); index >= 0) {
        parameters.SetFlag(index, false);
    }
}

void Animator::ResetTrigger(std::string_view parameterName) {
    if (const int index =
            ParameterIndex(StringToHash(parameterName), parameterName, {Type::Trigger}, "ResetTrigger");
        index >= 0) {
        parameters.SetFlag(index, false);
    }
}

// Stays silent when the parameter or the controller is missing, so it suits probing.
bool Animator::HasParameter(int hash) {
    return Prepare() && parameters.Find(hash) >= 0;
}

int Animator::GetParameterCount() {
    return Prepare() ? parameters.Count() : 0;
}

// Playback -------------------------------------------------------------------------------------------------

int Animator::StateIndex(int layer, int stateHash) const {
    // Needs a prepared controller and a valid layer; neither is checked here. Matches the short
    // name or the full path, and the first match wins, so a short name shared by several states
    // finds the earliest.
    const auto& states = preparedFor->Data().layers[static_cast<std::size_t>(layer)].states;
    for (std::size_t index = 0; index < states.size(); ++index) {
        if (states[index].nameHash == stateHash || states[index].fullPathHash == stateHash) {
            return static_cast<int>(index);
        }
    }
    return -1;
}

// Turns the caller's layer argument into one that surely has the state, or returns -1 after
// reporting. Callers can therefore use StateIndex on the result without testing it again.
int Animator::ResolveLayer(int stateHash, int layer, const char* operation) {
    if (!Prepare()) {
        WarnOnce(0, fmt::format("{}: {}: the animator has no controller", Owner(), operation));
        return -1;
    }
    const int count = static_cast<int>(machines.size());
    // Searches from the base layer up, so a state present in several layers resolves to the
    // lowest.
    if (layer == -1) {
        for (int index = 0; index < count; ++index) {
            if (StateIndex(index, stateHash) >= 0) {
                return index;
            }
        }
        WarnOnce(stateHash,
                 fmt::format("{}: {}: no layer has a state with hash {}", Owner(), operation, stateHash));
        return -1;
    }
    if (layer < 0 || layer >= count) {
        // Goes straight to the log and not through WarnOnce, so it is reported on each call.
        Log::Warning(fmt::format("{}: {}: there is no layer {}", Owner(), operation, layer));
        return -1;
    }
    if (StateIndex(layer, stateHash) < 0) {
        WarnOnce(stateHash, fmt::format("{}: {}: layer {} has no state with hash {}", Owner(), operation,
                                        layer, stateHash));
        return -1;
    }
    return layer;
}

void Animator::Play(int stateHash, int layer, float normalizedTime) {
    const int resolved = ResolveLayer(stateHash, layer, "Play");
    if (resolved < 0) {
        return;
    }
    const int state = StateIndex(resolved, stateHash);
    detail::LayerStateMachine& machine = machines[static_cast<std::size_t>(resolved)];
    // kKeepTime is negative infinity, so it is caught here; other infinities and NaN are treated
    // the same way.
    if (std::isinf(normalizedTime) || std::isnan(normalizedTime)) {
        // The time is kept only if the state is current and the layer is not fading. A state at
        // 2.25 continues from 2.25; in the middle of a fade it starts at 0.
        const bool playing = machine.Current().state == state && !machine.InTransition();
        normalizedTime = playing ? machine.Current().time : 0.0f;
    }
    machine.Play(state, normalizedTime);
}

void Animator::CrossFadeInFixedTime(int stateHash, float seconds, int layer, float offsetSeconds) {
    const int resolved = ResolveLayer(stateHash, layer, "CrossFadeInFixedTime");
    if (resolved < 0) {
        return;
    }
    const int state = StateIndex(resolved, stateHash);
    detail::LayerStateMachine& machine = machines[static_cast<std::size_t>(resolved)];
    // The length of the target state, used to turn the offset from seconds into passes: 0.5
    // seconds into a 2-second state is 0.25.
    const float length = machine.StateLength(preparedFor->Data(), resolved, state, parameters);
    // CrossFade must come first in the condition so that the fade is requested even while the
    // bones are unbound. The mixer is frozen for the layer only if the fade is accepted and there
    // is a binding to act on.
    if (machine.CrossFade(state, std::max(seconds, 0.0f), offsetSeconds / length) && bonesBound) {
        mixer.Freeze(resolved);
    }
}

void Animator::CrossFade(int stateHash, float normalizedDuration, int layer, float normalizedOffset) {
    const int resolved = ResolveLayer(stateHash, layer, "CrossFade");
    if (resolved < 0) {
        return;
    }
    const int state = StateIndex(resolved, stateHash);
    detail::LayerStateMachine& machine = machines[static_cast<std::size_t>(resolved)];
    // The fade is measured against the state being left, not the target: 0.25 of a 2-second state
    // is a fade of 0.5 seconds. The offset is already normalised and passes through unchanged.
    const float sourceLength =
        machine.StateLength(preparedFor->Data(), resolved, machine.Current().state, parameters);
    if (machine.CrossFade(state, std::max(normalizedDuration, 0.0f) * sourceLength, normalizedOffset) &&
        bonesBound) {
        mixer.Freeze(resolved);
    }
}

AnimatorStateInfo Animator::Describe(int layer, const detail::StatePlayback& playback) {
    AnimatorStateInfo info;
    // A negative state means there is nothing to describe. The default info has nameHash 0, so its
    // IsName and IsTag return false.
    if (playback.state < 0) {
        return info;
    }
    const detail::ControllerData& data = preparedFor->Data();
    const detail::StateData& state =
        data.layers[static_cast<std::size_t>(layer)].states[static_cast<std::size_t>(playback.state)];
    info.nameHash = state.nameHash;
    info.fullPathHash = state.fullPathHash;
    info.tagHash = state.tagHash;
    info.normalizedTime = playback.time;
    // Length and looping are worked out from the current parameter values, so they may differ
    // between two calls within the same state.
    info.length =
        machines[static_cast<std::size_t>(layer)].StateLength(data, layer, playback.state, parameters);
    // A negative speedParameter means the state has none and counts as 1. A state speed of 2 with
    // a parameter at 1.5 gives 3. The animator's own speed is not included.
    info.speed = state.speed * (state.speedParameter >= 0 ? parameters.Number(state.speedParameter) : 1.0f);
    info.loop = detail::MotionLoops(data, state.motion, parameters, blendWeights);
    return info;
}

// A missing controller or a layer out of range gives the default info without a warning.
AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) {
    if (!Prepare() || layer < 0 || layer >= static_cast<int>(machines.size())) {
        return {};
    }
    return Describe(layer, machines[static_cast<std::size_t>(layer)].Current());
}

AnimatorStateInfo Animator::GetNextAnimatorStateInfo(int layer) {
    // IsInTransition also prepares the runtime and checks the layer range, so the indexing below
    // needs no test of its own.
    if (!IsInTransition(layer)) {
        return {};
    }
    return Describe(layer, machines[static_cast<std::size_t>(layer)].Next());
}

bool Animator::IsInTransition(int layer) {
    return Prepare() && layer >= 0 && layer < static_cast<int>(machines.size()) &&
           machines[static_cast<std::size_t>(layer)].InTransition();
}

AnimatorTransitionInfo Animator::GetAnimatorTransitionInfo(int layer) {
    if (!IsInTransition(layer)) {
        return {};
    }
    const detail::LayerStateMachine& machine = machines[static_cast<std::size_t>(layer)];
    // The fade's weight is reported as its normalised time, followed by its duration in seconds.
    return {machine.TransitionWeight(), machine.TransitionDuration()};
}

bool Animator::HasState(int layer, int stateHash) {
    return Prepare() && layer >= 0 && layer < static_cast<int>(machines.size()) &&
           StateIndex(layer, stateHash) >= 0;
}

int Animator::GetLayerCount() {
    return Prepare() ? static_cast<int>(machines.size()) : 0;
}

int Animator::GetLayerIndex(std::string_view layerName) {
    if (!Prepare()) {
        return -1;
    }
    const auto& layers = preparedFor->Data().layers;
    // Compares the exact text, and the first layer with the name wins.
    for (std::size_t index = 0; index < layers.size(); ++index) {
        if (layers[index].name == layerName) {
            return static_cast<int>(index);
        }
    }
    return -1;
}

std::string Animator::GetLayerName(int layer) {
    if (!Prepare() || layer < 0 || layer >= static_cast<int>(machines.size())) {
        return {};
    }
    return preparedFor->Data().layers[static_cast<std::size_t>(layer)].name;
}

float Animator::GetLayerWeight(int layer) {
    if (!Prepare() || layer < 0 || layer >= static_cast<int>(layerWeights.size())) {
        return 0.0f;
    }
    // The base layer reports full weight whatever is stored for it.
    return layer == 0 ? 1.0f : layerWeights[static_cast<std::size_t>(layer)];
}

void Animator::SetLayerWeight(int layer, float weight) {
    // A missing controller ends up here too and gives the same message as a bad index.
    if (!Prepare() || layer < 0 || layer >= static_cast<int>(layerWeights.size())) {
        Log::Warning(fmt::format("{}: SetLayerWeight: there is no layer {}", Owner(), layer));
        return;
    }
    // Values outside the range are clamped, so 1.5 is stored as 1. The stored weight lasts until
    // Prepare rebuilds the runtime, which restores the controller's own.
    layerWeights[static_cast<std::size_t>(layer)] = std::clamp(weight, 0.0f, 1.0f);
}

// Only the settings are registered as fields, not the runtime state built from them. The casts
// select the overloads taking a name, since the address of an overloaded method is ambiguous
// without one.
void Animator::Register() {
    TypeBuilder<Animator>("Animator")
        .Base<Component>()
        .Field("controller", &Animator::controller)
        .Field("avatar", &Animator::avatar)
        .Field("applyRootMotion", &Animator::applyRootMotion)
        .Field("speed", &Animator::speed)
        .Operation("SetTrigger", static_cast<void (Animator::*)(std::string_view)>(&Animator::SetTrigger))
        .Operation("ResetTrigger", static_cast<void (Animator::*)(std::string_view)>(&Animator::ResetTrigger))
        .Operation("Rebind", &Animator::Rebind);
}

} // namespace engine
