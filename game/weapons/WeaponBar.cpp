/*
 * Shows on the weapon bar what a WeaponLoadout holds and passes clicks back to it. The loadout
 * keeps the real state; the bar has only references and colours. Start sets each cover to shown or
 * hidden, while the updates after it hide covers and recolour slots but show no cover again.
 * Button, slot, cover and weapon are tied together by one shared index.
 */
#include "game/weapons/WeaponBar.h"

#include "engine/app/App.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/data/Reflection.h"
#include "engine/ui/Image.h"
#include "game/AdManager.h"
#include "game/Gamemanager.h"
#include "game/weapons/WeaponLoadout.h"

#include <fmt/format.h>

WeaponLoadout* WeaponBar::Loadout() const {
    if (WeaponLoadout* set = loadout.Get()) {
        return set;
    }
    // The search walks the scene, so its answer is kept until that player is gone.
    if (WeaponLoadout* kept = found.Get()) {
        return kept;
    }
    // When the search finds nothing the reference stays empty, so the next call searches again.
    found = WeaponLoadout::Find();
    return found.Get();
}

void WeaponBar::OnStart() {
    Refresh();
}

void WeaponBar::OnUpdate() {
    HideAvailable();
    HighlightDrawn();
}

void WeaponBar::HighlightDrawn() {
    const WeaponLoadout* target = Loadout();
    // -1 equals no index, so without a loadout or a drawn weapon each slot gets the normal colour.
    const int drawn = target != nullptr ? target->DrawnIndex() : -1;
    for (int index = 0; index < static_cast<int>(slots.size()); ++index) {
        if (engine::Image* slot = slots[static_cast<std::size_t>(index)].Get()) {
            slot->color = index == drawn ? selectedColor : normalColor;
        }
    }
}

void WeaponBar::HideAvailable() {
    const WeaponLoadout* target = Loadout();
    if (target == nullptr) {
        return;
    }
    for (int index = 0; index < static_cast<int>(covers.size()); ++index) {
        engine::SceneObject* cover = covers[static_cast<std::size_t>(index)].Get();
        // ActiveSelf is tested first, so a cover already hidden costs no availability lookup.
        if (cover != nullptr && cover->ActiveSelf() && target->IsAvailable(index)) {
            cover->SetActive(false);
        }
    }
}

void WeaponBar::Refresh() {
    const WeaponLoadout* target = Loadout();
    for (int index = 0; index < static_cast<int>(covers.size()); ++index) {
        engine::SceneObject* cover = covers[static_cast<std::size_t>(index)].Get();
        if (cover == nullptr) {
            continue;
        }
        // Without a loadout only the stored ownership can decide; unlocks for the scene live in
        // the loadout.
        const bool available =
            target != nullptr ? target->IsAvailable(index) : Gamemanager::IsWeaponOwned(index);
        cover->SetActive(!available);
    }
}

void WeaponBar::Select(int shopIndex) {
    WeaponLoadout* target = Loadout();
    if (target == nullptr) {
        engine::Log::Warning(
            fmt::format("WeaponBar '{}': there is no player loadout", GetSceneObject().GetName()));
        return;
    }
    target->Draw(shopIndex);
}

void WeaponBar::UnlockWeapon(int shopIndex) {
    if (engine::App::InternetReachability() == engine::App::NetworkReachability::NotReachable) {
        return;
    }
    WeaponLoadout* target = Loadout();
    if (target == nullptr) {
        engine::Log::Warning(
            fmt::format("WeaponBar '{}': there is no player loadout", GetSceneObject().GetName()));
        return;
    }
    // Tested before the ad is requested, so an index outside 0 to 7 shows none.
    if (shopIndex < 0 || shopIndex >= WeaponLoadout::kWeaponCount) {
        engine::Log::Warning(fmt::format("WeaponBar '{}': there is no weapon {} to unlock",
                                         GetSceneObject().GetName(), shopIndex));
        return;
    }
    if (AdManager* ads = AdManager::Instance.Get()) {
        ads->ShowRewardedAd();
    }
    target->Unlock(shopIndex);
    // The cover list is filled separately and may be shorter than the weapon count, so it needs
    // its own bound.
    if (shopIndex < static_cast<int>(covers.size())) {
        if (engine::SceneObject* cover = covers[static_cast<std::size_t>(shopIndex)].Get()) {
            cover->SetActive(false);
        }
    }
}

void WeaponBar::Register() {
    engine::TypeBuilder<WeaponBar>("WeaponBar")
        .Base<engine::Component>()
        .Field("loadout", &WeaponBar::loadout)
        .Field("covers", &WeaponBar::covers)
        .Field("slots", &WeaponBar::slots)
        .Field("normalColor", &WeaponBar::normalColor)
        .Field("selectedColor", &WeaponBar::selectedColor)
        .Operation("Select", &WeaponBar::Select)
        .Operation("UnlockWeapon", &WeaponBar::UnlockWeapon)
        .Operation("Refresh", &WeaponBar::Refresh)
        .Operation("HideAvailable", &WeaponBar::HideAvailable);
}
