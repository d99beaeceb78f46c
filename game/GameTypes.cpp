#include "game/GameTypes.h"

#include "game/Gamemanager.h"
#include "game/demo/ControlsDemo.h"
#include "game/demo/DemoTicker.h"

void RegisterGameTypes() {
    DemoTicker::Register();
    DemoReceiver::Register();
    ControlsDemo::Register();
    Gamemanager::Register();
}
