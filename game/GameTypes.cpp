#include "game/GameTypes.h"

#include "game/Gamemanager.h"
#include "game/demo/DemoTicker.h"

void RegisterGameTypes() {
    DemoTicker::Register();
    DemoReceiver::Register();
    Gamemanager::Register();
}
