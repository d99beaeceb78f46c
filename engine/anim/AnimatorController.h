#pragma once

#include "engine/anim/AnimationClip.h"
#include "engine/anim/BlendTree.h"
#include "engine/anim/detail/ControllerData.h"
#include "engine/core/Ref.h"
#include "engine/data/Asset.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

enum class AnimatorControllerParameterType { Float, Int, Bool, Trigger };

/// A named input of the state machine. A trigger is a bool that the transition using it switches off.
struct AnimatorControllerParameter {
    std::string name;
    AnimatorControllerParameterType type = AnimatorControllerParameterType::Float;
    float defaultFloat = 0.0f;
    int defaultInt = 0;
    bool defaultBool = false;
};

/// If / IfNot test a bool or trigger; Greater / Less a float or int against the threshold;
/// Equals / NotEqual an int (or float) against it.
enum class AnimatorConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

struct AnimatorCondition {
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    std::string parameter;
    float threshold = 0.0f;
};

/// A way out of a state (or out of any state). It fires when all its conditions hold and, with an exit time,
/// on the frame the state's normalised time passes `exitTime` (every loop when below 1, once when 1 or more).
struct AnimatorStateTransition {
    /// Name of the state it leads to, on the same layer.
    std::string destination;
    std::vector<AnimatorCondition> conditions;
    bool hasExitTime = false;
    float exitTime = 1.0f;
    /// The cross-fade: seconds when `fixedDuration`, else a fraction of the source state's length.
    float duration = 0.25f;
    bool fixedDuration = true;
    /// Normalised time the destination starts at.
    float offset = 0.0f;
    /// For transitions from any state: whether it may restart the state it leads to.
    bool canTransitionToSelf = false;
};

/// A state: a clip or a blend tree (used when it has children) played at `speed`, optionally multiplied by
/// a float parameter, with the transitions that leave it.
struct AnimatorControllerState {
    std::string name;
    std::string tag;
    Ref<AnimationClip> clip;
    BlendTree blendTree;
    float speed = 1.0f;
    /// A float parameter multiplying `speed`; empty for none.
    std::string speedParameter;
    std::vector<AnimatorStateTransition> transitions;
};

/// Override replaces the layers below it by the layer's weight; Additive adds the motion of its clips
/// relative to their first frame.
enum class AnimatorLayerBlending { Override, Additive };

/// A state machine of its own whose pose is blended over the layers below. The first layer is the base:
/// it always has full weight and poses every animated bone.
struct AnimatorControllerLayer {
    std::string name;
    float weight = 1.0f;
    AnimatorLayerBlending blending = AnimatorLayerBlending::Override;
    /// Calls the IK pass hook for this layer and solves its IK goals.
    bool ikPass = false;
    /// Bone paths (each with everything below it) the layer may move; empty for all of them.
    std::vector<std::string> mask;
    /// The state entered at start; empty for the first one.
    std::string defaultState;
    std::vector<AnimatorControllerState> states;
    std::vector<AnimatorStateTransition> anyStateTransitions;
};

/// The animator's state machines: parameters and layers of states, as a data asset. Names are resolved
/// to indices on first use after the asset was loaded or changed; mistakes (unknown states or parameters,
/// transitions that could never stop firing) are logged then, with the file, and the part left out.
class AnimatorController : public DataAsset {
public:
    const std::vector<AnimatorControllerParameter>& Parameters() const { return parameters; }

    const std::vector<AnimatorControllerLayer>& Layers() const { return layers; }

    void AddParameter(AnimatorControllerParameter parameter);

    void AddParameter(std::string parameterName, AnimatorControllerParameterType type);

    void AddLayer(AnimatorControllerLayer layer);

    /// The resolved form the animator runs.
    const detail::ControllerData& Data() const;

    /// Bumped whenever the definition changes, so animators using the controller start over.
    std::uint64_t Revision() const;

    void OnLoaded() override;

    static void Register();

private:
    void Invalidate();
    void EnsureCompiled() const;
    std::string Describe() const;

    std::vector<AnimatorControllerParameter> parameters;
    std::vector<AnimatorControllerLayer> layers;

    // Derived from the fields above by EnsureCompiled.
    mutable bool compiled = false;
    mutable detail::ControllerData data;
    mutable std::uint64_t revision = 0;
};

} // namespace engine
