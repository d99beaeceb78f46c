#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <vector>

namespace engine {
class Button;
class Prefab;
class SceneObject;
} // namespace engine

/// Campaign level selection: level buttons 0 to "UnlockedLevel" - 1 are playable and the rest show
/// their "Locked" overlay; the one reward button shown is that of level "UnlockedLevel", which unlocks
/// it behind a rewarded ad. Every index is bounded by the button lists, and the unlocked count never
/// passes the number of level buttons.
class levelSelection final : public engine::Component {
public:
    /// Entry j plays level j; each has a child "Locked" (the lock overlay).
    std::vector<engine::Ref<engine::Button>> LevelButtons;
    /// Entry j unlocks level j through a rewarded ad.
    std::vector<engine::Ref<engine::SceneObject>> Buttons;
    engine::Ref<engine::SceneObject> loading;
    engine::Ref<engine::Prefab> intersitial;

    /// Stores `level` as the one to play and loads "GamePlay" in the background 3 s later.
    void PlayLevel(int level);
    /// Back to "ModeSelection" (background load, no wait).
    void levelback();
    /// Takes no action (a designer-bindable hook).
    void showreward();
    /// With network: asks for a rewarded ad and, without waiting for it, unlocks one more level and
    /// selects `level`. Without network nothing happens.
    void rewardunlock(int level);

    static void Register();

protected:
    void OnStart() override;

private:
    /// Buttons, overlays and reward buttons for the stored "UnlockedLevel".
    void ShowUnlocked();
    int LevelCount() const;
    engine::Routine PlayProcessing();

    bool leaving = false;
};
