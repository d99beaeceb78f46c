/*
 * Turns one or two parameter values into a weight per child. ComputeWeights sizes and zeroes the
 * output, handles the empty tree, then hands over to the 1D or 2D helper. Both helpers rely on
 * that: they need at least one child and one slot per child, and the 1D helper writes only the
 * slots that get weight.
 */
#include "engine/anim/BlendTree.h"

#include "engine/data/Reflection.h"

#include <algorithm>

namespace engine {
namespace {

// Children may be in any order, since the whole list is scanned. With thresholds 0, 1 and 3 and x
// = 1.5, the neighbours are 1 and 3, `along` is 0.25 and the weights are 0, 0.75 and 0.25.
void Weights1D(const std::vector<BlendTreeChild>& children, float x, std::vector<float>& weights) {
    // The nearest threshold at or below x and the nearest above it; on equal thresholds the first child wins.
    int lower = -1;
    int upper = -1;
    for (int index = 0; index < static_cast<int>(children.size()); ++index) {
        const float threshold = children[static_cast<std::size_t>(index)].threshold;
        if (threshold <= x &&
            (lower < 0 || threshold > children[static_cast<std::size_t>(lower)].threshold)) {
            lower = index;
        }
        if (threshold > x && (upper < 0 || threshold < children[static_cast<std::size_t>(upper)].threshold)) {
            upper = index;
        }
    }
    // Below the lowest threshold that child plays alone; nothing is extrapolated. The highest does
    // the same at the other end.
    if (lower < 0) {
        weights[static_cast<std::size_t>(upper)] = 1.0f;
        return;
    }
    if (upper < 0) {
        weights[static_cast<std::size_t>(lower)] = 1.0f;
        return;
    }
    const float from = children[static_cast<std::size_t>(lower)].threshold;
    const float to = children[static_cast<std::size_t>(upper)].threshold;
    // `to` lies above x and `from` does not, so the divisor is positive even when thresholds
    // repeat.
    const float along = (x - from) / (to - from);
    weights[static_cast<std::size_t>(lower)] = 1.0f - along;
    weights[static_cast<std::size_t>(upper)] = along;
}

// Each child starts at 1 and is cut down by how far the point has moved towards each other child;
// the smallest value counts. For children at (0,0), (1,0) and (0,1) and the point (0.25, 0.5), the
// raw weights are 0.5, 0.25 and 0.5, which normalise to 0.4, 0.2 and 0.4.
void Weights2D(const std::vector<BlendTreeChild>& children, Vector2 point, std::vector<float>& weights) {
    float total = 0.0f;
    for (std::size_t index = 0; index < children.size(); ++index) {
        const Vector2 own = children[index].position;
        float weight = 1.0f;
        for (std::size_t other = 0; other < children.size(); ++other) {
            const Vector2 towards = children[other].position - own;
            const float squared = glm::dot(towards, towards);
            // Children at practically the same spot do not limit each other, which also avoids
            // dividing by zero.
            if (other == index || squared < 1e-12f) {
                continue;
            }
            weight = std::min(weight, 1.0f - glm::dot(point - own, towards) / squared);
        }
        // A point at or beyond another child gives zero or less, and negative weights must not
        // enter the total.
        weights[index] = std::max(weight, 0.0f);
        total += weights[index];
    }
    if (total > 1e-6f) {
        for (float& weight : weights) {
            weight /= total;
        }
        return;
    }
    // Only reachable with children at one position: the first of them takes it all.
    std::fill(weights.begin(), weights.end(), 0.0f);
    weights.front() = 1.0f;
}

} // namespace

void BlendTree::ComputeWeights(float x, float y, std::vector<float>& weights) const {
    weights.assign(children.size(), 0.0f);
    if (children.empty()) {
        return;
    }
    if (blendType == BlendTreeType::Simple1D) {
        Weights1D(children, x, weights);
    } else {
        Weights2D(children, {x, y}, weights);
    }
}

void BlendTree::Register() {
    EnumBuilder<BlendTreeType>("BlendTreeType")
        .Value("Simple1D", BlendTreeType::Simple1D)
        .Value("Freeform2D", BlendTreeType::Freeform2D);
    TypeBuilder<BlendTreeChild>("BlendTreeChild")
        .Field("clip", &BlendTreeChild::clip)
        .Field("threshold", &BlendTreeChild::threshold)
        .Field("position", &BlendTreeChild::position)
        .Field("timeScale", &BlendTreeChild::timeScale);
    TypeBuilder<BlendTree>("BlendTree")
        .Field("blendType", &BlendTree::blendType)
        .Field("parameter", &BlendTree::parameter)
        .Field("parameterY", &BlendTree::parameterY)
        .Field("children", &BlendTree::children);
}

} // namespace engine
