#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/modes/Level_Attributess.h"

#include <vector>

namespace engine {
class Prefab;
class SceneObject;
class Text;
} // namespace engine

namespace VeltraFPSRuntime::AI {

class DestinationMap;

/// The team deathmatch of the "TDM" scene. After a 5 s pre-match the level stored under "TDM" runs for
/// its time. Enemy deaths raise `enemy_kill` (the player's team's score), deaths on the player's side
/// raise `friend_kill`. A side whose tally is at its limit loses on its next death: one death past
/// `totalenemykill` completes the match, one past `totalFriendkill` fails it. At the time limit the
/// higher `enemy_kill` wins, the lower loses, and a tie adds 10 s. Once a match has ended, further
/// deaths change nothing.
class TDM final : public engine::Component {
public:
    std::vector<Level_Attributess> levels;
    engine::Ref<engine::SceneObject> player;
    /// The most recently created TDM.
    static engine::Ref<TDM> instance;
    /// The patrol route every walking agent takes while this controller is live.
    engine::Ref<DestinationMap> enemymap;
    engine::Ref<engine::SceneObject> vectorbtn;
    engine::Ref<engine::SceneObject> AKbtn;
    engine::Ref<engine::SceneObject> Arbtn;
    engine::Ref<engine::SceneObject> SNIPbtn;
    engine::Ref<engine::SceneObject> Pistbtn;
    engine::Ref<engine::SceneObject> Shotbtn;
    engine::Ref<engine::SceneObject> Machbtn;
    engine::Ref<engine::SceneObject> Mp4btn;
    /// The interstitial countdown object made by every way out of the match.
    engine::Ref<engine::Prefab> intersitial;
    engine::Ref<engine::SceneObject> levelcomplete;
    engine::Ref<engine::SceneObject> levelfailed;
    /// While true the countdown neither runs nor ends the match.
    bool isStop = false;
    engine::Ref<engine::Text> timerTxT;
    /// Raised with `enemy_kill`; 1 from the start on.
    int enemykill = 0;
    /// Limit of `enemy_kill`.
    int totalenemykill = 0;
    /// Enemy deaths: the player's team's score, shown in `enemykillscore`.
    int enemy_kill = 0;
    engine::Ref<engine::Text> enemykillscore;
    /// Raised with `friend_kill`; 1 from the start on.
    int friendkill = 0;
    /// Limit of `friend_kill`.
    int totalFriendkill = 0;
    /// Deaths on the player's side: the enemies' score, shown in `friendkillscore`.
    int friend_kill = 0;
    engine::Ref<engine::Text> friendkillscore;
    /// The pre-match picture, hidden when the match starts.
    engine::Ref<engine::SceneObject> img;

    /// Shows `t` seconds in the timer text as "MM: SS", rounded up while time is left.
    void DisplayTime(float t);
    /// Leaves for the main menu (loaded in the background).
    void Next();
    void restart();
    void Home();
    /// Pauses: countdown stopped, time scale 0.
    void timestop();
    /// Resumes: time scale 1, medium rectangle hidden, and the countdown running again while the match
    /// runs (a pause in the pre-match or after the end leaves it stopped).
    void timeresume();

    /// One enemy death (bound through the agent health's `enemydeadTDm`).
    void EnemyDeath();
    /// One death on the player's side (bound through the agent and player health's `friendlykill`).
    void FriendDeath();

    /// Seconds left in the match.
    float TimeLeft() const { return time; }

    /// Whether a panel has ended the match.
    bool MatchOver() const { return matchOver; }

    static void Register();

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override;
    void OnDestroy() override;

private:
    engine::Routine MatchProcessing();
    /// Shows `panel`, stops the countdown and, when `freeze`, the game.
    void EndMatch(const engine::Ref<engine::SceneObject>& panel, bool freeze);

    float minutes = 0.0f;
    float seconds = 0.0f;
    float time = 0.0f;
    bool matchOver = false;
    bool matchStarted = false;
};

} // namespace VeltraFPSRuntime::AI
