#include "game/levelcomplete.h"

#include "engine/data/Reflection.h"
#include "game/AdManager.h"
#include "game/GameController.h"
#include "game/coundown.h"

void levelcomplete::OnEnable() {
    if (AdManager* ads = AdManager::Instance.Get()) {
        ads->ShowMRECAd();
    }
    if (VeltraFPSRuntime::GameController* controller = VeltraFPSRuntime::GameController::instance.Get()) {
        coundown::Create(controller->intersitial);
    }
}

void levelcomplete::Register() {
    engine::TypeBuilder<levelcomplete>("levelcomplete").Base<engine::Component>();
}
