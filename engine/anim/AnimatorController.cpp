/*
 * Turns the authored parameters and layers into flat tables in which names have become hashes and
 * indices. Adding or loading content just marks the result stale; the next call to Data or
 * Revision rebuilds it through a short-lived Compiler. That object takes the parameters first and
 * then one layer at a time, because states and transitions refer to parameters by index. Mistakes
 * are logged, and the faulty item is dropped or given a fallback, so one bad entry does not stop
 * the rest from compiling. Register hands the authored types to the reflection system.
 */
#include "engine/anim/AnimatorController.h"

#include "engine/anim/AnimatorHash.h"
#include "engine/core/Log.h"
#include "engine/data/Reflection.h"

#include <algorithm>
#include <fmt/format.h>

namespace engine {
namespace {

using detail::AnimatorNameHash;

// Groups triggers with bools, so that If and IfNot conditions accept either one.
bool IsBoolLike(AnimatorControllerParameterType type) {
    return type == AnimatorControllerParameterType::Bool || type == AnimatorControllerParameterType::Trigger;
}

// Ints count as well as floats, so either can drive a state's speed or a blend tree.
bool IsNumber(AnimatorControllerParameterType type) {
    return type == AnimatorControllerParameterType::Float || type == AnimatorControllerParameterType::Int;
}

// Serves the log text in Transition; a mode added to the enum needs a case here, or it is logged
// as "?".
const char* ModeName(AnimatorConditionMode mode) {
    switch (mode) {
    case AnimatorConditionMode::If:
        return "If";
    case AnimatorConditionMode::IfNot:
        return "IfNot";
    case AnimatorConditionMode::Greater:
        return "Greater";
    case AnimatorConditionMode::Less:
        return "Less";
    case AnimatorConditionMode::Equals:
        return "Equals";
    case AnimatorConditionMode::NotEqual:
        return "NotEqual";
    }
    return "?";
}

/// Resolves names for one controller and reports what does not resolve.
class Compiler {
public:
    // Keeps a reference to the target and fills it in place, so the target must outlive this
    // object.
    Compiler(std::string shown, detail::ControllerData& target) : describe(std::move(shown)), data(target) {}

    // Has to run before any call to Layer, which looks parameters up in the table built here.
    // Skipped entries leave no gap: declaring "Speed", an unnamed one and "Jump" gives Speed index
    // 0 and Jump index 1, so compiled indices can differ from declared ones.
    void Parameters(const std::vector<AnimatorControllerParameter>& parameters) {
        for (const AnimatorControllerParameter& parameter : parameters) {
            const int hash = AnimatorNameHash(parameter.name);
            if (parameter.name.empty()) {
                Problem("a parameter has no name; it is left out");
                continue;
            }
            // Lookups go by hash and stop at the first match, so a second entry with the same hash
            // could never be reached.
            if (FindParameter(hash) >= 0) {
                Problem(fmt::format("parameter '{}' is declared twice (or shares its hash with another); the "
                                    "first one is used",
                                    parameter.name));
                continue;
            }
            // The braces fill the compiled parameter by position, so this order must follow the
            // order of its members.
            data.parameters.push_back({hash, parameter.name, parameter.type, parameter.defaultFloat,
                                       parameter.defaultInt, parameter.defaultBool});
        }
    }

