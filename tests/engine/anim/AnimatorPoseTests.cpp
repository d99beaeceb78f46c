/*
 * Checks what an animator writes to bone and body transforms: blend trees, layers, the return to
 * rest, root motion and pausing. Each test builds its controller first, then calls Start, which
 * creates the animated object and its small skeleton, and then steps frames and reads the
 * transforms back. The bone pointers are set by Start, so they are null before it. Root-motion
 * tests add a walking clip on top and follow its travel from the hips to the body or to a move
 * handler. Frames last 1/60 s, and the expected distances count them.
 */
#include "engine/anim/Animator.h"
#include "engine/core/Transform.h"
#include "tests/engine/anim/AnimationTestKit.h"

#include <gtest/gtest.h>

namespace {

using engine::AnimatorConditionMode;
using engine::AnimatorControllerParameterType;
using engine::TrackProperty;
using engine::Vector3;
using veltra::test::State;
using veltra::test::Track;
using veltra::test::Transition;

/// An animated object with the chain Hips/Spine and Hips/Leg below it.
class AnimatorPose : public veltra::test::AnimationFixture {
protected:
    // The bones are added after the controller is set but before any frame. The local positions
    // given here are the rest pose that later checks expect bones to return to.
    engine::Animator* Start(engine::AnimatorController* controller) {
        engine::Animator* animator = MakeAnimated(controller);
        hips = &Child(animator->GetTransform(), "Hips", {0, 1, 0});
        spine = &Child(*hips, "Spine", {0, 0.3f, 0});
        leg = &Child(*hips, "Leg", {0.1f, -0.1f, 0});
        return animator;
    }

    // Parented first, so the position is taken as local to the parent.
    static engine::Transform& Child(engine::Transform& parent, const std::string& name, Vector3 position) {
        engine::SceneObject* object = engine::SceneObject::Create(name);
        object->GetTransform().SetParent(&parent, false);
        object->GetTransform().SetLocalPosition(position);
        return object->GetTransform();
    }

    // Makes a looping clip with a single key, so the pose is constant and a test does not depend
    // on playback time. The length still matters, as blended states average it.
    engine::AnimationClip* Hold(const std::string& name, const std::string& path, TrackProperty property,
                                std::vector<float> value, float length = 1.0f) {
        engine::AnimationClip* clip = MakeClip(name, length, true);
        engine::ClipTrack track;
        track.path = path;
        track.property = property;
        track.keys.push_back({0.0f, std::move(value)});
        clip->AddTrack(std::move(track));
        return clip;
    }

