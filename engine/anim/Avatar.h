#pragma once

#include "engine/anim/HumanBodyBones.h"
#include "engine/data/Asset.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Transform;

/// One entry of a bone map: the humanoid bone and the name of the transform that plays it.
struct HumanBoneMapping {
    HumanBodyBones bone = HumanBodyBones::Hips;
    std::string name;
};

/// A humanoid bone map: which transform of a skeleton is which bone. Bones it does not list are looked
/// up by their own names ("Hips", "LeftUpperLeg"...), so a skeleton named that way needs no map at all.
class Avatar : public DataAsset {
public:
    /// The transform name the bone is looked up by.
    std::string_view BoneName(HumanBodyBones bone) const;

    void SetBoneName(HumanBodyBones bone, std::string boneName);

    const std::vector<HumanBoneMapping>& Bones() const { return bones; }

    /// The transform of `bone` under `root` (itself included), searched depth first; null when absent.
    Transform* FindBone(Transform& root, HumanBodyBones bone) const;

    void OnLoaded() override;

    static void Register();

private:
    /// Reports doubtful entries once, on first use (when the asset knows its path).
    void Check() const;

    std::vector<HumanBoneMapping> bones;
    mutable bool checked = false;
};

/// The first transform named `name` under `root` (itself included), depth first; null when absent.
Transform* FindTransformByName(Transform& root, std::string_view name);

} // namespace engine
