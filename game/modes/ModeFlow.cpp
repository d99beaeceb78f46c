/*
 * Carries out the level-flow steps that FreeController and TDM forward to: weapon buttons, timer
 * text, leaving, restarting and resuming. It keeps no state of its own; callers pass in their
 * references and the minutes and seconds to update.
 */
#include "game/modes/ModeFlow.h"

#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Text.h"
#include "game/AdManager.h"
#include "game/Gamemanager.h"
#include "game/coundown.h"

#include <fmt/format.h>

#include <cmath>

namespace ModeFlow {

// The position in the array is the shop index, so entry 2 is shown only while IsWeaponOwned(2) is
// false. The pointers must not be null, but the references they point to may be empty.
void ShowWeaponButtons(const WeaponButtons& buttons) {
    for (std::size_t shopIndex = 0; shopIndex < buttons.size(); ++shopIndex) {
        if (engine::SceneObject* button = buttons[shopIndex]->Get()) {
            button->SetActive(!Gamemanager::IsWeaponOwned(static_cast<int>(shopIndex)));
        }
    }
}

void DisplayTime(float t, float& minutes, float& seconds, const engine::Ref<engine::Text>& text) {
    if (t < 0.0f) {
        t = 0.0f;
    } else if (t > 0.0f) {
        // The extra second before the floor makes a started second count in full: 59.2 becomes
        // 60.2 and shows "01: 00", while exactly 0 stays "00: 00".
        t += 1.0f;
    }
    minutes = std::floor(t / 60.0f);
    seconds = std::floor(std::fmod(t, 60.0f));
    WriteTimer(minutes, seconds, text);
}

void WriteTimer(float minutes, float seconds, const engine::Ref<engine::Text>& text) {
    if (text) {
        text->text = fmt::format("{:02}: {:02}", static_cast<int>(minutes), static_cast<int>(seconds));
    }
}

void Next(const engine::Ref<engine::Prefab>& intersitial) {
    coundown::Create(intersitial);
    // A pause or a frozen end may have left the scale at 0, so it returns to 1 before the menu
    // loads.
    engine::Time::SetTimeScale(1.0f);
    engine::SceneManager::LoadSceneAsync("MainMenu");
}

void Restart(const engine::Ref<engine::Prefab>& intersitial) {
    coundown::Create(intersitial);
    engine::Time::SetTimeScale(1.0f);
    engine::SceneManager::LoadScene(engine::SceneManager::ActiveScene().GetBuildIndex());
}

void Home(const engine::Ref<engine::Prefab>& intersitial) {
    coundown::Create(intersitial);
    engine::Time::SetTimeScale(1.0f);
    engine::SceneManager::LoadScene("MainMenu");
}

void Resume() {
    engine::Time::SetTimeScale(1.0f);
    if (AdManager* ads = AdManager::Instance.Get()) {
        ads->HideMRECAd();
    }
}

void SetActive(const engine::Ref<engine::SceneObject>& object, bool active) {
    if (object) {
        object->SetActive(active);
    }
}

} // namespace ModeFlow
