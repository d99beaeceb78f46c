#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/Level_Attributes.h"

#include <string>
#include <vector>

namespace engine {
class Prefab;
class Text;
} // namespace engine

namespace VeltraFPSRuntime {

/// The campaign level of the "GamePlay" scene: activates the level stored under "Selectedlevel", plays
/// its 3 s cut-scene, places the player, runs the countdown (failure below 0.5 s), counts kills and
/// leads on to the next level, a restart or the main menu. The navigation mesh is rebuilt with the
/// selected level's geometry when the level is activated, so its soldiers can walk it. A stored level index
/// outside the level list is brought into it (with a warning), so a broken store cannot leave the scene
/// without a level.
class GameController final : public engine::Component {
public:
    /// The most recently created GameController.
    static engine::Ref<GameController> instance;

    std::vector<Level_Attributes> levels;
    engine::Ref<engine::SceneObject> player;
    engine::Ref<engine::SceneObject> vectorbtn;
    engine::Ref<engine::SceneObject> AKbtn;
    engine::Ref<engine::SceneObject> Arbtn;
    engine::Ref<engine::SceneObject> SNIPbtn;
    engine::Ref<engine::SceneObject> Pistbtn;
    engine::Ref<engine::SceneObject> Shotbtn;
    engine::Ref<engine::SceneObject> Machbtn;
    engine::Ref<engine::SceneObject> Mp4btn;
    engine::Ref<engine::Text> instruction;
    engine::Ref<engine::SceneObject> levelComplete;
    engine::Ref<engine::SceneObject> levelFailed;
    /// The interstitial countdown object made by every way out of the level.
    engine::Ref<engine::Prefab> intersitial;
    /// While true the countdown neither runs nor fails.
    bool isStop = false;
    engine::Ref<engine::Text> timerTxT;
    /// Kill-target cursor: the level completes once it has reached the level's TotalEnemy.
    int enemy = 1;
    /// Kills counted in this level.
    int totalEnemy = 0;
    engine::Ref<engine::Text> enemycount;
    engine::Ref<engine::Text> Totalcount;
    /// The heal button, shown by healing zones placed in levels.
    engine::Ref<engine::SceneObject> heal;
    /// Carries the in-level interface canvas, disabled until the cut-scene ends.
    engine::Ref<engine::SceneObject> UI;
    /// The gameplay camera rig, activated when the cut-scene ends.
    engine::Ref<engine::SceneObject> cammm;
    engine::Ref<engine::SceneObject> cutscene1;
    engine::Ref<engine::SceneObject> cutscene2;
    engine::Ref<engine::SceneObject> cutscene3;
    engine::Ref<engine::SceneObject> cutscene4;
    engine::Ref<engine::SceneObject> cutscene5;
    engine::Ref<engine::SceneObject> cutscene6;
    engine::Ref<engine::SceneObject> cutscene7;
    engine::Ref<engine::SceneObject> cutscene8;
    engine::Ref<engine::SceneObject> cutscene9;
    engine::Ref<engine::SceneObject> cutscene10;

    /// Counts one enemy death (bound to each enemy's death event list).
    void kill();
    /// Advances to the next level (unlocking it when it was the highest) and loads level selection.
    /// Past the last level the selection stays on the last one and every level is unlocked.
    void next();
    void restart();
    void Home();
    /// Pauses: countdown stopped, time scale 0.
    void timestop();
    /// Resumes: countdown running, time scale 1, medium rectangle hidden.
    void timeresume();
    /// Fails the level now: failure panel, countdown stopped, time scale 0.
    void levelfailedd();
    /// Shows `t` seconds in the timer text as "MM: SS", rounded up while time is left.
    void DisplayTime(float t);

    /// Seconds left on the countdown.
    float TimeLeft() const { return time; }

    /// The level index this scene plays: the stored one, brought into the level list.
    int CurrentLevel() const;
    /// The cut-scene object of a level index 0-9 (`cutscene1` is index 0), or null.
    engine::SceneObject* Cutscene(int levelIndex) const;

    static void Register();

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override;

private:
    engine::Routine CutsceneProcessing(int levelIndex);
    engine::SceneObject* WeaponButton(int shopIndex) const;
    void WriteTimer();

    float minutes = 0.0f;
    float seconds = 0.0f;
    float time = 0.0f;
};

} // namespace VeltraFPSRuntime
