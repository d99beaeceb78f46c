#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

#include <vector>

namespace engine {
class Image;
class SceneObject;
} // namespace engine

class WeaponLoadout;

/// The in-level weapon bar: select button i draws shop weapon i on the player's loadout, and lock cover i
/// lies over that button while the weapon is neither owned nor unlocked. Clicking a cover asks for a
/// rewarded ad and, without waiting for it, unlocks the weapon for the scene and hides the cover. A cover
/// whose weapon becomes available another way (unlocked by a pickup, say) hides in the next frame; covers
/// are shown only at start, so whoever else hides one keeps it hidden.
class WeaponBar final : public engine::Component {
public:
    /// The loadout the bar drives; the active scene's player loadout when unset.
    engine::Ref<WeaponLoadout> loadout;
    /// Entry i is the lock cover of shop index i.
    std::vector<engine::Ref<engine::SceneObject>> covers;
    /// Entry i is the background of select button i; the drawn weapon's shows `selectedColor`.
    std::vector<engine::Ref<engine::Image>> slots;
    engine::Color normalColor{0.16f, 0.2f, 0.27f, 0.9f};
    engine::Color selectedColor{0.96f, 0.56f, 0.16f, 0.95f};

    /// Draws shop weapon `shopIndex` (bound to select button i).
    void Select(int shopIndex);
    /// With network: asks for a rewarded ad and unlocks shop weapon `shopIndex` for this scene (bound to
    /// cover i). Without network nothing happens.
    void UnlockWeapon(int shopIndex);
    /// Shows each cover whose weapon is not available and hides the others.
    void Refresh();
    /// Hides the covers of available weapons and leaves the others as they are.
    void HideAvailable();
    /// Colours the drawn weapon's slot `selectedColor` and the others `normalColor`.
    void HighlightDrawn();

    static void Register();

protected:
    void OnStart() override;
    void OnUpdate() override;

private:
    WeaponLoadout* Loadout() const;

    /// The player's loadout as last found when `loadout` is unset.
    mutable engine::Ref<WeaponLoadout> found;
};