    // Works in two passes: the first creates the states, the second resolves transitions, which
    // may point forward to a state declared later. Each call appends exactly one layer, even one
    // without states, so compiled layer indices match the declared ones.
    void Layer(const AnimatorControllerLayer& layer, int layerIndex) {
        detail::LayerData& out = data.layers.emplace_back();
        // The fallback name also enters the full path hashes below, so an unnamed layer at index 1
        // yields paths that start with "Layer 1.".
        out.name = layer.name.empty() ? fmt::format("Layer {}", layerIndex) : layer.name;
        // A weight of 1.5 is stored as 1 and one of -0.2 as 0.
        out.weight = std::clamp(layer.weight, 0.0f, 1.0f);
        out.blending = layer.blending;
        out.ikPass = layer.ikPass;
        out.mask = layer.mask;
        // From here on, messages name this layer; the value stays until the next Layer call
        // replaces it.
        place = fmt::format("layer '{}'", out.name);
        // Index of each declared state among the compiled ones (-1 for a repeated name).
        std::vector<int> compiledIndex;
        // For declared states Idle, Idle, Run the list becomes 0, -1, 1. It gets one entry per
        // declared state, also for skipped ones, because the transition pass indexes it by
        // declared position.
        for (const AnimatorControllerState& state : layer.states) {
            const int hash = AnimatorNameHash(state.name);
            const bool taken =
                std::any_of(out.states.begin(), out.states.end(),
                            [hash](const detail::StateData& other) { return other.nameHash == hash; });
            if (taken) {
                Problem(fmt::format("state '{}' is declared twice; the first one is used", state.name));
                compiledIndex.push_back(-1);
                continue;
            }
            compiledIndex.push_back(static_cast<int>(out.states.size()));
            // This reference stays valid through the iteration, since Motion appends to the shared
            // clip list and not to the states.
            detail::StateData& compiled = out.states.emplace_back();
            compiled.name = state.name;
            compiled.nameHash = hash;
            // Layer "Base" and state "Run" are hashed as "Base.Run", which tells apart states of
            // the same name on different layers.
            compiled.fullPathHash = AnimatorNameHash(out.name + "." + state.name);
            compiled.tagHash = AnimatorNameHash(state.tag);
            compiled.speed = state.speed;
            compiled.motion = Motion(state);
            // An empty name means no parameter and is not an error, so nothing is looked up or
            // logged.
            if (!state.speedParameter.empty()) {
                compiled.speedParameter =
                    NumberParameter(state.speedParameter, fmt::format("the speed of state '{}'", state.name));
            }
        }
        // Index 0 is stored even if the layer has no states, so check that the list is not empty
        // before using it.
        out.defaultState = 0;
        if (!layer.defaultState.empty()) {
            const int found = FindState(out, layer.defaultState);
            if (found < 0) {
                Problem(fmt::format("default state '{}' does not exist; the first state is used",
                                    layer.defaultState));
            } else {
                out.defaultState = found;
            }
        }
        // States are all known now, so transitions can name any of them.
        for (std::size_t declared = 0; declared < layer.states.size(); ++declared) {
            // A repeated state loses its transitions along with itself; they are not added to the
            // first state of that name.
            const int index = compiledIndex[declared];
            if (index < 0) {
                continue;
            }
            const AnimatorControllerState& state = layer.states[declared];
            for (const AnimatorStateTransition& transition : state.transitions) {
                // The layer is passed for name lookup while one of its states' transition lists
                // grows. That works because the list of states itself no longer changes size in
                // this pass.
                Transition(out, transition,
                           fmt::format("transition '{}' -> '{}'", state.name, transition.destination),
                           out.states[static_cast<std::size_t>(index)].transitions);
            }
        }
        // These go into a list of the layer rather than of a state, but pass the same checks.
        for (const AnimatorStateTransition& transition : layer.anyStateTransitions) {
            Transition(out, transition,
                       fmt::format("transition from any state -> '{}'", transition.destination),
                       out.anyStateTransitions);
        }
    }

private:
    // Builds "controller: layer: text", or "controller: text" while no layer has been started, as
    // for parameter errors.
    void Problem(const std::string& text) const {
        Log::Error(place.empty() ? fmt::format("{}: {}", describe, text)
                                 : fmt::format("{}: {}: {}", describe, place, text));
    }

    // Returns the position in the compiled table, or -1 if there is none. The linear scan is paid
    // while compiling; afterwards the stored index is used.
    int FindParameter(int hash) const {
        for (std::size_t index = 0; index < data.parameters.size(); ++index) {
            if (data.parameters[index].hash == hash) {
                return static_cast<int>(index);
            }
        }
        return -1;
    }

