#pragma once

#include "engine/core/Ref.h"

#include <array>

namespace engine {
class Prefab;
class SceneObject;
class Text;
} // namespace engine

/// The pieces of level flow that the free and team-deathmatch controllers share with the campaign.
namespace ModeFlow {

/// The eight in-level weapon buttons in shop-index order (pistol, Vector, AK47, AR, MP4, machine gun,
/// shotgun, sniper rifle).
using WeaponButtons = std::array<const engine::Ref<engine::SceneObject>*, 8>;

/// Shows each weapon button whose weapon is not owned and hides the others.
void ShowWeaponButtons(const WeaponButtons& buttons);

/// Renders `t` seconds as "MM: SS" into `text` (rounded up while time is left, 0 below 0) and keeps the
/// shown minutes and seconds.
void DisplayTime(float t, float& minutes, float& seconds, const engine::Ref<engine::Text>& text);

/// Writes the kept minutes and seconds into `text` as "MM: SS".
void WriteTimer(float minutes, float seconds, const engine::Ref<engine::Text>& text);

/// The interstitial countdown object, time scale 1, then "MainMenu" loaded in the background.
void Next(const engine::Ref<engine::Prefab>& intersitial);
/// The interstitial countdown object, time scale 1, then the current scene loaded again.
void Restart(const engine::Ref<engine::Prefab>& intersitial);
/// The interstitial countdown object, time scale 1, then "MainMenu" loaded at once.
void Home(const engine::Ref<engine::Prefab>& intersitial);
/// Time scale 1 and the medium-rectangle ad hidden.
void Resume();

void SetActive(const engine::Ref<engine::SceneObject>& object, bool active);

} // namespace ModeFlow
