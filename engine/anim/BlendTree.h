#pragma once

#include "engine/anim/AnimationClip.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

#include <string>
#include <vector>

namespace engine {

/// How a blend tree spreads weight over its children: along one parameter between neighbouring thresholds,
/// or over two parameters by gradient bands around each child's position (each child has full weight at its
/// own position and none at any other child's).
enum class BlendTreeType { Simple1D, Freeform2D };

struct BlendTreeChild {
    Ref<AnimationClip> clip;
    /// Where the child sits on the parameter of a 1D tree.
    float threshold = 0.0f;
    /// Where the child sits on (parameter, parameterY) of a 2D tree.
    Vector2 position{0.0f};
    /// Plays the child this much faster; it shortens the child's share of the blended length.
    float timeScale = 1.0f;
};

/// Clips mixed by float parameters. All children play at one normalised time, so feet stay in step.
struct BlendTree {
    BlendTreeType blendType = BlendTreeType::Simple1D;
    std::string parameter;
    /// The second parameter of a 2D tree.
    std::string parameterY;
    std::vector<BlendTreeChild> children;

    /// The children's weights at (x, y) (y unused by 1D trees) into `weights`: they sum to 1, or are all 0
    /// when there are no children.
    void ComputeWeights(float x, float y, std::vector<float>& weights) const;

    static void Register();
};

} // namespace engine
