/*
 * Gives each input action one compile-time name and sorts the names into two arrays, five axes and
 * twelve buttons, with no name in both. Code that asks for an action and code that sets up entries
 * can thus share the same text.
 */
#pragma once

#include <array>
#include <string_view>

/// Input action names: what the input facade is asked for.
namespace VeltraFPSRuntime::INC {

// A new name also belongs in `Axes` or `Buttons`, with the array size raised to match: one entry
// too many fails to compile, one too few leaves an empty name at the end.
inline constexpr std::string_view CharVertical = "Character Vertical";
inline constexpr std::string_view CharHorizontal = "Character Horizontal";
inline constexpr std::string_view CamVertical = "Camera Vertical";
inline constexpr std::string_view CamHorizontal = "Camera Horizontal";
inline constexpr std::string_view MouseWheel = "Mouse ScrollWheel";
inline constexpr std::string_view Sprint = "Sprint";
inline constexpr std::string_view LightWalk = "Light Walk";
inline constexpr std::string_view Jump = "Jump";
inline constexpr std::string_view Crouch = "Crouch";
// The text differs from the constant's name: lookups see "Fire".
inline constexpr std::string_view Attack = "Fire";
inline constexpr std::string_view ChangeFireMode = "Change Fire Mode";
inline constexpr std::string_view Zoom = "Zoom";
inline constexpr std::string_view Reload = "Reload";
inline constexpr std::string_view Grab = "Grab";
inline constexpr std::string_view Drop = "Drop";
inline constexpr std::string_view LeftTilt = "Left Tilt";
inline constexpr std::string_view RightTilt = "Right Tilt";

/// The axis actions, for setting up input entries.
inline constexpr std::array<std::string_view, 5> Axes{CharVertical, CharHorizontal, CamVertical,
                                                      CamHorizontal, MouseWheel};
/// The button actions, for setting up input entries.
inline constexpr std::array<std::string_view, 12> Buttons{
    Crouch, Sprint, Attack, Reload, Zoom, Grab, ChangeFireMode, LightWalk, Jump, Drop, LeftTilt, RightTilt};

} // namespace VeltraFPSRuntime::INC