    // Searches one layer, so a transition cannot lead to a state of another. Returns -1 when
    // nothing matches.
    static int FindState(const detail::LayerData& layer, const std::string& name) {
        const int hash = AnimatorNameHash(name);
        for (std::size_t index = 0; index < layer.states.size(); ++index) {
            if (layer.states[index].nameHash == hash) {
                return static_cast<int>(index);
            }
        }
        return -1;
    }

    // Resolves a parameter that is read as a number. A missing name and a bool or trigger both
    // give -1 after logging, so callers store the result without checking it; `user` says in the
    // message who wanted the value.
    int NumberParameter(const std::string& name, const std::string& user) const {
        const int found = FindParameter(AnimatorNameHash(name));
        if (found < 0) {
            Problem(fmt::format("{} reads parameter '{}', which does not exist", user, name));
            return -1;
        }
        if (!IsNumber(data.parameters[static_cast<std::size_t>(found)].type)) {
            Problem(fmt::format("{} reads parameter '{}', which is not a float or int", user, name));
            return -1;
        }
        return found;
    }

    // Returns the clip's index in the list shared by all layers, appending it on first use. Two
    // states that play the same clip therefore store the same index.
    int Clip(const Ref<AnimationClip>& clip) {
        for (std::size_t index = 0; index < data.clips.size(); ++index) {
            if (data.clips[index] == clip) {
                return static_cast<int>(index);
            }
        }
        data.clips.push_back(clip);
        return static_cast<int>(data.clips.size()) - 1;
    }

    // Builds what a state plays. Children in the blend tree decide for the tree; otherwise the
    // clip is used, and a state with neither is accepted without a message.
    detail::MotionData Motion(const AnimatorControllerState& state) {
        detail::MotionData motion;
        if (state.blendTree.children.empty()) {
            if (state.clip) {
                motion.clip = Clip(state.clip);
            }
            return motion;
        }
        if (state.clip) {
            Problem(fmt::format("state '{}' has both a clip and a blend tree; the blend tree is played",
                                state.name));
        }
        motion.isTree = true;
        motion.tree.blendType = state.blendTree.blendType;
        for (const BlendTreeChild& child : state.blendTree.children) {
            if (!child.clip) {
                Problem(
                    fmt::format("a blend-tree child of state '{}' has no clip; it is left out", state.name));
                continue;
            }
            // The two lists run in parallel: entry i of childClips is the clip index of child i. A
            // child without a clip is skipped before either push, which keeps them aligned.
            motion.tree.children.push_back(child);
            motion.childClips.push_back(Clip(child.clip));
        }
        const std::string user = fmt::format("the blend tree of state '{}'", state.name);
        motion.parameterX = NumberParameter(state.blendTree.parameter, user);
        // The second axis is looked up for Freeform2D alone, so a leftover parameterY on another
        // blend type raises no error.
        if (state.blendTree.blendType == BlendTreeType::Freeform2D) {
            motion.parameterY = NumberParameter(state.blendTree.parameterY, user);
        }
        // Children without clips may have emptied the tree, so the flag is set again from what is
        // left; a true isTree then guarantees at least one child.
        motion.isTree = !motion.tree.children.empty();
        return motion;
    }

