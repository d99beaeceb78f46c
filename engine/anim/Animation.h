#pragma once

#include "engine/core/Engine.h"

#include <memory>

namespace engine {

/// The animation step of the frame: every enabled animator on an active object evaluates (state machines,
/// layer blending, bones written), then the root-motion pass, then animation events, then the IK passes.
/// Each phase runs over all animators before the next starts, in the order the animators were enabled.
std::shared_ptr<EngineSystem> CreateAnimationSystem();

/// Whether `system` is one made by CreateAnimationSystem (so a second one is not added).
bool IsAnimationSystem(const EngineSystem& system);

/// Registers the animation types: clips, controllers, avatars, the animator.
void RegisterAnimationTypes();

} // namespace engine
