/*
 * Binds humanoid bones to transforms, stores the IK targets that callers set, and bends the
 * skeleton towards them. For each layer with an IK pass, IKPass zeroes the weights, calls the
 * AnimatorIK hook on the object's other enabled components, then has Solve apply what they set.
 * Goal positions and rotations persist between layers, but weights do not, so a hook has to set a
 * weight in each pass where it wants an effect. The bone map is filled on first use, and the rest
 * rotations captured with it translate character-space targets into each bone's own axes.
 */
#include "engine/anim/Animator.h"
#include "engine/anim/HumanoidIK.h"
#include "engine/core/Hooks.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"

#include <algorithm>
#include <fmt/format.h>

// The animator's humanoid side: the bone map, IK goals and look-at, and the IK pass.

namespace engine {
namespace {

// A chain from root to tip; `leg` only decides which way the middle joint bends when the limb is
// straight.
struct Limb {
    HumanBodyBones upper;
    HumanBodyBones middle;
    HumanBodyBones end;
    bool leg;
};

// RightHand leaves the switch and shares the final return, so a value outside the four goals also
// yields the right arm.
Limb LimbOf(AvatarIKGoal goal) {
    switch (goal) {
    case AvatarIKGoal::LeftFoot:
        return {HumanBodyBones::LeftUpperLeg, HumanBodyBones::LeftLowerLeg, HumanBodyBones::LeftFoot, true};
    case AvatarIKGoal::RightFoot:
        return {HumanBodyBones::RightUpperLeg, HumanBodyBones::RightLowerLeg, HumanBodyBones::RightFoot,
                true};
    case AvatarIKGoal::LeftHand:
        return {HumanBodyBones::LeftUpperArm, HumanBodyBones::LeftLowerArm, HumanBodyBones::LeftHand, false};
    case AvatarIKGoal::RightHand:
        break;
    }
    return {HumanBodyBones::RightUpperArm, HumanBodyBones::RightLowerArm, HumanBodyBones::RightHand, false};
}

// Keeps the index within the four goal slots. A negative value becomes a huge size_t in the cast
// and lands on slot 3 too.
std::size_t GoalSlot(AvatarIKGoal goal) {
    return std::min(static_cast<std::size_t>(goal), std::size_t{3});
}

} // namespace

// Looks up each bone once and records its rotation relative to the character, taking the pose held
// at this moment as the rest pose. With the character yawed 90 degrees and a bone at 120 about the
// same axis, the stored rest is 30.
void Animator::BindHumanBones() {
    Transform& root = GetTransform();
    const Quaternion toCharacter = glm::inverse(root.GetRotation());
    const Avatar* map = avatar.Get();
    for (int index = 0; index < kHumanBoneCount; ++index) {
        const auto bone = static_cast<HumanBodyBones>(index);
        Transform* found =
            map != nullptr ? map->FindBone(root, bone) : FindTransformByName(root, HumanBoneName(bone));
        humanBones[static_cast<std::size_t>(index)] = found;
        // An absent bone gets the identity, so the two arrays stay filled index for index.
        humanRest[static_cast<std::size_t>(index)] =
            found != nullptr ? glm::normalize(toCharacter * found->GetRotation()) : IdentityRotation();
    }
    // Set even when bones were not found, so a missing bone does not cause a new search of the
    // hierarchy on each call.
    humanBound = true;
}

Transform* Animator::GetBoneTransform(HumanBodyBones bone) {
    const int index = static_cast<int>(bone);
    if (index < 0 || index >= kHumanBoneCount) {
        return nullptr;
    }
    if (!humanBound) {
        BindHumanBones();
    }
    return humanBones[static_cast<std::size_t>(index)].Get();
}

// The hips alone decide. The first call may trigger the binding, which is why this is not const.
bool Animator::IsHuman() {
    return GetBoneTransform(HumanBodyBones::Hips) != nullptr;
}

// Neither binds nor checks the range: callers fetch the bone through GetBoneTransform first, which
// fills humanRest.
Quaternion Animator::RestRelative(HumanBodyBones bone) const {
    return humanRest[static_cast<std::size_t>(bone)];
}

void Animator::SetIKPosition(AvatarIKGoal goal, const Vector3& position) {
    goals[GoalSlot(goal)].position = position;
}

void Animator::SetIKRotation(AvatarIKGoal goal, const Quaternion& rotation) {
    goals[GoalSlot(goal)].rotation = glm::normalize(rotation);
}

void Animator::SetIKPositionWeight(AvatarIKGoal goal, float weight) {
    goals[GoalSlot(goal)].positionWeight = std::clamp(weight, 0.0f, 1.0f);
}

void Animator::SetIKRotationWeight(AvatarIKGoal goal, float weight) {
    goals[GoalSlot(goal)].rotationWeight = std::clamp(weight, 0.0f, 1.0f);
}

Vector3 Animator::GetIKPosition(AvatarIKGoal goal) const {
    return goals[GoalSlot(goal)].position;
}

Quaternion Animator::GetIKRotation(AvatarIKGoal goal) const {
    return goals[GoalSlot(goal)].rotation;
}

float Animator::GetIKPositionWeight(AvatarIKGoal goal) const {
    return goals[GoalSlot(goal)].positionWeight;
}

float Animator::GetIKRotationWeight(AvatarIKGoal goal) const {
    return goals[GoalSlot(goal)].rotationWeight;
}

void Animator::SetLookAtPosition(const Vector3& position) {
    lookAt.position = position;
}

// Values are stored as given; the free SolveLookAt clamps each of them to 0..1 when it runs.
void Animator::SetLookAtWeight(float weight, float body, float head, float eyes, float clamp) {
    lookAt.weight = weight;
    lookAt.body = body;
    lookAt.head = head;
    lookAt.eyes = eyes;
    lookAt.clamp = clamp;
}

void Animator::IKPass() {
    if (!Prepare()) {
        return;
    }
    if (!humanBound) {
        BindHumanBones();
    }
    const auto& layers = preparedFor->Data().layers;
    for (std::size_t layer = 0; layer < layers.size(); ++layer) {
        if (!layers[layer].ikPass) {
            continue;
        }
        // A goal weighted 1 in layer 0 and left alone in layer 1 is therefore solved once, after
        // layer 0's hooks.
        for (IKGoalState& goal : goals) {
            goal.positionWeight = 0.0f;
            goal.rotationWeight = 0.0f;
        }
        lookAt.weight = 0.0f;
        // The member's storage is borrowed for the loop and returned afterwards, which saves an
        // allocation per pass. Hooks run from this separate list, so one that adds a component
        // does not disturb the iteration.
        std::vector<Component*> receivers = std::move(passReceivers);
        receivers.clear();
        for (const auto& component : GetSceneObject().Components()) {
            if (component.get() != this && component->IsActiveAndEnabled()) {
                receivers.push_back(component.get());
            }
        }
        for (Component* receiver : receivers) {
            Hooks::AnimatorIK(*receiver, static_cast<int>(layer));
        }
        passReceivers = std::move(receivers);
        Solve();
    }
}

void Animator::Solve() {
    // Look-at goes first because it turns the spine, which carries the arms along; hands solved
    // earlier would be pulled off their goals.
    if (lookAt.weight > 0.0f) {
        SolveLookAt();
    }
    for (AvatarIKGoal goal :
         {AvatarIKGoal::LeftFoot, AvatarIKGoal::RightFoot, AvatarIKGoal::LeftHand, AvatarIKGoal::RightHand}) {
        SolveLimb(goal);
    }
}

void Animator::SolveLookAt() {
    LookAtBones bones;
    bones.body = {GetBoneTransform(HumanBodyBones::Spine), GetBoneTransform(HumanBodyBones::Chest),
                  GetBoneTransform(HumanBodyBones::UpperChest)};
    bones.neck = GetBoneTransform(HumanBodyBones::Neck);
    bones.head = GetBoneTransform(HumanBodyBones::Head);
    bones.eyes = {GetBoneTransform(HumanBodyBones::LeftEye), GetBoneTransform(HumanBodyBones::RightEye)};
    bones.headRest = RestRelative(HumanBodyBones::Head);
    bones.eyesRest = {RestRelative(HumanBodyBones::LeftEye), RestRelative(HumanBodyBones::RightEye)};
    if (bones.head == nullptr) {
        // The key is the bone index plus one: 11 for the head, distinct from the 6, 7, 18 and 19
        // that the limbs use.
        WarnOnce(static_cast<int>(HumanBodyBones::Head) + 1,
                 fmt::format("{}: look-at needs a head bone; none was found", Owner()));
        return;
    }
    // The qualifier selects the free function; the bare name would resolve to this member.
    engine::SolveLookAt(bones, lookAt.position,
                        {lookAt.weight, lookAt.body, lookAt.head, lookAt.eyes, lookAt.clamp});
}

void Animator::SolveLimb(AvatarIKGoal goal) {
    const IKGoalState& state = goals[GoalSlot(goal)];
    // Leaving before the bone lookup keeps characters that use no IK from being warned about
    // missing limbs.
    if (state.positionWeight <= 0.0f && state.rotationWeight <= 0.0f) {
        return;
    }
    const Limb limb = LimbOf(goal);
    Transform* upper = GetBoneTransform(limb.upper);
    Transform* middle = GetBoneTransform(limb.middle);
    Transform* end = GetBoneTransform(limb.end);
    if (upper == nullptr || middle == nullptr || end == nullptr) {
        WarnOnce(static_cast<int>(limb.end) + 1,
                 fmt::format("{}: IK for the {} needs its three limb bones; some are missing", Owner(),
                             HumanBoneName(limb.end)));
        return;
    }
    if (state.positionWeight > 0.0f) {
        const Vector3 forward = GetTransform().Forward();
        // Knees bend forwards and elbows backwards. The hint only matters when the limb is almost
        // straight or folded flat; otherwise the current bend plane is kept.
        SolveTwoBoneIK(*upper, *middle, *end, state.position, state.positionWeight,
                       limb.leg ? forward : -forward);
    }
    // Done after the position solve, which turns the parent bones and drags the end bone's
    // rotation with them. The goal is given in character terms: an identity goal at weight 1
    // leaves the bone at its rest rotation, and weight 0.5 goes halfway there.
    if (state.rotationWeight > 0.0f) {
        const Quaternion wanted = glm::normalize(state.rotation * RestRelative(limb.end));
        end->SetRotation(Slerp(end->GetRotation(), wanted, state.rotationWeight));
    }
}

} // namespace engine
