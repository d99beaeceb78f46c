/*
 * Draws the level list from the stored unlocked count and redraws it after a reward changes that
 * count. Choosing a level shows the loading panel, starts the ad countdown, stores the choice and
 * leaves after a fixed wait. Level numbers are positions in the button list, starting at 0.
 */
#include "game/levelSelection.h"

#include "engine/app/App.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/data/Prefab.h"
#include "engine/data/Reflection.h"
#include "engine/input/Cursor.h"
#include "engine/ui/Button.h"
#include "game/AdManager.h"
#include "game/Gamemanager.h"
#include "game/coundown.h"

#include <algorithm>
#include <fmt/format.h>

namespace {

constexpr float kLeaveSeconds = 3.0f;
constexpr std::string_view kLockedOverlay = "Locked";

// Searches direct children only; null means the button has no overlay, and the caller then sets
// just its interactable state.
engine::SceneObject* LockedOverlay(engine::Button& button) {
    for (engine::Transform* child : button.GetTransform().Children()) {
        if (child->GetSceneObject().GetName() == kLockedOverlay) {
            return &child->GetSceneObject();
        }
    }
    return nullptr;
}

} // namespace

int levelSelection::LevelCount() const {
    return static_cast<int>(LevelButtons.size());
}

void levelSelection::OnStart() {
    if (AdManager* ads = AdManager::Instance.Get()) {
        ads->ShowMRECAd();
    }
    engine::Cursor::SetLockState(engine::CursorLockMode::None);
    engine::Cursor::SetVisible(true);
    // The waits before leaving run on scaled time, so a scale of 0 left by a pause would hold them
    // up forever.
    engine::Time::SetTimeScale(1.0f);
    ShowUnlocked();
}

void levelSelection::ShowUnlocked() {
    // With 10 buttons a stored 0 counts as 1 and a stored 14 as 10. The inner maximum keeps the
    // upper bound at 1 or more for an empty list, since std::clamp needs its bounds in order.
    const int unlocked = std::clamp(Gamemanager::UnlockedLevel(), 1, std::max(LevelCount(), 1));
    engine::Log::Info(fmt::format("level selection: {} of {} levels unlocked", unlocked, LevelCount()));
    for (int level = 0; level < LevelCount(); ++level) {
        engine::Button* button = LevelButtons[static_cast<std::size_t>(level)].Get();
        if (button == nullptr) {
            continue;
        }
        // With 3 unlocked, levels 0, 1 and 2 are playable, and the reward button at index 3 is the
        // one shown below.
        const bool playable = level < unlocked;
        button->interactable = playable;
        if (engine::SceneObject* overlay = LockedOverlay(*button)) {
            overlay->SetActive(!playable);
        }
    }
    for (std::size_t index = 0; index < Buttons.size(); ++index) {
        if (engine::SceneObject* reward = Buttons[index].Get()) {
            reward->SetActive(static_cast<int>(index) == unlocked);
        }
    }
}

void levelSelection::PlayLevel(int level) {
    // Further presses during the wait would otherwise create a second countdown and a second load.
    if (leaving) {
        return;
    }
    // Checked before the flag is set, so a bad number does not block a later valid choice.
    if (level < 0 || level >= LevelCount()) {
        engine::Log::Warning(fmt::format("level selection: there is no level {}", level));
        return;
    }
    leaving = true;
    if (loading) {
        loading->SetActive(true);
    }
    // The result is not needed: without a template no countdown appears, but the level still
    // loads.
    coundown::Create(intersitial);
    Gamemanager::Selectedlevel(level);
    StartRoutine(PlayProcessing());
}

engine::Routine levelSelection::PlayProcessing() {
    // Longer than the countdown, which asks for its ad after about 1.2 s and is gone after about
    // 2.2 s, so both normally happen before the load is requested.
    co_await engine::WaitForSeconds{kLeaveSeconds};
    engine::SceneManager::LoadSceneAsync("GamePlay");
}

void levelSelection::levelback() {
    engine::SceneManager::LoadSceneAsync("ModeSelection");
}

void levelSelection::showreward() {
}

void levelSelection::rewardunlock(int level) {
    if (engine::App::InternetReachability() == engine::App::NetworkReachability::NotReachable) {
        return;
    }
    if (level < 0 || level >= LevelCount()) {
        engine::Log::Warning(fmt::format("level selection: there is no level {} to unlock", level));
        return;
    }
    if (AdManager* ads = AdManager::Instance.Get()) {
        ads->ShowRewardedAd();
    }
    Gamemanager::Selectedlevel(level);
    // The count rises by one whatever level was passed: 3 of 10 becomes 4, and 10 stays 10.
    Gamemanager::UnlockedLevel(std::min(Gamemanager::UnlockedLevel() + 1, LevelCount()));
    // Makes the new level playable at once and moves the reward button on to the next one.
    ShowUnlocked();
}

void levelSelection::Register() {
    engine::TypeBuilder<levelSelection>("levelSelection")
        .Base<engine::Component>()
        .Field("LevelButtons", &levelSelection::LevelButtons)
        .Field("Buttons", &levelSelection::Buttons)
        .Field("loading", &levelSelection::loading)
        .Field("intersitial", &levelSelection::intersitial)
        .Operation("PlayLevel", &levelSelection::PlayLevel)
        .Operation("levelback", &levelSelection::levelback)
        .Operation("showreward", &levelSelection::showreward)
        .Operation("rewardunlock", &levelSelection::rewardunlock);
}
