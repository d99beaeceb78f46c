/*
 * Tests inverse kinematics at two levels. The TwoBoneIK tests call the solver directly on a
 * three-joint leg and check reach, bone lengths, stretching and weight. The AnimatorIK tests go
 * through the animator: a step plays the idle pose, calls OnAnimatorIK on layers that have an IK
 * pass, and then applies the goals and look-at set there. The final test covers how bones are
 * found by name, with and without an avatar.
 */
#include "engine/anim/Animator.h"
#include "engine/anim/Avatar.h"
#include "engine/anim/HumanoidIK.h"
#include "engine/core/Transform.h"
#include "engine/data/Resources.h"
#include "tests/engine/anim/AnimationTestKit.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

using engine::AvatarIKGoal;
using engine::HumanBodyBones;
using engine::TrackProperty;
using engine::Vector3;
using veltra::test::State;
using veltra::test::Track;

constexpr float kCentimetre = 0.01f;

/// A straight leg: hip at (0, 1, 0), knee 0.42 m below, ankle 0.42 m below that.
class TwoBoneIK : public veltra::test::AnimationFixture {
protected:
    // The base fixture is set up first because CreateObject belongs to it. Each joint is parented
    // before its local offset is set, which puts the ankle at y = 0.16 and gives the leg a full
    // reach of 0.84 m.
    void SetUp() override {
        AnimationFixture::SetUp();
        upper = &CreateObject("UpperLeg")->GetTransform();
        upper->SetPosition({0, 1, 0});
        middle = &CreateObject("LowerLeg")->GetTransform();
        middle->SetParent(upper, false);
        middle->SetLocalPosition({0, -0.42f, 0});
        end = &CreateObject("Foot")->GetTransform();
        end->SetParent(middle, false);
        end->SetLocalPosition({0, -0.42f, 0});
    }

    // Straightens the leg again so that one solve does not start from the bend left by the last.
    // Undoing the two rotations is enough, since the solver keeps the hip in place and the bone
    // lengths unchanged.
    void Reset() {
        upper->SetLocalRotation(engine::IdentityRotation());
        middle->SetLocalRotation(engine::IdentityRotation());
    }

    engine::Transform* upper = nullptr;
    engine::Transform* middle = nullptr;
    engine::Transform* end = nullptr;
};

TEST_F(TwoBoneIK, PutsTheEndOnAReachableTargetAndKeepsTheBoneLengths) {
    // All lie within the 0.84 m reach of the hip at (0, 1, 0). The last is the tightest at 0.83 m,
    // almost straight, and the fourth lies above the hip.
    const Vector3 targets[] = {
        {0.2f, 0.4f, 0.3f}, {0, 0.5f, 0}, {0.3f, 0.7f, 0.2f}, {-0.4f, 1.2f, 0.1f}, {0, 0.17f, 0}};
    for (const Vector3& target : targets) {
        SCOPED_TRACE(testing::Message() << target.x << ", " << target.y << ", " << target.z);
        Reset();
        engine::SolveTwoBoneIK(*upper, *middle, *end, target, 1.0f, engine::Vectors::Forward);
        EXPECT_LT(glm::distance(end->GetPosition(), target), kCentimetre);
        EXPECT_NEAR(glm::distance(upper->GetPosition(), middle->GetPosition()), 0.42f, 1e-4f);
        EXPECT_NEAR(glm::distance(middle->GetPosition(), end->GetPosition()), 0.42f, 1e-4f);
        EXPECT_NEAR(glm::distance(upper->GetPosition(), Vector3(0, 1, 0)), 0.0f, 1e-6f);
    }
    // Starting straight, the knee bends the way the hint says.
    Reset();
    engine::SolveTwoBoneIK(*upper, *middle, *end, {0, 0.5f, 0}, 1.0f, engine::Vectors::Forward);
    // A straight leg has no bend plane of its own, so the hint has to supply one. With the foot
    // 0.5 m below the hip, the knee sits sqrt(0.42² - 0.25²), about 0.34 m, to the front.
    EXPECT_GT(middle->GetPosition().z, 0.1f);
}

TEST_F(TwoBoneIK, StretchesTowardsAnUnreachableTarget) {
    // About 2.1 m from the hip, far beyond the reach of 0.84 m. The foot should end on the line to
    // the target at full stretch, with the knee halfway along it.
    const Vector3 target{0.5f, -1.0f, 0.5f};
    engine::SolveTwoBoneIK(*upper, *middle, *end, target, 1.0f, engine::Vectors::Forward);
    const Vector3 hip{0, 1, 0};
    const Vector3 towards = glm::normalize(target - hip);
    EXPECT_LT(glm::distance(end->GetPosition(), hip + towards * 0.84f), kCentimetre);
    EXPECT_LT(glm::distance(middle->GetPosition(), hip + towards * 0.42f), kCentimetre)
        << "the limb is straight";
}

