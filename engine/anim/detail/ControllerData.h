/*
 * Describes a controller as plain data: parameters, layers with their states and transitions, and
 * a shared clip list. Records point at each other by index, with -1 for none: conditions name a
 * parameter, transitions a state of their own layer, motions a clip.
 */
#pragma once

#include "engine/anim/AnimationClip.h"
#include "engine/anim/BlendTree.h"
#include "engine/core/Ref.h"

#include <string>
#include <vector>

namespace engine {

enum class AnimatorControllerParameterType;
enum class AnimatorConditionMode;
enum class AnimatorLayerBlending;

namespace detail {

struct ParameterData {
    int hash = 0;
    std::string name;
    AnimatorControllerParameterType type{};
    float defaultFloat = 0.0f;
    int defaultInt = 0;
    bool defaultBool = false;
};

struct ConditionData {
    AnimatorConditionMode mode{};
    int parameter = -1;
    float threshold = 0.0f;
};

struct TransitionData {
    int destination = -1;
    std::vector<ConditionData> conditions;
    bool hasExitTime = false;
    float exitTime = 1.0f;
    float duration = 0.0f;
    // When false, duration is a fraction of the current state's length: 0.25 of a 2-second state
    // fades for 0.5 seconds.
    bool fixedDuration = true;
    float offset = 0.0f;
    bool canTransitionToSelf = false;
};

/// A state's motion: one clip, or blend-tree children (clip indices into ControllerData::clips).
struct MotionData {
    int clip = -1;
    bool isTree = false;
    BlendTree tree;
    // Parallel to the tree's children: entry i is the clip of child i, so both lists need the same
    // order and size.
    std::vector<int> childClips;
    int parameterX = -1;
    int parameterY = -1;
};

struct StateData {
    std::string name;
    int nameHash = 0;
    int fullPathHash = 0;
    int tagHash = 0;
    MotionData motion;
    float speed = 1.0f;
    int speedParameter = -1;
    std::vector<TransitionData> transitions;
};

struct LayerData {
    std::string name;
    float weight = 1.0f;
    AnimatorLayerBlending blending{};
    bool ikPass = false;
    // Bone paths, each covering that bone and all below it. An empty list covers every bone, and
    // layer 0 ignores the mask.
    std::vector<std::string> mask;
    int defaultState = 0;
    std::vector<StateData> states;
    std::vector<TransitionData> anyStateTransitions;
};

struct ControllerData {
    std::vector<ParameterData> parameters;
    std::vector<LayerData> layers;
    /// Every clip the states use, once each.
    std::vector<Ref<AnimationClip>> clips;
};

} // namespace detail
} // namespace engine
