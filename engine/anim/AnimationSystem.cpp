/*
 * Runs the running animators through four passes per Animate call, finishing each pass for all of
 * them before starting the next. It also creates and recognises the system object and registers
 * the animation types.
 */
#include "engine/anim/Animation.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/Avatar.h"
#include "engine/anim/BlendTree.h"
#include "engine/anim/HumanBodyBones.h"

#include <vector>

namespace engine {
namespace {

class AnimationSystem final : public EngineSystem {
public:
    const char* Kind() const override { return "animation"; }

    void Animate(float deltaTime) override {
        // Hooks may enable, disable or destroy animators: work on a snapshot and skip what stopped running.
        snapshot.clear();
        for (Animator* animator : Animator::Running()) {
            snapshot.emplace_back(animator);
        }
        // The checks are repeated for each step, so an animator disabled by a hook in one pass is
        // left out of the later ones. One enabled after the snapshot waits for the next call.
        const auto each = [this](auto&& step) {
            for (const Ref<Animator>& entry : snapshot) {
                Animator* animator = entry.Get();
                if (animator != nullptr && animator->IsActiveAndEnabled()) {
                    step(*animator);
                }
            }
        };
        // Evaluate comes first because it produces the pose, root motion and events the later
        // passes use. IK comes last because its goals are in world space and the root motion must
        // already have moved the object.
        each([deltaTime](Animator& animator) { animator.Evaluate(deltaTime); });
        each([](Animator& animator) { animator.RootMotionPass(); });
        each([](Animator& animator) { animator.RaiseEvents(); });
        each([](Animator& animator) { animator.IKPass(); });
    }

private:
    // A member, so its storage is reused from call to call.
    std::vector<Ref<Animator>> snapshot;
};

} // namespace

std::shared_ptr<EngineSystem> CreateAnimationSystem() {
    return std::make_shared<AnimationSystem>();
}

bool IsAnimationSystem(const EngineSystem& system) {
    return dynamic_cast<const AnimationSystem*>(&system) != nullptr;
}

// Animator comes last: its registered fields refer to a controller and an avatar, both registered
// above it.
void RegisterAnimationTypes() {
    RegisterHumanBodyBones();
    Avatar::Register();
    AnimationClip::Register();
    BlendTree::Register();
    AnimatorController::Register();
    Animator::Register();
}

} // namespace engine