TEST_F(TwoBoneIK, WeightBlendsFromTheAnimatedPose) {
    const Vector3 start = end->GetPosition();
    const Vector3 target{0.3f, 0.4f, 0.2f};
    engine::SolveTwoBoneIK(*upper, *middle, *end, target, 0.5f, engine::Vectors::Forward);
    // The weight blends the foot's position, not the joint angles: from (0, 0.16, 0) towards (0.3,
    // 0.4, 0.2), half weight lands on (0.15, 0.28, 0.1).
    EXPECT_LT(glm::distance(end->GetPosition(), glm::mix(start, target, 0.5f)), kCentimetre);
    Reset();
    engine::SolveTwoBoneIK(*upper, *middle, *end, target, 0.0f, engine::Vectors::Forward);
    EXPECT_LT(glm::distance(end->GetPosition(), start), 1e-6f);
}

/// Sets goals in the IK pass hook, as foot placement and hand IK components do.
class IKHook : public engine::Component {
public:
    std::function<void(engine::Animator&, int)> onIK;
    // Records every call, even when no onIK is set, so tests can tell how often and for which
    // layers the hook ran.
    std::vector<int> layers;

protected:
    void OnAnimatorIK(int layer) override {
        layers.push_back(layer);
        if (onIK) {
            // Needs an Animator on the same object, because the pointer is dereferenced without a
            // check. Start adds the hook there.
            onIK(*GetComponent<engine::Animator>(), layer);
        }
    }
};

/// The soldier skeleton under an animator standing in an idle pose, facing +z from the origin.
class AnimatorIK : public veltra::test::AnimationFixture {
protected:
    // The idle clip bends only the left leg, by -10 degrees at the hip and 20 at the knee, and
    // leaves the right one as built. BuildHumanoid supplies the bones that the track paths name.
    engine::Animator* Start(bool ikPass) {
        engine::AnimationClip* idle = MakeClip("Idle", 1.0f, true);
        idle->AddTrack(Track("Hips/LeftUpperLeg", TrackProperty::EulerRotation, {{0, {-10, 0, 0}}}));
        idle->AddTrack(
            Track("Hips/LeftUpperLeg/LeftLowerLeg", TrackProperty::EulerRotation, {{0, {20, 0, 0}}}));
        engine::AnimatorController* controller = MakeController("IK");
        engine::AnimatorControllerLayer base;
        base.ikPass = ikPass;
        base.states = {State("Idle", idle)};
        controller->AddLayer(base);
        engine::Animator* animator = MakeAnimated(controller, "Soldier");
        veltra::test::BuildHumanoid(animator->GetSceneObject());
        hook = animator->GetSceneObject().AddComponent<IKHook>();
        return animator;
    }

    IKHook* hook = nullptr;
};

TEST_F(AnimatorIK, TheHookSetsFootGoalsThatTheSolverReaches) {
    engine::Animator* animator = Start(true);
    const Vector3 goal{-0.15f, 0.25f, 0.2f};
    const engine::Quaternion tilt = engine::EulerToRotation({-15, 0, 5});
    // The lambda refers to goal and tilt in this scope and runs inside Step, while both are still
    // alive.
    hook->onIK = [&](engine::Animator& a, int) {
        a.SetIKPosition(AvatarIKGoal::LeftFoot, goal);
        a.SetIKPositionWeight(AvatarIKGoal::LeftFoot, 1.0f);
        a.SetIKRotation(AvatarIKGoal::LeftFoot, tilt);
        a.SetIKRotationWeight(AvatarIKGoal::LeftFoot, 1.0f);
    };
    Step();
    // One step calls the hook exactly once, for layer 0.
    EXPECT_EQ(hook->layers, std::vector<int>{0});
    engine::Transform* foot = animator->GetBoneTransform(HumanBodyBones::LeftFoot);
    ASSERT_NE(foot, nullptr);
    EXPECT_LT(glm::distance(foot->GetPosition(), goal), kCentimetre);
    EXPECT_LT(engine::Angle(foot->GetRotation(), tilt), 0.1f);
    const Vector3 rightFoot = animator->GetBoneTransform(HumanBodyBones::RightFoot)->GetPosition();
    EXPECT_NEAR(rightFoot.y, 0.06f, 1e-4f) << "a goal without weight leaves its limb as animated";

    // Goals last one pass: a hook that sets nothing leaves the animated pose.
    hook->onIK = nullptr;
    Step();
    // The foot has to leave the goal again without any call that clears it; otherwise a component
    // that stops setting goals would leave the limb stuck.
    EXPECT_GT(glm::distance(foot->GetPosition(), goal), 0.1f);
}

