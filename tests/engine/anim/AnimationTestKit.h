#pragma once

#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/SceneObject.h"
#include "tests/support/SceneFixture.h"

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace veltra::test {

/// A headless scene whose frames include the animation step.
class AnimationFixture : public SceneFixture {
protected:
    void SetUp() override;

    /// A clip made in code and kept by the asset cache for the test.
    engine::AnimationClip* MakeClip(const std::string& name, float length, bool loop);
    engine::AnimatorController* MakeController(const std::string& name);
    /// An object with an animator playing `controller`.
    engine::Animator* MakeAnimated(engine::AnimatorController* controller,
                                   const std::string& name = "Animated");
};

using Keys = std::initializer_list<std::pair<float, std::vector<float>>>;

engine::ClipTrack Track(const std::string& path, engine::TrackProperty property, Keys keys,
                        engine::KeyInterpolation interpolation = engine::KeyInterpolation::Linear);

/// A state playing `clip`, with its transitions.
engine::AnimatorControllerState State(const std::string& name, engine::AnimationClip* clip,
                                      std::vector<engine::AnimatorStateTransition> transitions = {});

engine::AnimatorStateTransition Transition(const std::string& destination,
                                           std::vector<engine::AnimatorCondition> conditions,
                                           float duration = 0.0f);

/// The 15-bone soldier skeleton (hips, spine, head, arms, legs) below `root`, standing on its origin facing
/// +z.
void BuildHumanoid(engine::SceneObject& root);

} // namespace veltra::test
