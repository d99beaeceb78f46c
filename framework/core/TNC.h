#pragma once

#include <array>
#include <string_view>

/// Tag names the framework compares against.
namespace VeltraFPSRuntime::TNC {

inline constexpr std::string_view Player = "Player";
inline constexpr std::string_view Weapon = "Weapon";
inline constexpr std::string_view Camera = "FPCamera";
inline constexpr std::string_view CameraLayer = "FPWeaponLayer";
inline constexpr std::string_view AI = "AI";
inline constexpr std::string_view Terrain = "Terrain";

/// Every tag above, for setting up the project's tag list.
inline constexpr std::array<std::string_view, 6> AllTags{Player, Weapon, Camera, CameraLayer, AI, Terrain};

} // namespace VeltraFPSRuntime::TNC