    // Set by Start and owned by the scene, not by the fixture.
    engine::Transform* hips = nullptr;
    engine::Transform* spine = nullptr;
    engine::Transform* leg = nullptr;
};

TEST_F(AnimatorPose, OneDimensionalBlendTreeMixesItsChildrenByTheParameter) {
    engine::AnimatorController* controller = MakeController("Tree1D");
    controller->AddParameter("Speed", AnimatorControllerParameterType::Float);
    engine::AnimatorControllerState moving;
    moving.name = "Move";
    moving.blendTree.parameter = "Speed";
    // The two clips differ in both value and length, so one parameter can be checked through the
    // mixed pose and the mixed duration.
    moving.blendTree.children = {
        {Hold("Slow", "Hips", TrackProperty::Position, {0, 1, 0}, 1.0f), 0.0f, {}, 1.0f},
        {Hold("Fast", "Hips", TrackProperty::Position, {10, 1, 0}, 2.0f), 1.0f, {}, 1.0f}};
    engine::AnimatorControllerLayer layer;
    layer.states = {moving};
    controller->AddLayer(layer);
    engine::Animator* animator = Start(controller);

    struct Case {
        const char* name;
        float speed;
        float x;
        float length;
    };

    // At 0.25 the weights are 0.75 and 0.25: x is 0.25 * 10 = 2.5 and the length 0.75 * 1 + 0.25 *
    // 2 = 1.25. A speed of 3 lies past the last threshold and gives the fast clip alone.
    const Case cases[] = {{"slow only", 0.0f, 0.0f, 1.0f},
                          {"a quarter of the way", 0.25f, 2.5f, 1.25f},
                          {"half way", 0.5f, 5.0f, 1.5f},
                          {"beyond the last threshold", 3.0f, 10.0f, 2.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        animator->SetFloat("Speed", c.speed);
        Step();
        EXPECT_NEAR(hips->GetLocalPosition().x, c.x, 1e-4f);
        // The blended state lasts the weighted mean of its children's lengths.
        EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo(0).length, c.length, 1e-5f);
    }
}

TEST_F(AnimatorPose, LayersOverrideWithinTheirMaskAndAddOnTop) {
    engine::AnimatorController* controller = MakeController("Layers");
    engine::AnimationClip* pose = MakeClip("BasePose", 1.0f, true);
    pose->AddTrack(Track("Hips", TrackProperty::Position, {{0, {0, 0.9f, 0}}}));
    pose->AddTrack(Track("Hips/Spine", TrackProperty::EulerRotation, {{0, {0, 0, 0}}}));
    pose->AddTrack(Track("Hips/Leg", TrackProperty::EulerRotation, {{0, {0, 0, 0}}}));
    engine::AnimationClip* twist = MakeClip("Twist", 1.0f, true);
    twist->AddTrack(Track("Hips/Spine", TrackProperty::EulerRotation, {{0, {0, 90, 0}}}));
    // Turns the leg too, so a mask that failed to exclude it would show as a yaw on the leg.
    twist->AddTrack(Track("Hips/Leg", TrackProperty::EulerRotation, {{0, {0, 90, 0}}}));
    engine::AnimationClip* nod = MakeClip("Nod", 1.0f, false);
    // Starts at 5 degrees and not 0, which separates adding the change since the first frame from
    // adding the raw value. It does not loop, so it holds 25 at the end.
    nod->AddTrack(Track("Hips/Spine", TrackProperty::EulerRotation, {{0, {5, 0, 0}}, {1, {25, 0, 0}}}));

    engine::AnimatorControllerLayer base;
    base.states = {State("Pose", pose)};
    engine::AnimatorControllerLayer upper;
    upper.name = "Upper";
    upper.weight = 0.5f;
    upper.mask = {"Hips/Spine"};
    upper.states = {State("Twist", twist)};
    engine::AnimatorControllerLayer additive;
    additive.name = "Additive";
    additive.blending = engine::AnimatorLayerBlending::Additive;
    additive.states = {State("Nod", nod)};
    controller->AddLayer(base);
    controller->AddLayer(upper);
    controller->AddLayer(additive);
    engine::Animator* animator = Start(controller);
    // Muted at first, so the override layer can be measured on its own: half of its 90 degree turn
    // over a base of 0 is 45.
    animator->SetLayerWeight(2, 0.0f);
    Step();

    EXPECT_NEAR(engine::YawOf(spine->GetLocalRotation()), 45.0f, 1e-3f) << "half of the upper layer";
    EXPECT_NEAR(engine::YawOf(leg->GetLocalRotation()), 0.0f, 1e-4f) << "outside the upper layer's mask";
    EXPECT_NEAR(hips->GetLocalPosition().y, 0.9f, 1e-5f) << "a channel the upper layer does not animate";

    // The roles swap: with the override layer muted, the spine shows the base pose plus the
    // additive change. The 1.5 s below outlast the one-second nod.
    animator->SetLayerWeight(1, 0.0f);
    animator->SetLayerWeight(2, 1.0f);
    RunSeconds(1.5f);
    // The additive layer adds its clip's change since its first frame: 25 - 5 degrees of pitch.
    EXPECT_NEAR(engine::RotationToEuler(spine->GetLocalRotation()).x, 20.0f, 1e-2f);
    EXPECT_FLOAT_EQ(animator->GetLayerWeight(0), 1.0f);
}

TEST_F(AnimatorPose, BonesAStateDoesNotAnimateReturnToRest) {
    engine::AnimatorController* controller = MakeController("Rest");
    controller->AddParameter("Go", AnimatorControllerParameterType::Bool);
    engine::AnimatorControllerLayer layer;
    // The states animate different bones, so after the switch no track drives the spine. The
    // transition has the default duration of 0, so a single frame completes it with no blend in
    // between.
    layer.states = {State("Lean", Hold("Lean", "Hips/Spine", TrackProperty::Position, {0.5f, 0.3f, 0}),
                          {Transition("Other", {{AnimatorConditionMode::If, "Go", 0}})}),
                    State("Other", Hold("Other", "Hips/Leg", TrackProperty::Position, {0.3f, -0.1f, 0}))};
    controller->AddLayer(layer);
    engine::Animator* animator = Start(controller);
    Step();
    EXPECT_FLOAT_EQ(spine->GetLocalPosition().x, 0.5f);
    animator->SetBool("Go", true);
    Step();
    // Back to the x of 0 that Start gave the spine; without the reset it would stay at the 0.5
    // left by the previous state.
    EXPECT_FLOAT_EQ(spine->GetLocalPosition().x, 0.0f);
    EXPECT_FLOAT_EQ(leg->GetLocalPosition().x, 0.3f);
    // Never animated, never written: the hips keep whatever other code sets.
    hips->SetLocalPosition({7, 7, 7});
    Step();
    EXPECT_FLOAT_EQ(hips->GetLocalPosition().x, 7.0f);
}

/// Records what the root-motion pass hands over, and optionally applies it.
class MoveRecorder : public engine::Component, public engine::AnimatorMoveHandler {
public:
    // Reads the delta before the optional apply, so the recorded value is the one handed over for
    // this frame.
    void OnAnimatorMove() override {
        ++calls;
        auto* animator = GetComponent<engine::Animator>();
        seen = animator->GetDeltaPosition();
        if (apply) {
            animator->ApplyBuiltinRootMotion();
        }
    }

