/*
 * Converts between humanoid bone values and their names through one table, used both for looking
 * up transforms and for registering the enum.
 */
#include "engine/anim/HumanBodyBones.h"

#include "engine/data/Reflection.h"

namespace engine {
namespace {

// Indexed by enum value, so the order must match HumanBodyBones exactly; UpperChest is therefore
// last, not beside Chest. Too few names would still compile and leave empty entries at the end.
constexpr std::array<std::string_view, kHumanBoneCount> kNames = {
    "Hips",         "LeftUpperLeg",  "RightUpperLeg", "LeftLowerLeg", "RightLowerLeg",
    "LeftFoot",     "RightFoot",     "Spine",         "Chest",        "Neck",
    "Head",         "LeftShoulder",  "RightShoulder", "LeftUpperArm", "RightUpperArm",
    "LeftLowerArm", "RightLowerArm", "LeftHand",      "RightHand",    "LeftToes",
    "RightToes",    "LeftEye",       "RightEye",      "Jaw",          "UpperChest"};

} // namespace

// LastBone and other out-of-range values give an empty view, which FindTransformByName treats as
// not found.
std::string_view HumanBoneName(HumanBodyBones bone) {
    const int index = static_cast<int>(bone);
    return index >= 0 && index < kHumanBoneCount ? kNames[static_cast<std::size_t>(index)]
                                                 : std::string_view{};
}

void RegisterHumanBodyBones() {
    EnumBuilder<HumanBodyBones> builder("HumanBodyBones");
    for (int index = 0; index < kHumanBoneCount; ++index) {
        builder.Value(std::string(kNames[static_cast<std::size_t>(index)]),
                      static_cast<HumanBodyBones>(index));
    }
}

} // namespace engine
