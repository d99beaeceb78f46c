/*
 * Runs a timed team deathmatch from the pre-match wait to the end panel. OnStart holds the
 * countdown with `isStop` and starts MatchProcessing, which after the wait sets the level's time
 * and releases the clock. From then on OnUpdate counts down and judges the tallies at the time
 * limit, while EnemyDeath and FriendDeath, called through ModeHooks, can end the match earlier.
 * Both ways meet in EndMatch, whose `matchOver` flag blocks later deaths and keeps timeresume from
 * restarting the clock.
 */
#include "game/modes/TDM.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/data/Prefab.h"
#include "engine/data/Reflection.h"
#include "engine/ui/Text.h"
#include "framework/ai/DestinationMap.h"
#include "game/Gamemanager.h"
#include "game/modes/ModeFlow.h"
#include "game/modes/ModeHooks.h"

#include <algorithm>
#include <fmt/format.h>

#include <string>

namespace VeltraFPSRuntime::AI {

engine::Ref<TDM> TDM::instance;

namespace {

constexpr float kPreMatchSeconds = 5.0f;
constexpr float kEndBelowSeconds = 0.5f;
constexpr float kOvertimeSeconds = 10.0f;

void SetText(const engine::Ref<engine::Text>& text, int value) {
    if (text) {
        text->text = std::to_string(value);
    }
}

} // namespace

void Level_Attributess::Register() {
    engine::TypeBuilder<Level_Attributess>("Level_Attributess")
        .Field("LevelObject", &Level_Attributess::LevelObject)
        .Field("time", &Level_Attributess::time);
}

void TDM::OnCreate() {
    instance = this;
    ModeHooks::Install();
}

void TDM::OnDestroy() {
    ModeHooks::ReleaseUnlessUsed(*this);
}

void TDM::OnStart() {
    ModeFlow::WriteTimer(minutes, seconds, timerTxT);
    // Holds the clock through the pre-match. With `time` at 0 and the tallies level, OnUpdate
    // would otherwise see a tie and start overtime.
    isStop = true;
    ModeFlow::ShowWeaponButtons(
        {&Pistbtn, &vectorbtn, &AKbtn, &Arbtn, &Mp4btn, &Machbtn, &Shotbtn, &SNIPbtn});
    StartRoutine(MatchProcessing());
    friendkill = 1;
    enemykill = 1;
}

engine::Routine TDM::MatchProcessing() {
    co_await engine::WaitForSeconds{kPreMatchSeconds};
    // This has to come before the clamp: with no levels `last` would be -1, and std::clamp
    // requires the lower bound not to exceed the upper.
    if (levels.empty()) {
        engine::Log::Error("TDM: the controller has no levels; the match cannot start");
        co_return;
    }
    const int stored = Gamemanager::TDM();
    const int last = static_cast<int>(levels.size()) - 1;
    // With three levels, a stored 7 plays level 2 and a stored -1 plays level 0.
    const int level = std::clamp(stored, 0, last);
    if (level != stored) {
        engine::Log::Warning(fmt::format("TDM: stored level {} is not one of the levels 0-{}; playing {}",
                                         stored, last, level));
    }
    const Level_Attributess& attributes = levels[static_cast<std::size_t>(level)];
    time = attributes.time;
    ModeFlow::SetActive(img, false);
    matchStarted = true;
    // Deaths count during the pre-match too, so the match may already be over here; the clock then
    // stays stopped.
    isStop = matchOver;
    ModeFlow::SetActive(attributes.LevelObject, true);
}

void TDM::OnUpdate() {
    SetText(friendkillscore, friend_kill);
    SetText(enemykillscore, enemy_kill);
    if (time > 0.0f && !isStop) {
        time -= engine::Time::DeltaTime();
    }
    if (time < kEndBelowSeconds && !isStop) {
        time = 0.0f;
        // A tie puts 10 s back on the clock and play goes on. If the tallies are still level when
        // those run out, another 10 s follow.
        if (enemy_kill == friend_kill) {
            time = kOvertimeSeconds;
            isStop = false;
        } else {
            // Ending on time leaves the game running behind the panel; only an end through a kill
            // limit freezes it.
            EndMatch(enemy_kill > friend_kill ? levelcomplete : levelfailed, false);
        }
    }
    DisplayTime(time);
}

void TDM::EnemyDeath() {
    if (matchOver) {
        return;
    }
    // The limit is tested before counting. With `totalenemykill` at 20, the 20th death brings the
    // tally to 20, and the 21st completes the match without being added.
    if (enemy_kill >= totalenemykill) {
        EndMatch(levelcomplete, true);
        return;
    }
    ++enemykill;
    ++enemy_kill;
}

void TDM::FriendDeath() {
    if (matchOver) {
        return;
    }
    // Mirrors EnemyDeath for the player's side, with the failure panel as the outcome.
    if (friend_kill >= totalFriendkill) {
        engine::Log::Info("yes");
        EndMatch(levelfailed, true);
        return;
    }
    ++friendkill;
    ++friend_kill;
}

// `matchOver` is never cleared here or elsewhere in the class, so an ended match stays ended until
// a new TDM is created.
void TDM::EndMatch(const engine::Ref<engine::SceneObject>& panel, bool freeze) {
    matchOver = true;
    ModeFlow::SetActive(panel, true);
    isStop = true;
    if (freeze) {
        engine::Time::SetTimeScale(0.0f);
    }
}

void TDM::DisplayTime(float t) {
    ModeFlow::DisplayTime(t, minutes, seconds, timerTxT);
}

void TDM::Next() {
    ModeFlow::Next(intersitial);
}

void TDM::restart() {
    ModeFlow::Restart(intersitial);
}

void TDM::Home() {
    ModeFlow::Home(intersitial);
}

void TDM::timestop() {
    isStop = true;
    engine::Time::SetTimeScale(0.0f);
}

void TDM::timeresume() {
    // Pausing sets `isStop` whatever the phase, so the right value is worked out anew: false only
    // between the start and the end of the match. Simply clearing it would start the clock during
    // the pre-match.
    isStop = !matchStarted || matchOver;
    ModeFlow::Resume();
}

void TDM::Register() {
    // Registers the element type of `levels` along with the controller.
    Level_Attributess::Register();
    engine::TypeBuilder<TDM>("TDM")
        .Base<engine::Component>()
        .Field("levels", &TDM::levels)
        .Field("player", &TDM::player)
        .Field("enemymap", &TDM::enemymap)
        .Field("vectorbtn", &TDM::vectorbtn)
        .Field("AKbtn", &TDM::AKbtn)
        .Field("Arbtn", &TDM::Arbtn)
        .Field("SNIPbtn", &TDM::SNIPbtn)
        .Field("Pistbtn", &TDM::Pistbtn)
        .Field("Shotbtn", &TDM::Shotbtn)
        .Field("Machbtn", &TDM::Machbtn)
        .Field("Mp4btn", &TDM::Mp4btn)
        .Field("intersitial", &TDM::intersitial)
        .Field("levelcomplete", &TDM::levelcomplete)
        .Field("levelfailed", &TDM::levelfailed)
        .Field("minutes", &TDM::minutes)
        .Field("seconds", &TDM::seconds)
        .Field("time", &TDM::time)
        .Field("isStop", &TDM::isStop)
        .Field("timerTxT", &TDM::timerTxT)
        .Field("enemykill", &TDM::enemykill)
        .Field("totalenemykill", &TDM::totalenemykill)
        .Field("enemy_kill", &TDM::enemy_kill)
        .Field("enemykillscore", &TDM::enemykillscore)
        .Field("friendkill", &TDM::friendkill)
        .Field("totalFriendkill", &TDM::totalFriendkill)
        .Field("friend_kill", &TDM::friend_kill)
        .Field("friendkillscore", &TDM::friendkillscore)
        .Field("img", &TDM::img)
        .Operation("DisplayTime", &TDM::DisplayTime)
        .Operation("Next", &TDM::Next)
        .Operation("restart", &TDM::restart)
        .Operation("Home", &TDM::Home)
        .Operation("timestop", &TDM::timestop)
        .Operation("timeresume", &TDM::timeresume);
}

} // namespace VeltraFPSRuntime::AI
