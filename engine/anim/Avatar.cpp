/*
 * Resolves humanoid bones to transform names and searches a skeleton for them. FindBone runs
 * Check, which logs doubtful entries once until the map is edited or reloaded, then passes the
 * name from BoneName to FindTransformByName. The warnings do not change the result of the lookup.
 */
#include "engine/anim/Avatar.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/data/Reflection.h"

#include <fmt/format.h>

#include <array>

namespace engine {

// The first matching entry wins, even if its name is empty: that bone is then not found, with no
// fallback to its own name. The view may point into `bones`, so it must not outlive a change to
// the map.
std::string_view Avatar::BoneName(HumanBodyBones bone) const {
    for (const HumanBoneMapping& mapping : bones) {
        if (mapping.bone == bone) {
            return mapping.name;
        }
    }
    return HumanBoneName(bone);
}

// Overwrites the first matching entry, the one BoneName reads, and clears `checked` so the edited
// map is examined again.
void Avatar::SetBoneName(HumanBodyBones bone, std::string boneName) {
    checked = false;
    for (HumanBoneMapping& mapping : bones) {
        if (mapping.bone == bone) {
            mapping.name = std::move(boneName);
            return;
        }
    }
    bones.push_back({bone, std::move(boneName)});
}

Transform* Avatar::FindBone(Transform& root, HumanBodyBones bone) const {
    Check();
    return FindTransformByName(root, BoneName(bone));
}

void Avatar::OnLoaded() {
    checked = false;
}

void Avatar::Check() const {
    if (checked) {
        return;
    }
    checked = true;
    const std::string shown =
        GetPath().empty() ? fmt::format("avatar '{}'", GetName()) : "assets/" + GetPath();
    std::array<bool, kHumanBoneCount> seen{};
    for (const HumanBoneMapping& mapping : bones) {
        const int index = static_cast<int>(mapping.bone);
        // An out-of-range bone would index past `seen`.
        if (index < 0 || index >= kHumanBoneCount) {
            continue;
        }
        if (seen[static_cast<std::size_t>(index)]) {
            Log::Warning(fmt::format("{}: bone '{}' is mapped more than once; the first entry is used", shown,
                                     HumanBoneName(mapping.bone)));
        }
        seen[static_cast<std::size_t>(index)] = true;
        if (mapping.name.empty()) {
            Log::Warning(
                fmt::format("{}: bone '{}' is mapped to an empty name", shown, HumanBoneName(mapping.bone)));
        }
    }
}

void Avatar::Register() {
    TypeBuilder<HumanBoneMapping>("HumanBoneMapping")
        .Field("bone", &HumanBoneMapping::bone)
        .Field("name", &HumanBoneMapping::name);
    TypeBuilder<Avatar>("Avatar").Field("bones", &Avatar::bones);
}

// A parent is tested before its children and a whole branch before the next sibling, so a deep
// match under the first child beats a direct second child. An empty name is refused, or it would
// match an unnamed object.
Transform* FindTransformByName(Transform& root, std::string_view name) {
    if (name.empty()) {
        return nullptr;
    }
    if (root.GetSceneObject().GetName() == name) {
        return &root;
    }
    for (Transform* child : root.Children()) {
        if (Transform* found = FindTransformByName(*child, name)) {
            return found;
        }
    }
    return nullptr;
}

} // namespace engine
