/*
 * Each time the object is enabled, it asks for the banner ad and starts an interstitial countdown
 * for the game mode that is running.
 */
#include "game/levelcomplete.h"

#include "engine/data/Reflection.h"
#include "game/AdManager.h"
#include "game/GameController.h"
#include "game/coundown.h"
#include "game/modes/FreeController.h"
#include "game/modes/TDM.h"

void levelcomplete::OnEnable() {
    if (AdManager* ads = AdManager::Instance.Get()) {
        ads->ShowMRECAd();
    }
    // The component holds no template of its own and borrows the running mode's. The three modes
    // are tested independently, so each instance present creates its own countdown, and with none
    // present only the banner is requested.
    if (VeltraFPSRuntime::GameController* controller = VeltraFPSRuntime::GameController::instance.Get()) {
        coundown::Create(controller->intersitial);
    }
    if (VeltraFPSRuntime::AI::TDM* match = VeltraFPSRuntime::AI::TDM::instance.Get()) {
        coundown::Create(match->intersitial);
    }
    if (VeltraFPSRuntime::AI::FreeController* freeMode =
            VeltraFPSRuntime::AI::FreeController::instance.Get()) {
        coundown::Create(freeMode->intersitial);
    }
}

void levelcomplete::Register() {
    engine::TypeBuilder<levelcomplete>("levelcomplete").Base<engine::Component>();
}
