/*
 * Builds the clips, controllers, animated objects and skeletons that the animation tests run on.
 * The fixture makes sure an animation system is installed, then hands assets to the resource cache
 * and returns plain pointers to them. The free functions fill in track, state and transition
 * records, which the tests add to those assets. Skeletons are built from the root down, as each
 * bone needs its parent's transform.
 */
#include "tests/engine/anim/AnimationTestKit.h"

#include "engine/anim/Animation.h"
#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/data/Resources.h"

#include <algorithm>

#include <memory>

namespace veltra::test {

// The base set-up runs first, then the installed systems are searched, so an animation system that
// is already there is not joined by a second one.
void AnimationFixture::SetUp() {
    SceneFixture::SetUp();
    const auto& systems = engine::Engine::Systems();
    const bool installed = std::any_of(systems.begin(), systems.end(),
                                       [](const auto& system) { return engine::IsAnimationSystem(*system); });
    if (!installed) {
        engine::Engine::AddSystem(engine::CreateAnimationSystem());
    }
}

// Ownership moves to the resource cache under "test/" plus the name; the caller must not delete
// the result. Clips and controllers use the same prefix, so a clip and a controller of the same
// name would ask for the same key.
engine::AnimationClip* AnimationFixture::MakeClip(const std::string& name, float length, bool loop) {
    auto clip = std::make_unique<engine::AnimationClip>();
    clip->SetName(name);
    clip->SetLength(length);
    clip->SetLooping(loop);
    return static_cast<engine::AnimationClip*>(engine::Resources::Add("test/" + name, std::move(clip)));
}

engine::AnimatorController* AnimationFixture::MakeController(const std::string& name) {
    auto controller = std::make_unique<engine::AnimatorController>();
    controller->SetName(name);
    return static_cast<engine::AnimatorController*>(
        engine::Resources::Add("test/" + name, std::move(controller)));
}

// The new object has no child bones. Tests that animate bones add them after this call and before
// the first frame.
engine::Animator* AnimationFixture::MakeAnimated(engine::AnimatorController* controller,
                                                 const std::string& name) {
    engine::SceneObject* object = CreateObject(name);
    auto* animator = object->AddComponent<engine::Animator>();
    animator->SetController(controller);
    return animator;
}

// The number of values per key is not checked against the property, which lets tests build
// malformed tracks. The keys are copied into the track because an initializer list's storage is
// gone once the calling expression ends.
engine::ClipTrack Track(const std::string& path, engine::TrackProperty property, Keys keys,
                        engine::KeyInterpolation interpolation) {
    engine::ClipTrack track;
    track.path = path;
    track.property = property;
    track.interpolation = interpolation;
    for (const auto& [time, value] : keys) {
        track.keys.push_back({time, value});
    }
    return track;
}

engine::AnimatorControllerState State(const std::string& name, engine::AnimationClip* clip,
                                      std::vector<engine::AnimatorStateTransition> transitions) {
    engine::AnimatorControllerState state;
    state.name = name;
    state.clip = clip;
    state.transitions = std::move(transitions);
    return state;
}

engine::AnimatorStateTransition Transition(const std::string& destination,
                                           std::vector<engine::AnimatorCondition> conditions,
                                           float duration) {
    engine::AnimatorStateTransition transition;
    transition.destination = destination;
    transition.conditions = std::move(conditions);
    transition.duration = duration;
    return transition;
}

namespace {

// The offset is set after parenting, so it is measured from the parent and not from the scene
// origin.
engine::Transform& Bone(engine::Transform& parent, const std::string& name, engine::Vector3 offset) {
    engine::SceneObject* bone = engine::SceneObject::Create(name);
    bone->GetTransform().SetParent(&parent, false);
    bone->GetTransform().SetLocalPosition(offset);
    return bone->GetTransform();
}

} // namespace

// Heights add up along each chain: the feet end at 0.95 - 0.05 - 0.42 - 0.42 = 0.06 above the root
// and the head at 0.95 + 0.25 + 0.45 = 1.65. Clip paths depend on these names and this nesting,
// for example "Hips/Spine/Head".
void BuildHumanoid(engine::SceneObject& root) {
    engine::Transform& hips = Bone(root.GetTransform(), "Hips", {0.0f, 0.95f, 0.0f});
    engine::Transform& spine = Bone(hips, "Spine", {0.0f, 0.25f, 0.0f});
    Bone(spine, "Head", {0.0f, 0.45f, 0.0f});
    // Side is -1 for the left and 1 for the right. It scales the x offset of the upper arm and
    // upper leg alone; the lower bones hang straight down from them.
    for (const float side : {-1.0f, 1.0f}) {
        const std::string prefix = side < 0.0f ? "Left" : "Right";
        engine::Transform& upperArm = Bone(spine, prefix + "UpperArm", {0.2f * side, 0.35f, 0.0f});
        engine::Transform& lowerArm = Bone(upperArm, prefix + "LowerArm", {0.0f, -0.3f, 0.0f});
        Bone(lowerArm, prefix + "Hand", {0.0f, -0.27f, 0.0f});
        engine::Transform& upperLeg = Bone(hips, prefix + "UpperLeg", {0.1f * side, -0.05f, 0.0f});
        engine::Transform& lowerLeg = Bone(upperLeg, prefix + "LowerLeg", {0.0f, -0.42f, 0.0f});
        Bone(lowerLeg, prefix + "Foot", {0.0f, -0.42f, 0.0f});
    }
}

} // namespace veltra::test