    int calls = 0;
    // Holds the last frame's delta, not a running sum.
    Vector3 seen{0.0f};
    // While false the handler swallows the motion, which shows that the animator leaves the body
    // to it.
    bool apply = false;
};

class AnimatorRootMotion : public AnimatorPose {
protected:
    // Leaves root motion switched off or on for the test to decide. The clip travels 1 m along +z
    // per loop, so the body should move at 1 m/s.
    engine::Animator* StartWalking() {
        engine::AnimationClip* walk = MakeClip("Walk", 1.0f, true);
        walk->AddTrack(Track("Hips", TrackProperty::Position, {{0, {0, 1, 0}}, {1, {0, 1, 1}}}));
        walk->SetRootMotionPath("Hips");
        engine::AnimatorController* controller = MakeController("Walking");
        engine::AnimatorControllerLayer layer;
        layer.states = {State("Walk", walk)};
        controller->AddLayer(layer);
        engine::Animator* animator = Start(controller);
        // Facing +x: the walk's forward is +x in the world.
        animator->GetTransform().SetRotation(engine::AngleAxis(90.0f, engine::Vectors::Up));
        return animator;
    }
};

TEST_F(AnimatorRootMotion, MovesTheBodyWhileTheHipsStayInPlace) {
    engine::Animator* animator = StartWalking();
    animator->ApplyRootMotion(true);
    Step();
    // One frame at 1 m/s. The delta is along world x although the clip moves along z, because the
    // body's rotation is already applied.
    EXPECT_NEAR(animator->GetDeltaPosition().x, 1.0f / 60.0f, 1e-5f);
    EXPECT_NEAR(animator->GetVelocity().x, 1.0f, 1e-3f);
    RunSeconds(1.5f);
    const Vector3 position = animator->GetTransform().GetPosition();
    // One frame plus 90 more makes 91 frames, and the travel carries on over the loop seam at 1 s.
    EXPECT_NEAR(position.x, 91.0f / 60.0f, 1e-3f);
    EXPECT_NEAR(position.z, 0.0f, 1e-4f);
    // The travel is taken out of the hips; left in, it would be added to the body's movement a
    // second time.
    EXPECT_NEAR(hips->GetLocalPosition().z, 0.0f, 1e-5f);

    // Stops the body from being moved, but the delta and velocity are still worked out each frame.
    animator->ApplyRootMotion(false);
    RunSeconds(0.5f);
    EXPECT_NEAR(animator->GetTransform().GetPosition().x, 91.0f / 60.0f, 1e-3f);
    EXPECT_NEAR(animator->GetVelocity().x, 1.0f, 1e-3f) << "the motion is still measured";
}

TEST_F(AnimatorRootMotion, AMoveHandlerTakesOverTheBody) {
    engine::Animator* animator = StartWalking();
    animator->ApplyRootMotion(true);
    auto* handler = animator->GetSceneObject().AddComponent<MoveRecorder>();
    RunSeconds(0.5f);
    // Half a second is 30 frames, with one call in each.
    EXPECT_EQ(handler->calls, 30);
    EXPECT_NEAR(handler->seen.x, 1.0f / 60.0f, 1e-5f);
    EXPECT_NEAR(animator->GetTransform().GetPosition().x, 0.0f, 1e-6f)
        << "the animator leaves the body alone";
    // The body is still at the origin, so the root position is that plus this frame's delta and
    // does not build up over the 30 frames.
    EXPECT_NEAR(animator->GetRootPosition().x, 1.0f / 60.0f, 1e-5f);

    handler->apply = true;
    RunSeconds(0.5f);
    // The handler now applies 30 deltas of 1/60 m, which makes 0.5 m; the earlier, unapplied
    // motion is not caught up.
    EXPECT_NEAR(animator->GetTransform().GetPosition().x, 0.5f, 1e-3f);

    // Apply is cleared as well, so the next 0.5 m can come from the animator alone.
    handler->apply = false;
    handler->SetEnabled(false);
    RunSeconds(0.5f);
    EXPECT_NEAR(animator->GetTransform().GetPosition().x, 1.0f, 1e-3f) << "a disabled handler hands it back";
}

TEST_F(AnimatorPose, ADisabledAnimatorStopsEvaluating) {
    engine::AnimatorController* controller = MakeController("Stop");
    engine::AnimationClip* slide = MakeClip("Slide", 1.0f, true);
    slide->AddTrack(Track("Hips", TrackProperty::Position, {{0, {0, 1, 0}}, {1, {1, 1, 0}}}));
    engine::AnimatorControllerLayer layer;
    layer.states = {State("Slide", slide)};
    controller->AddLayer(layer);
    engine::Animator* animator = Start(controller);
    RunSeconds(0.25f);
    // Both the state's time and the pose are kept, since a pause has to freeze the two together.
    const float time = animator->GetCurrentAnimatorStateInfo(0).normalizedTime;
    const float x = hips->GetLocalPosition().x;
    EXPECT_NEAR(x, 0.25f, 1e-4f);

    animator->SetEnabled(false);
    RunSeconds(0.25f);
    EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, time);
    EXPECT_FLOAT_EQ(hips->GetLocalPosition().x, x);
    // Enabled again before the object is deactivated, so the next check covers the inactive object
    // and not the disabled component.
    animator->SetEnabled(true);
    animator->GetSceneObject().SetActive(false);
    RunSeconds(0.25f);
    EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, time);

    animator->GetSceneObject().SetActive(true);
    RunSeconds(0.25f);
    // Two active stretches of 0.25 s give x = 0.5. Had the two pauses counted as well, the time
    // would have reached 1 s and the loop would have wrapped.
    EXPECT_NEAR(hips->GetLocalPosition().x, 0.5f, 1e-4f) << "resumes where it stopped";
}

} // namespace
