/*
 * Turns a state's motion, a single clip or a blend tree, into what playback needs: weighted clips
 * to sample, the seconds of one pass, and whether it loops. For a tree, each query recomputes the
 * child weights from the current parameters into the caller's scratch buffer, overwriting what it
 * held. Weight i belongs to child i and to childClips[i].
 */
#include "engine/anim/detail/Motion.h"

#include <algorithm>

#include <cmath>

namespace engine::detail {
namespace {

// Lengths up to this count as none and become one second, so callers can divide by the result.
constexpr float kShortest = 1e-4f;

void TreeWeights(const MotionData& motion, const AnimatorParameters& parameters,
                 std::vector<float>& weights) {
    const float x = motion.parameterX >= 0 ? parameters.Number(motion.parameterX) : 0.0f;
    const float y = motion.parameterY >= 0 ? parameters.Number(motion.parameterY) : 0.0f;
    motion.tree.ComputeWeights(x, y, weights);
}

float ClipLength(const ControllerData& data, int index) {
    const AnimationClip* clip = ClipAt(data, index);
    return clip != nullptr ? clip->GetLength() : 0.0f;
}

} // namespace

const AnimationClip* ClipAt(const ControllerData& data, int index) {
    if (index < 0 || index >= static_cast<int>(data.clips.size())) {
        return nullptr;
    }
    return data.clips[static_cast<std::size_t>(index)].Get();
}

void AppendMotionClips(const MotionData& motion, const AnimatorParameters& parameters, float scale,
                       std::vector<ClipWeight>& out, std::vector<float>& scratch) {
    if (!motion.isTree) {
        if (motion.clip >= 0) {
            out.push_back({motion.clip, scale});
        }
        return;
    }
    TreeWeights(motion, parameters, scratch);
    for (std::size_t index = 0; index < scratch.size(); ++index) {
        // Children without weight are left out, so they cost no sampling later.
        if (scratch[index] > 0.0f) {
            out.push_back({motion.childClips[index], scratch[index] * scale});
        }
    }
}

float MotionLength(const ControllerData& data, const MotionData& motion, const AnimatorParameters& parameters,
                   std::vector<float>& scratch) {
    float length = 0.0f;
    if (!motion.isTree) {
        length = ClipLength(data, motion.clip);
    } else {
        TreeWeights(motion, parameters, scratch);
        for (std::size_t index = 0; index < scratch.size(); ++index) {
            // A child played backwards takes as long as one played forwards, and the floor keeps a
            // time scale of 0 from dividing by zero. Weights 0.25 and 0.75 on clips of 1 and 2
            // seconds, both at time scale 1, give 1.75 seconds.
            const float timeScale = std::max(std::abs(motion.tree.children[index].timeScale), 0.01f);
            length += scratch[index] * ClipLength(data, motion.childClips[index]) / timeScale;
        }
    }
    return length > kShortest ? length : 1.0f;
}

bool MotionLoops(const ControllerData& data, const MotionData& motion, const AnimatorParameters& parameters,
                 std::vector<float>& scratch) {
    int dominant = motion.clip;
    if (motion.isTree) {
        TreeWeights(motion, parameters, scratch);
        // On a tie the earlier child decides. An empty tree yields -1, for which ClipAt returns
        // null and the answer is false.
        const auto heaviest = std::max_element(scratch.begin(), scratch.end());
        dominant = heaviest != scratch.end()
                       ? motion.childClips[static_cast<std::size_t>(heaviest - scratch.begin())]
                       : -1;
    }
    const AnimationClip* clip = ClipAt(data, dominant);
    return clip != nullptr && clip->IsLooping();
}

} // namespace engine::detail
