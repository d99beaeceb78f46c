#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/PlayerAttributes.h"

#include <vector>

namespace engine {
class Prefab;
class Scrollbar;
class Text;
} // namespace engine

/// The weapon shop: arrows step through the entries (never past either end), the bars, name and price
/// show the current entry, and buying takes its price from the balance and stores the weapon as owned.
/// Entries start as the designer laid them out and are unlocked every frame from the ownership keys.
class GunSelection final : public engine::Component {
public:
    /// The most recent shop; a new one replaces it only once it is gone.
    static engine::Ref<GunSelection> instance;

    engine::Ref<engine::SceneObject> nextB;
    engine::Ref<engine::SceneObject> previousB;
    engine::Ref<engine::SceneObject> play;
    engine::Ref<engine::SceneObject> buy;
    engine::Ref<engine::SceneObject> loading;
    /// The group holding every weapon model.
    engine::Ref<engine::SceneObject> players;
    engine::Ref<engine::Text> price;
    engine::Ref<engine::Prefab> intersitial;
    engine::Ref<engine::Scrollbar> damage;
    engine::Ref<engine::Scrollbar> Recoil;
    engine::Ref<engine::Scrollbar> Firerate;
    engine::Ref<engine::Scrollbar> magzine;
    engine::Ref<engine::Text> GunName;
    /// Shows the coin balance.
    engine::Ref<engine::Text> totalEarninig;
    /// The not-enough-coins panel.
    engine::Ref<engine::SceneObject> nocoin;
    std::vector<PlayerAttributes> playerattributes;
    /// Index of the entry shown.
    int currentplayer = 0;

    void Next();
    void Previous();
    /// Buys the current entry: the pistol cannot be bought; a price above the balance shows `nocoin`.
    void UnLockPlayer();
    /// Hides the weapon models.
    void Play();
    /// Hides the weapon models and loads "MainMenu".
    void Back();
    /// Stores "Shop" = 1 and loads "MainMenu".
    void shopbtn();
    /// With network: 500 coins, then a rewarded ad; without network nothing happens.
    void FreeCoins();

    /// Arrows shown unless at that end of the list.
    void Noplayer();
    /// Bars and name of the current entry.
    void MapValues();
    /// Play shown for an unlocked entry, buy for a locked one.
    void LockedPlayer();

    static void Register();

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override;

private:
    PlayerAttributes* Current();
    void Step(int direction);
    void ShowPrice();
    void ShowBalance();
    void UnlockOwned();
};
