#pragma once

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

#include <string>

/// One weapon of the shop, in shop order (0 pistol ... 7 sniper rifle).
struct PlayerAttributes {
    /// The weapon model shown while the entry is current.
    engine::Ref<engine::SceneObject> player;
    /// Bar lengths, 0 to 1.
    float Damage = 0.0f;
    float Recoil = 0.0f;
    float Firerate = 0.0f;
    float Magzine = 0.0f;
    std::string GunName;
    /// Price in coins.
    int price = 0;
    /// Must be bought before it can be played.
    bool Locked = false;

    static void Register();
};
