#pragma once

#include "engine/core/Layers.h"

#include <array>
#include <string>
#include <string_view>

/// Layer names the framework uses; the project's layer table gives them to layers 21 to 26.
namespace VeltraFPSRuntime::LNC {

inline constexpr std::string_view Player = "Player";
inline constexpr std::string_view Weapon = "Weapon";
inline constexpr std::string_view AI = "AI";
inline constexpr std::string_view AIFriendly = "AI Friendly";
inline constexpr std::string_view AIEnemy = "AI Enemy";
inline constexpr std::string_view RemoteBody = "Remote Body";

/// Every layer above, for setting up the layer table.
inline constexpr std::array<std::string_view, 6> AllLayers{Player,     Weapon,  AI,
                                                           AIFriendly, AIEnemy, RemoteBody};

/// Every layer except the one named "Player"; computed from the layer table on first use.
engine::LayerMask IgnorePlayer();

/// "<layer>: <index>", the way the layer list shows an entry ("Player: 21").
std::string LayerIndex(int index, std::string_view layer);

/// The framework's layers with the indices they are expected at, "Player: 21" first.
const std::array<std::string, 6>& LayersWithIndex();

} // namespace VeltraFPSRuntime::LNC
