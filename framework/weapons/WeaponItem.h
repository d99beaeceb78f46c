#pragma once

#include "framework/weapons/SceneItem.h"

#include <string>

namespace VeltraFPSRuntime {

/// A weapon the inventory can hold; `group` names the inventory group it belongs in.
class WeaponItem : public SceneItem {
public:
    WeaponItem() = default;

    const std::string& GetGroup() const { return group; }

    void SetGroup(std::string value) { group = std::move(value); }

    static void Register();

private:
    std::string group;
};

} // namespace VeltraFPSRuntime
