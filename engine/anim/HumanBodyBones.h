#pragma once

#include <array>
#include <string_view>

namespace engine {

/// The bones of a humanoid the animator can name: the hierarchy a segmented soldier is built on.
enum class HumanBodyBones {
    Hips,
    LeftUpperLeg,
    RightUpperLeg,
    LeftLowerLeg,
    RightLowerLeg,
    LeftFoot,
    RightFoot,
    Spine,
    Chest,
    Neck,
    Head,
    LeftShoulder,
    RightShoulder,
    LeftUpperArm,
    RightUpperArm,
    LeftLowerArm,
    RightLowerArm,
    LeftHand,
    RightHand,
    LeftToes,
    RightToes,
    LeftEye,
    RightEye,
    Jaw,
    UpperChest,
    LastBone
};

inline constexpr int kHumanBoneCount = static_cast<int>(HumanBodyBones::LastBone);

/// The bone's own name ("LeftUpperLeg"): what a skeleton without a bone map calls it.
std::string_view HumanBoneName(HumanBodyBones bone);

/// Registers the enum's value names.
void RegisterHumanBodyBones();

} // namespace engine