    // Compiles into a local and appends it at the very end, so each early return leaves `into`
    // untouched and no half-built transition is stored.
    void Transition(const detail::LayerData& layer, const AnimatorStateTransition& transition,
                    const std::string& name, std::vector<detail::TransitionData>& into) const {
        detail::TransitionData compiled;
        compiled.destination = FindState(layer, transition.destination);
        if (compiled.destination < 0) {
            Problem(fmt::format("{} leads to a state that does not exist; it is left out", name));
            return;
        }
        // One bad condition drops the whole transition. Leaving out just that condition would
        // loosen the test and let the transition fire when it was not meant to.
        for (const AnimatorCondition& condition : transition.conditions) {
            const int parameter = FindParameter(AnimatorNameHash(condition.parameter));
            if (parameter < 0) {
                Problem(fmt::format("{} tests parameter '{}', which does not exist; it is left out", name,
                                    condition.parameter));
                return;
            }
            const AnimatorControllerParameterType type =
                data.parameters[static_cast<std::size_t>(parameter)].type;
            const bool wantsBool =
                condition.mode == AnimatorConditionMode::If || condition.mode == AnimatorConditionMode::IfNot;
            // Both sides are bools and must agree. If on a Trigger gives true and true and passes;
            // Greater on a Bool gives false and true, and If on a Float gives true and false, so
            // both are rejected.
            if (wantsBool != IsBoolLike(type)) {
                Problem(fmt::format(
                    "{} tests parameter '{}' with {}, which does not suit its type; it is left out", name,
                    condition.parameter, ModeName(condition.mode)));
                return;
            }
            compiled.conditions.push_back({condition.mode, parameter, condition.threshold});
        }
        // An empty condition list counts as fulfilled, so without an exit time nothing would hold
        // the transition back.
        if (compiled.conditions.empty() && !transition.hasExitTime) {
            Problem(fmt::format(
                "{} has neither conditions nor an exit time and would fire every frame; it is left "
                "out",
                name));
            return;
        }
        compiled.hasExitTime = transition.hasExitTime;
        // Negative times are raised to 0, so a duration of -1 is stored as 0; the offset below is
        // copied as authored.
        compiled.exitTime = std::max(transition.exitTime, 0.0f);
        compiled.duration = std::max(transition.duration, 0.0f);
        compiled.fixedDuration = transition.fixedDuration;
        compiled.offset = transition.offset;
        compiled.canTransitionToSelf = transition.canTransitionToSelf;
        into.push_back(std::move(compiled));
    }

