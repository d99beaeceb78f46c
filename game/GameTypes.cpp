/*
 * Gathers the reflection set-up of the game's types into one function, which calls each type's
 * static Register() in turn. The mode types are handed on to RegisterModeTypes().
 */
#include "game/GameTypes.h"

#include "game/AdManager.h"
#include "game/EnemyKill.h"
#include "game/GameController.h"
#include "game/Gamemanager.h"
#include "game/GunSelection.h"
#include "game/HouseAdView.h"
#include "game/Ids.h"
#include "game/Initilize.h"
#include "game/MainMenu.h"
#include "game/MenuNavigator.h"
#include "game/MeshTint.h"
#include "game/PanelSwitch.h"
#include "game/SceneSwitch.h"
#include "game/Soundsetting.h"
#include "game/Turntable.h"
#include "game/coundown.h"
#include "game/demo/ControlsDemo.h"
#include "game/demo/DemoTicker.h"
#include "game/levelSelection.h"
#include "game/levelcomplete.h"
#include "game/modes/ModeTypes.h"
#include "game/splash.h"
#include "game/weapons/FireModeSwitch.h"
#include "game/weapons/WeaponBar.h"
#include "game/weapons/WeaponLoadout.h"

// A new component needs its header included above and a call here. Helper types can be left to
// their owner: GameController registers Level_Attributes, and AdManager registers the AdPosition
// enum, so neither is listed.
void RegisterGameTypes() {
    DemoTicker::Register();
    DemoReceiver::Register();
    ControlsDemo::Register();
    Gamemanager::Register();
    Soundsetting::Register();
    Ids::Register();
    Initilize::Register();
    AdManager::Register();
    HouseAdView::Register();
    VeltraFPSRuntime::GameController::Register();
    coundown::Register();
    levelcomplete::Register();
    EnemyKill::Register();
    splash::Register();
    MainMenu::Register();
    levelSelection::Register();
    GunSelection::Register();
    SceneSwitch::Register();
    PanelSwitch::Register();
    MenuNavigator::Register();
    Turntable::Register();
    MeshTint::Register();
    WeaponLoadout::Register();
    FireModeSwitch::Register();
    WeaponBar::Register();
    RegisterModeTypes();
}
