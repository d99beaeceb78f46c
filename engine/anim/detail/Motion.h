#pragma once

#include "engine/anim/detail/AnimatorParameters.h"
#include "engine/anim/detail/ControllerData.h"

#include <vector>

namespace engine::detail {

/// A clip of a playing state with its share of the state's pose.
struct ClipWeight {
    int clip = -1;
    float weight = 0.0f;
};

/// Appends the clips of `motion` with their blend weights times `scale`; `scratch` is working space.
void AppendMotionClips(const MotionData& motion, const AnimatorParameters& parameters, float scale,
                       std::vector<ClipWeight>& out, std::vector<float>& scratch);

/// Seconds one pass through the state takes at speed 1: the clip's length, or the blend of the children's;
/// states without motion (or of no length) count as one second.
float MotionLength(const ControllerData& data, const MotionData& motion, const AnimatorParameters& parameters,
                   std::vector<float>& scratch);

/// Whether the clip of most weight loops (false without motion).
bool MotionLoops(const ControllerData& data, const MotionData& motion, const AnimatorParameters& parameters,
                 std::vector<float>& scratch);

/// The clip at `index`, or null when it was released.
const AnimationClip* ClipAt(const ControllerData& data, int index);

} // namespace engine::detail
