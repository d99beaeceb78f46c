/*
 * Runs the weapon shop screen around one index, currentplayer, which picks the entry whose model,
 * bars, name, price and buttons are shown. Step moves that index and refreshes what depends on it,
 * while OnUpdate redraws the balance, price, arrows and lock state each frame, so a purchase or a
 * changed ownership key shows up without any notification. Ownership and coins live in the
 * settings store through Gamemanager; the Locked flag of an entry is a working copy that is
 * cleared from there. OnStart has to bring the index into range first, since the later steps build
 * on it.
 */
#include "game/GunSelection.h"

#include "engine/app/App.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/data/Prefab.h"
#include "engine/data/Reflection.h"
#include "engine/settings/Settings.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Text.h"
#include "game/AdManager.h"
#include "game/Gamemanager.h"

#include <algorithm>

#include <array>

engine::Ref<GunSelection> GunSelection::instance;

namespace {

constexpr int kFreeCoins = 500;

/// What the shop logs when it finds a weapon owned, by shop index.
constexpr std::array<const char*, 8> kOwnedLogText = {"pis", "vector",     "AK47", "AR",
                                                      "MP4", "machinegun", "shot", "snap"};

// Scene references may be left unset, so a missing object is skipped and the rest of the refresh
// still runs.
void SetActive(const engine::Ref<engine::SceneObject>& object, bool active) {
    if (object) {
        object->SetActive(active);
    }
}

void SetBar(const engine::Ref<engine::Scrollbar>& bar, float length) {
    if (bar) {
        bar->SetSize(length);
    }
}

} // namespace

void PlayerAttributes::Register() {
    engine::TypeBuilder<PlayerAttributes>("PlayerAttributes")
        .Field("player", &PlayerAttributes::player)
        .Field("Damage", &PlayerAttributes::Damage)
        .Field("Recoil", &PlayerAttributes::Recoil)
        .Field("Firerate", &PlayerAttributes::Firerate)
        .Field("Magzine", &PlayerAttributes::Magzine)
        .Field("GunName", &PlayerAttributes::GunName)
        .Field("price", &PlayerAttributes::price)
        .Field("Locked", &PlayerAttributes::Locked);
}

void GunSelection::OnCreate() {
    if (!instance) {
        instance = this;
    }
}

// Null means the list is empty or the index is outside it, and callers test for that before use.
// The pointer leads into the vector, so it must not be kept across a change to the list's size.
PlayerAttributes* GunSelection::Current() {
    if (currentplayer < 0 || currentplayer >= static_cast<int>(playerattributes.size())) {
        return nullptr;
    }
    return &playerattributes[static_cast<std::size_t>(currentplayer)];
}

void GunSelection::OnStart() {
    engine::Time::SetTimeScale(1.0f);
    if (playerattributes.empty()) {
        engine::Log::Error("the shop has no weapon entries");
    }
    // The index is a registered field and may hold a value that does not fit the list. With 8
    // entries a 12 becomes 7; with none the upper bound would be -1, so the inner max lifts it to
    // 0, as std::clamp requires an upper bound not below the lower one.
    currentplayer = std::clamp(currentplayer, 0, std::max(static_cast<int>(playerattributes.size()) - 1, 0));
    // Leaves exactly the current model active, whatever state the models had in the scene. Step
    // relies on this, because it only switches the old and the new one.
    for (std::size_t index = 0; index < playerattributes.size(); ++index) {
        SetActive(playerattributes[index].player, static_cast<int>(index) == currentplayer);
    }
    ShowBalance();
    // Must come before any stepping, because Step adds to the stored number instead of replacing
    // it.
    Gamemanager::SelectedGun(0);
    // Runs ahead of LockedPlayer so that the first frame already offers play, not buy, for a
    // weapon owned from an earlier session.
    UnlockOwned();
    Noplayer();
    MapValues();
    LockedPlayer();
    ShowPrice();
}

void GunSelection::OnUpdate() {
    // The bars and the name are not refreshed here; they change only with the entry, so OnStart
    // and Step call MapValues themselves.
    ShowBalance();
    UnlockOwned();
    Noplayer();
    LockedPlayer();
    ShowPrice();
}

void GunSelection::UnlockOwned() {
    // Stops at the shorter of the two lists, since only the first 8 entries have an ownership key
    // and a log text. Further entries keep the Locked value they were given.
    const std::size_t count = std::min(playerattributes.size(), kOwnedLogText.size());
    for (std::size_t index = 0; index < count; ++index) {
        PlayerAttributes& entry = playerattributes[index];
        // Testing Locked first means the store is read only for entries still locked, and each
        // unlock is logged once instead of every frame. This only ever unlocks: clearing a key
        // does not lock an entry again.
        if (entry.Locked && Gamemanager::IsWeaponOwned(static_cast<int>(index))) {
            engine::Log::Info(kOwnedLogText[index]);
            entry.Locked = false;
        }
    }
}

void GunSelection::ShowBalance() {
    if (totalEarninig) {
        totalEarninig->text = std::to_string(Gamemanager::TotalEarning());
    }
}

void GunSelection::ShowPrice() {
    if (price && Current() != nullptr) {
        price->text = std::to_string(Current()->price);
    }
}