    // Names the controller at the start of each message.
    std::string describe;
    // Names the current layer in messages; empty until the first Layer call.
    std::string place;
    detail::ControllerData& data;
};

} // namespace

// Ends in Invalidate, as any method that changes the authored lists must, or Data would keep
// returning the old tables.
void AnimatorController::AddParameter(AnimatorControllerParameter parameter) {
    parameters.push_back(std::move(parameter));
    Invalidate();
}

// Leaves the default values at zero and false, and relies on the other overload to invalidate.
void AnimatorController::AddParameter(std::string parameterName, AnimatorControllerParameterType type) {
    AnimatorControllerParameter parameter;
    parameter.name = std::move(parameterName);
    parameter.type = type;
    AddParameter(std::move(parameter));
}

void AnimatorController::AddLayer(AnimatorControllerLayer layer) {
    layers.push_back(std::move(layer));
    Invalidate();
}

// Covers content that did not come in through AddParameter or AddLayer and so has not marked the
// tables stale.
void AnimatorController::OnLoaded() {
    Invalidate();
}

// Just marks the tables stale, so a run of edits costs one rebuild. The revision rises per call,
// by 3 after three additions, so compare it for being different rather than for being one higher.
void AnimatorController::Invalidate() {
    compiled = false;
    ++revision;
}

// The reference is to a member that the next rebuild overwrites, so pointers and indices taken
// from it must not be kept across a change of revision.
const detail::ControllerData& AnimatorController::Data() const {
    EnsureCompiled();
    return data;
}

// Compiling does not alter the number, but asking for it can trigger the rebuild and its log
// messages.
std::uint64_t AnimatorController::Revision() const {
    EnsureCompiled();
    return revision;
}

// Prefers the asset path, then the name, then a general label, so log messages have a subject even
// for a controller built in code.
std::string AnimatorController::Describe() const {
    if (!GetPath().empty()) {
        return "assets/" + GetPath();
    }
    return GetName().empty() ? std::string("animator controller")
                             : fmt::format("animator controller '{}'", GetName());
}

// Is const because the tables are a cache held in mutable members; the authored lists are not
// touched.
void AnimatorController::EnsureCompiled() const {
    if (compiled) {
        return;
    }
    // Set whatever problems turn up, so each mistake is logged once per change and not again on
    // every access.
    compiled = true;
    // Starting from empty tables matters because Compiler appends; old entries would otherwise
    // stay and shift the new indices.
    data = {};
    Compiler compiler(Describe(), data);
    compiler.Parameters(parameters);
    for (std::size_t index = 0; index < layers.size(); ++index) {
        compiler.Layer(layers[index], static_cast<int>(index));
    }
}

// The strings are the names reflection knows these values and fields by, so a new authored member
// needs a line here too.
void AnimatorController::Register() {
    EnumBuilder<AnimatorControllerParameterType>("AnimatorControllerParameterType")
        .Value("Float", AnimatorControllerParameterType::Float)
        .Value("Int", AnimatorControllerParameterType::Int)
        .Value("Bool", AnimatorControllerParameterType::Bool)
        .Value("Trigger", AnimatorControllerParameterType::Trigger);
    EnumBuilder<AnimatorConditionMode>("AnimatorConditionMode")
        .Value("If", AnimatorConditionMode::If)
        .Value("IfNot", AnimatorConditionMode::IfNot)
        .Value("Greater", AnimatorConditionMode::Greater)
        .Value("Less", AnimatorConditionMode::Less)
        .Value("Equals", AnimatorConditionMode::Equals)
        .Value("NotEqual", AnimatorConditionMode::NotEqual);
    EnumBuilder<AnimatorLayerBlending>("AnimatorLayerBlending")
        .Value("Override", AnimatorLayerBlending::Override)
        .Value("Additive", AnimatorLayerBlending::Additive);
    TypeBuilder<AnimatorControllerParameter>("AnimatorControllerParameter")
        .Field("name", &AnimatorControllerParameter::name)
        .Field("type", &AnimatorControllerParameter::type)
        .Field("defaultFloat", &AnimatorControllerParameter::defaultFloat)
        .Field("defaultInt", &AnimatorControllerParameter::defaultInt)
        .Field("defaultBool", &AnimatorControllerParameter::defaultBool);
    TypeBuilder<AnimatorCondition>("AnimatorCondition")
        .Field("mode", &AnimatorCondition::mode)
        .Field("parameter", &AnimatorCondition::parameter)
        .Field("threshold", &AnimatorCondition::threshold);
    TypeBuilder<AnimatorStateTransition>("AnimatorStateTransition")
        .Field("destination", &AnimatorStateTransition::destination)
        .Field("conditions", &AnimatorStateTransition::conditions)
        .Field("hasExitTime", &AnimatorStateTransition::hasExitTime)
        .Field("exitTime", &AnimatorStateTransition::exitTime)
        .Field("duration", &AnimatorStateTransition::duration)
        .Field("fixedDuration", &AnimatorStateTransition::fixedDuration)
        .Field("offset", &AnimatorStateTransition::offset)
        .Field("canTransitionToSelf", &AnimatorStateTransition::canTransitionToSelf);
    TypeBuilder<AnimatorControllerState>("AnimatorControllerState")
        .Field("name", &AnimatorControllerState::name)
        .Field("tag", &AnimatorControllerState::tag)
        .Field("clip", &AnimatorControllerState::clip)
        .Field("blendTree", &AnimatorControllerState::blendTree)
        .Field("speed", &AnimatorControllerState::speed)
        .Field("speedParameter", &AnimatorControllerState::speedParameter)
        .Field("transitions", &AnimatorControllerState::transitions);
    TypeBuilder<AnimatorControllerLayer>("AnimatorControllerLayer")
        .Field("name", &AnimatorControllerLayer::name)
        .Field("weight", &AnimatorControllerLayer::weight)
        .Field("blending", &AnimatorControllerLayer::blending)
        .Field("ikPass", &AnimatorControllerLayer::ikPass)
        .Field("mask", &AnimatorControllerLayer::mask)
        .Field("defaultState", &AnimatorControllerLayer::defaultState)
        .Field("states", &AnimatorControllerLayer::states)
        .Field("anyStateTransitions", &AnimatorControllerLayer::anyStateTransitions);
    // The compiled tables, their flag and the revision are not registered, since they are derived
    // from these two lists.
    TypeBuilder<AnimatorController>("AnimatorController")
        .Field("parameters", &AnimatorController::parameters)
        .Field("layers", &AnimatorController::layers);
}

} // namespace engine
