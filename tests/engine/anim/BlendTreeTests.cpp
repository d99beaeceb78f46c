/*
 * Checks how a blend tree turns one or two input values into a weight per child. The tests fill a
 * tree with children, call ComputeWeights and compare the result in child order, whatever the
 * order of the thresholds. They reuse one output vector across calls, so each call has to replace
 * its contents completely.
 */
#include "engine/anim/BlendTree.h"

#include <gtest/gtest.h>

#include <numeric>

namespace {

using engine::BlendTree;
using engine::BlendTreeType;

// Leaves blendType at its default, which the one-dimensional test relies on.
BlendTree Tree1D(std::initializer_list<float> thresholds) {
    BlendTree tree;
    for (const float threshold : thresholds) {
        engine::BlendTreeChild child;
        child.threshold = threshold;
        tree.children.push_back(child);
    }
    return tree;
}

TEST(BlendTree, OneDimensionalWeightsFollowTheNeighbouringThresholds) {
    // Declared out of order on purpose: the weights follow the thresholds, not the list.
    const BlendTree tree = Tree1D({0.0f, 4.0f, 1.5f});

    struct Case {
        const char* name;
        float value;
        std::vector<float> expected;
    };

    // Sorted, the thresholds are 0, 1.5 and 4, held by children 0, 2 and 1. A value of 3.5 lies
    // (3.5 - 1.5) / 2.5 = 0.8 of the way from child 2 to child 1. Outside the range the nearest
    // child takes everything.
    const Case cases[] = {
        {"below the lowest", -2.0f, {1, 0, 0}},
        {"on the lowest", 0.0f, {1, 0, 0}},
        {"between the first two", 0.75f, {0.5f, 0, 0.5f}},
        {"on a middle one", 1.5f, {0, 0, 1}},
        {"between the last two", 3.5f, {0, 0.8f, 0.2f}},
        {"above the highest", 9.0f, {0, 1, 0}},
    };
    std::vector<float> weights;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tree.ComputeWeights(c.value, 0.0f, weights);
        // Stops here on a wrong size, because the loop below indexes both vectors.
        ASSERT_EQ(weights.size(), c.expected.size());
        for (std::size_t index = 0; index < weights.size(); ++index) {
            EXPECT_NEAR(weights[index], c.expected[index], 1e-5f) << "child " << index;
        }
    }
}

TEST(BlendTree, TwoDimensionalWeightsAreWholeAtEachChildAndBlendBetween) {
    BlendTree tree;
    tree.blendType = BlendTreeType::Freeform2D;
    for (const engine::Vector2 position :
         {engine::Vector2{0, 0}, engine::Vector2{0, 1.5f}, engine::Vector2{0, 4}, engine::Vector2{-1.5f, 0},
          engine::Vector2{1.5f, 0}}) {
        engine::BlendTreeChild child;
        child.position = position;
        tree.children.push_back(child);
    }
    std::vector<float> weights;
    for (std::size_t index = 0; index < tree.children.size(); ++index) {
        SCOPED_TRACE(index);
        const engine::Vector2 at = tree.children[index].position;
        tree.ComputeWeights(at.x, at.y, weights);
        for (std::size_t other = 0; other < weights.size(); ++other) {
            EXPECT_NEAR(weights[other], other == index ? 1.0f : 0.0f, 1e-5f);
        }
    }
    // Along the forward line between idle and walk only those two take part, in proportion.
    tree.ComputeWeights(0.0f, 0.5f, weights);
    EXPECT_NEAR(weights[0], 2.0f / 3.0f, 1e-4f);
    EXPECT_NEAR(weights[1], 1.0f / 3.0f, 1e-4f);
    EXPECT_NEAR(weights[2] + weights[3] + weights[4], 0.0f, 1e-5f);
    // Anywhere, the weights are a proper mix.
    for (const engine::Vector2 point :
         {engine::Vector2{0.7f, 0.9f}, engine::Vector2{-3, 5}, engine::Vector2{0.2f, -2}}) {
        tree.ComputeWeights(point.x, point.y, weights);
        EXPECT_NEAR(std::accumulate(weights.begin(), weights.end(), 0.0f), 1.0f, 1e-5f);
        for (const float weight : weights) {
            EXPECT_GE(weight, 0.0f);
        }
    }
}

TEST(BlendTree, ATreeWithoutChildrenWeighsNothing) {
    BlendTree tree;
    // Starts with a stale weight to show that the vector is emptied, not just left alone.
    std::vector<float> weights{1.0f};
    tree.ComputeWeights(1.0f, 0.0f, weights);
    EXPECT_TRUE(weights.empty());
}

} // namespace
