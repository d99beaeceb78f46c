/*
 * Handles the main menu's buttons and keeps its coin text current. The three mode buttons meet in
 * LeaveFor, which lets the first press through, creates the countdown object and starts a routine
 * that loads the chosen scene after a wait. The loading panel uses a similar timed routine to hide
 * itself, and the ad buttons do nothing when there is no AdManager.
 */
#include "game/MainMenu.h"

#include "engine/app/App.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/data/Prefab.h"
#include "engine/data/Reflection.h"
#include "engine/ui/Text.h"
#include "game/AdManager.h"
#include "game/Gamemanager.h"
#include "game/coundown.h"

namespace {

// Time between a mode button and its scene load, which begins after the countdown object has been
// created.
constexpr float kLeaveSeconds = 3.0f;
constexpr float kLoadingPanelSeconds = 5.0f;

} // namespace

void MainMenu::OnStart() {
    if (AdManager* ads = AdManager::Instance.Get()) {
        ads->ShowBannerAd();
    }
}

void MainMenu::OnUpdate() {
    if (TotalEarning) {
        TotalEarning->text = std::to_string(Gamemanager::TotalEarning());
    }
}

void MainMenu::loadingg() {
    if (loading) {
        loading->SetActive(true);
    }
    inter();
    // The call returns at once and the rest runs as a routine. Each press starts its own timer, so
    // after presses at 0 s and 2 s the panel is first hidden at 5 s.
    StartRoutine(HideLoadingProcessing());
}

engine::Routine MainMenu::HideLoadingProcessing() {
    co_await engine::WaitForSeconds{kLoadingPanelSeconds};
    // Tested again after the wait, because the panel may have gone in the meantime.
    if (loading) {
        loading->SetActive(false);
    }
}

void MainMenu::freemode() {
    LeaveFor("WaveMode");
}

void MainMenu::Campaign() {
    LeaveFor("LevelSelection");
}

void MainMenu::TDM() {
    LeaveFor("TDM");
}

void MainMenu::LeaveFor(std::string scene) {
    // The flag is not reset, so one menu instance leaves only once. Pressing freemode and then TDM
    // a second later loads just "WaveMode" and creates a single countdown object.
    if (leaving) {
        return;
    }
    leaving = true;
    inter();
    // The name is moved into a by-value parameter, so the coroutine owns its string across the
    // wait. A reference would point to LeaveFor's parameter, which is gone by then.
    StartRoutine(LoadProcessing(std::move(scene)));
}

engine::Routine MainMenu::LoadProcessing(std::string scene) {
    co_await engine::WaitForSeconds{kLeaveSeconds};
    engine::SceneManager::LoadSceneAsync(scene);
}

void MainMenu::More() {
    engine::App::OpenUrl(moreUrl);
}

void MainMenu::Privacy() {
    engine::App::OpenUrl(privacyUrl);
}

void MainMenu::Rate() {
    engine::App::OpenUrl(rateUrl);
}

void MainMenu::exit() {
    engine::App::Quit();
}

void MainMenu::inter() {
    coundown::Create(intersitial);
}

void MainMenu::Mrec() {
    if (AdManager* ads = AdManager::Instance.Get()) {
        ads->ShowMRECAd();
    }
}

void MainMenu::hidemrec() {
    if (AdManager* ads = AdManager::Instance.Get()) {
        ads->HideMRECAd();
    }
}

void MainMenu::Register() {
    // The quoted names are what scene data and button bindings can refer to, so renaming a method
    // does not require changing its string.
    engine::TypeBuilder<MainMenu>("MainMenu")
        .Base<engine::Component>()
        .Field("TotalEarning", &MainMenu::TotalEarning)
        .Field("loading", &MainMenu::loading)
        .Field("intersitial", &MainMenu::intersitial)
        .Field("moreUrl", &MainMenu::moreUrl)
        .Field("privacyUrl", &MainMenu::privacyUrl)
        .Field("rateUrl", &MainMenu::rateUrl)
        .Operation("loadingg", &MainMenu::loadingg)
        .Operation("freemode", &MainMenu::freemode)
        .Operation("Campaign", &MainMenu::Campaign)
        .Operation("TDM", &MainMenu::TDM)
        .Operation("More", &MainMenu::More)
        .Operation("Privacy", &MainMenu::Privacy)
        .Operation("Rate", &MainMenu::Rate)
        .Operation("exit", &MainMenu::exit)
        .Operation("inter", &MainMenu::inter)
        .Operation("Mrec", &MainMenu::Mrec)
        .Operation("hidemrec", &MainMenu::hidemrec);
}
