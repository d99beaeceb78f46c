/*
 * Runs the free mode's countdown and ends the mode in failure when time is up. The controller
 * publishes itself through a static reference, which WaveSpawner uses to show the win panel and
 * set `isStop`, and ModeHooks uses to find the patrol route. Each update lowers `time`, checks for
 * failure and redraws the timer. Button setup, resuming and the ways out are handed to ModeFlow,
 * which TDM uses as well.
 */
#include "game/modes/FreeController.h"

#include "engine/core/Time.h"
#include "engine/data/Prefab.h"
#include "engine/data/Reflection.h"
#include "engine/ui/Text.h"
#include "framework/ai/DestinationMap.h"
#include "game/Gamemanager.h"
#include "game/modes/ModeFlow.h"
#include "game/modes/ModeHooks.h"
#include "game/modes/WaveSpawner.h"

namespace VeltraFPSRuntime::AI {

engine::Ref<FreeController> FreeController::instance;

namespace {

// Half a second rather than zero: DisplayTime still shows 0.5 as "00: 01", so "00: 00" first
// appears together with the failure panel.
constexpr float kFailBelowSeconds = 0.5f;
constexpr int kTeamMateLevel = 3;

} // namespace

void FreeController::OnCreate() {
    instance = this;
    ModeHooks::Install();
}

void FreeController::OnDestroy() {
    // The hooks stay in place if a TDM, a WaveSpawner or another FreeController is still live.
    ModeHooks::ReleaseUnlessUsed(*this);
}

void FreeController::OnStart() {
    if (Gamemanager::Selectedlevel() == kTeamMateLevel) {
        ModeFlow::SetActive(TeamMate, true);
    }
    // The order is the shop index that ModeFlow looks up, not the order of the fields; swapping
    // two entries would tie a button to the wrong weapon.
    ModeFlow::ShowWeaponButtons(
        {&Pistbtn, &vectorbtn, &AKbtn, &Arbtn, &Mp4btn, &Machbtn, &Shotbtn, &SNIPbtn});
}

void FreeController::OnUpdate() {
    if (time > 0.0f && !isStop) {
        time -= engine::Time::DeltaTime();
    }
    // Setting `isStop` keeps this from running again on the next update; WaveSpawner sets it on a
    // win too, which holds off the failure panel.
    if (time < kFailBelowSeconds && !isStop) {
        time = 0.0f;
        ModeFlow::SetActive(levelfailed, true);
        isStop = true;
    }
    DisplayTime(time);
}

void FreeController::DisplayTime(float t) {
    ModeFlow::DisplayTime(t, minutes, seconds, timerTxT);
}

void FreeController::Next() {
    ModeFlow::Next(intersitial);
}

void FreeController::restart() {
    ModeFlow::Restart(intersitial);
}

void FreeController::Home() {
    ModeFlow::Home(intersitial);
}

// Unlike TDM::timestop, this leaves `isStop` untouched and changes only the time scale.
void FreeController::timestop() {
    engine::Time::SetTimeScale(0.0f);
}

void FreeController::timeresume() {
    isStop = false;
    ModeFlow::Resume();
}

// The enemy-dead hook calls WaveSpawner directly without passing here, so one death reported both
// ways would be counted twice.
void FreeController::enemydead() {
    WaveSpawner::EnemyDown();
}

void FreeController::Register() {
    engine::TypeBuilder<FreeController>("FreeController")
        .Base<engine::Component>()
        .Field("map", &FreeController::map)
        .Field("player", &FreeController::player)
        .Field("TeamMate", &FreeController::TeamMate)
        .Field("levelcomplete", &FreeController::levelcomplete)
        .Field("levelfailed", &FreeController::levelfailed)
        .Field("vectorbtn", &FreeController::vectorbtn)
        .Field("AKbtn", &FreeController::AKbtn)
        .Field("Arbtn", &FreeController::Arbtn)
        .Field("SNIPbtn", &FreeController::SNIPbtn)
        .Field("Pistbtn", &FreeController::Pistbtn)
        .Field("Shotbtn", &FreeController::Shotbtn)
        .Field("Machbtn", &FreeController::Machbtn)
        .Field("Mp4btn", &FreeController::Mp4btn)
        .Field("intersitial", &FreeController::intersitial)
        .Field("minutes", &FreeController::minutes)
        .Field("seconds", &FreeController::seconds)
        .Field("time", &FreeController::time)
        .Field("isStop", &FreeController::isStop)
        .Field("timerTxT", &FreeController::timerTxT)
        .Operation("DisplayTime", &FreeController::DisplayTime)
        .Operation("Next", &FreeController::Next)
        .Operation("restart", &FreeController::restart)
        .Operation("Home", &FreeController::Home)
        .Operation("timestop", &FreeController::timestop)
        .Operation("timeresume", &FreeController::timeresume)
        .Operation("enemydead", &FreeController::enemydead);
}

} // namespace VeltraFPSRuntime::AI