TEST_F(AnimatorIK, LayersWithoutAnIKPassCallNoHook) {
    engine::Animator* animator = Start(false);
    // Sets a goal that would visibly move the foot, so if the hook did run, the distance check
    // below would fail as well.
    hook->onIK = [](engine::Animator& a, int) {
        a.SetIKPosition(AvatarIKGoal::LeftFoot, {0, 0.5f, 0.5f});
        a.SetIKPositionWeight(AvatarIKGoal::LeftFoot, 1.0f);
    };
    Step(3);
    EXPECT_TRUE(hook->layers.empty());
    EXPECT_GT(glm::distance(animator->GetBoneTransform(HumanBodyBones::LeftFoot)->GetPosition(),
                            Vector3(0, 0.5f, 0.5f)),
              0.1f);
}

TEST_F(AnimatorIK, LookAtTurnsTheHeadTowardsTheTarget) {
    engine::Animator* animator = Start(true);
    engine::Transform* head = animator->GetBoneTransform(HumanBodyBones::Head);
    engine::Transform* spine = animator->GetBoneTransform(HumanBodyBones::Spine);
    ASSERT_NE(head, nullptr);

    struct Case {
        const char* name;
        Vector3 target;
        float body;
        float clamp;
        float maxAngleToTarget;
        float minAngleToTarget;
    };

    // The limits are what may remain, in degrees, between the head's forward direction and the
    // target. Without a clamp the head gets there almost exactly. A clamp of 0.5 allows half of
    // the 180 degrees, so with the target straight behind, about 90 must remain, neither more nor
    // less.
    const Case cases[] = {
        {"to the side, head only", {2, 1.65f, 1}, 0.0f, 0.0f, 0.5f, 0.0f},
        {"up and to the side, with the body", {-1, 3, 2}, 0.3f, 0.0f, 0.5f, 0.0f},
        {"behind, clamped to 90 degrees", {0, 1.65f, -3}, 0.0f, 0.5f, 90.5f, 89.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        hook->onIK = [&](engine::Animator& a, int) {
            a.SetLookAtPosition(c.target);
            a.SetLookAtWeight(1.0f, c.body, 1.0f, 0.0f, c.clamp);
        };
        Step();
        // Measured from the head's position after the step, since a turn of the spine also moves
        // the head.
        const float angle = engine::Angle(head->Forward(), c.target - head->GetPosition());
        EXPECT_LE(angle, c.maxAngleToTarget);
        EXPECT_GE(angle, c.minAngleToTarget);
        if (c.body > 0.0f) {
            EXPECT_GT(engine::Angle(spine->Forward(), engine::Vectors::Forward), 1.0f)
                << "the spine took a share";
        } else {
            // With a body weight of 0 the whole turn must come from above the spine.
            EXPECT_LT(engine::Angle(spine->Forward(), engine::Vectors::Forward), 1e-3f);
        }
    }
    hook->onIK = nullptr;
    Step();
    EXPECT_LT(engine::Angle(head->Forward(), engine::Vectors::Forward), 1e-3f)
        << "without a look-at, as animated";
}

TEST_F(AnimatorIK, AnAvatarNamesTheBonesASkeletonCallsDifferently) {
    engine::SceneObject* rig = CreateObject("Rig");
    auto* animator = rig->AddComponent<engine::Animator>();
    engine::Transform* pelvis = &CreateObject("pelvis")->GetTransform();
    pelvis->SetParent(&rig->GetTransform(), false);
    engine::Transform* spine = &CreateObject("Spine")->GetTransform();
    spine->SetParent(pelvis, false);
    engine::Transform* skull = &CreateObject("skull")->GetTransform();
    skull->SetParent(spine, false);

    // The object is called "pelvis", so a search for "Hips" finds nothing and the rig does not
    // count as human.
    EXPECT_FALSE(animator->IsHuman()) << "without a map, the hips are looked for by their own name";
    auto avatar = std::make_unique<engine::Avatar>();
    avatar->SetBoneName(HumanBodyBones::Hips, "pelvis");
    avatar->SetBoneName(HumanBodyBones::Head, "skull");
    // Ownership moves to Resources, and the animator is given the plain pointer that Add returns.
    // The earlier negative answer must not stick: IsHuman is asked again right after this.
    animator->SetAvatar(
        static_cast<engine::Avatar*>(engine::Resources::Add("test/Avatar", std::move(avatar))));
    EXPECT_TRUE(animator->IsHuman());
    EXPECT_EQ(animator->GetBoneTransform(HumanBodyBones::Hips), pelvis);
    EXPECT_EQ(animator->GetBoneTransform(HumanBodyBones::Head), skull);
    EXPECT_EQ(animator->GetBoneTransform(HumanBodyBones::Spine), spine)
        << "unmapped bones keep their own names";
    // A bone the skeleton lacks gives null, so callers have to check before they use it.
    EXPECT_EQ(animator->GetBoneTransform(HumanBodyBones::LeftFoot), nullptr);
}

} // namespace