void GunSelection::Noplayer() {
    SetActive(previousB, currentplayer > 0);
    // The size is cast to int before subtracting, so an empty list gives -1 and hides the arrow,
    // where an unsigned 0 - 1 would wrap to a huge number. With 8 entries, index 6 still shows the
    // arrow and index 7 hides it.
    SetActive(nextB, currentplayer < static_cast<int>(playerattributes.size()) - 1);
}

void GunSelection::MapValues() {
    const PlayerAttributes* entry = Current();
    if (entry == nullptr) {
        return;
    }
    SetBar(damage, entry->Damage);
    SetBar(Recoil, entry->Recoil);
    SetBar(Firerate, entry->Firerate);
    SetBar(magzine, entry->Magzine);
    if (GunName) {
        GunName->text = entry->GunName;
    }
}

void GunSelection::LockedPlayer() {
    const PlayerAttributes* entry = Current();
    if (entry == nullptr) {
        return;
    }
    SetActive(play, !entry->Locked);
    SetActive(buy, entry->Locked);
}

void GunSelection::Next() {
    Step(1);
}

void GunSelection::Previous() {
    Step(-1);
}

void GunSelection::Step(int direction) {
    const int target = currentplayer + direction;
    // Tested before anything is changed, so a step past either end leaves the model, index and
    // stored selection as they were.
    if (target < 0 || target >= static_cast<int>(playerattributes.size())) {
        return;
    }
    // The old model has to be hidden before currentplayer moves, because Current() follows that
    // index.
    if (PlayerAttributes* entry = Current()) {
        SetActive(entry->player, false);
    }
    currentplayer = target;
    Gamemanager::SelectedGun(Gamemanager::SelectedGun() + direction);
    MapValues();
    // No null test is needed here: target was checked against the list above, so Current() finds
    // an entry.
    SetActive(Current()->player, true);
    ShowPrice();
    engine::Log::Info(std::to_string(Gamemanager::SelectedGun()));
}

void GunSelection::UnLockPlayer() {
    PlayerAttributes* entry = Current();
    if (entry == nullptr || currentplayer == 0) {
        return;
    }
    const int balance = Gamemanager::TotalEarning();
    // A price equal to the balance is accepted and leaves 0 coins; with 499 coins a price of 500
    // opens the panel and nothing is charged.
    if (entry->price > balance) {
        SetActive(nocoin, true);
        return;
    }
    const std::string_view key = Gamemanager::WeaponKey(currentplayer);
    // Checked before the coins are taken, so an entry beyond index 7 costs nothing when its
    // ownership could not be stored.
    if (key.empty()) {
        engine::Log::Warning("the shop entry has no ownership key and cannot be bought");
        return;
    }
    Gamemanager::TotalEarning(balance - entry->price);
    // Clearing the flag here lets the next LockedPlayer call swap the buttons, and UnlockOwned
    // then passes over this entry. The stored 1 is what unlocks it in later sessions.
    entry->Locked = false;
    engine::Settings::Store().SetInt(key, 1);
}

void GunSelection::Play() {
    SetActive(players, false);
}

void GunSelection::Back() {
    SetActive(players, false);
    engine::SceneManager::LoadScene("MainMenu");
}

void GunSelection::shopbtn() {
    // Stored before the scene is requested, so the value is already in place when the menu scene
    // starts.
    Gamemanager::Shop(1);
    engine::SceneManager::LoadScene("MainMenu");
}

void GunSelection::FreeCoins() {
    if (engine::App::InternetReachability() == engine::App::NetworkReachability::NotReachable) {
        return;
    }
    Gamemanager::TotalEarning(Gamemanager::TotalEarning() + kFreeCoins);
    if (AdManager* ads = AdManager::Instance.Get()) {
        ads->ShowRewardedAd();
    }
}

void GunSelection::Register() {
    // The entry type is registered ahead of the playerattributes field that holds a list of it.
    PlayerAttributes::Register();
    engine::TypeBuilder<GunSelection>("GunSelection")
        .Base<engine::Component>()
        .Field("nextB", &GunSelection::nextB)
        .Field("previousB", &GunSelection::previousB)
        .Field("play", &GunSelection::play)
        .Field("buy", &GunSelection::buy)
        .Field("loading", &GunSelection::loading)
        .Field("players", &GunSelection::players)
        .Field("price", &GunSelection::price)
        .Field("intersitial", &GunSelection::intersitial)
        .Field("damage", &GunSelection::damage)
        .Field("Recoil", &GunSelection::Recoil)
        .Field("Firerate", &GunSelection::Firerate)
        .Field("magzine", &GunSelection::magzine)
        .Field("GunName", &GunSelection::GunName)
        .Field("totalEarninig", &GunSelection::totalEarninig)
        .Field("nocoin", &GunSelection::nocoin)
        .Field("playerattributes", &GunSelection::playerattributes)
        .Field("currentplayer", &GunSelection::currentplayer)
        .Operation("Next", &GunSelection::Next)
        .Operation("Previous", &GunSelection::Previous)
        .Operation("UnLockPlayer", &GunSelection::UnLockPlayer)
        .Operation("Play", &GunSelection::Play)
        .Operation("Back", &GunSelection::Back)
        .Operation("shopbtn", &GunSelection::shopbtn)
        .Operation("FreeCoins", &GunSelection::FreeCoins);
}
